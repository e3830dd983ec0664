/*
 * Runs the claws that fetch loose resources for a module. The plain claw's update checks the
 * module first and then goes by `target` and `taked`: without a target it waits or searches, with
 * one not yet held it flies out through goOnProcess, and with one held it returns through
 * goBackProcess until onTake delivers it. Taker2 replaces just the two movement steps. TakerMagnet
 * replaces update itself and works straight on the shared list Resource::all, without setting a
 * target.
 */
#include "gameObjects/Taker.h"

#include <algorithm>
#include <cmath>

#include "engine/system/Helpers.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Module.h"
#include "gameObjects/Resource.h"
#include "gameObjects/Ship.h"

namespace {
// Both members are LiveRef wrappers, so accessors expose them by name as plain pointers.
template <class Self> void reflectClaw(engine::system::ClassBuilder<Self>& b) {
    b.prop(
         "module", [](Self& s) { return s.module.get(); },
         [](Self& s, gameObjects::Module* m) { s.module = m; })
        .prop(
            "target", [](Self& s) { return s.target.get(); },
            [](Self& s, gameObjects::Resource* r) { s.target = r; });
}
} // namespace

VELLORUM_REFLECT(gameObjects::Taker, "gameObjects.Taker", engine::MSprite,
                 V_FIELD(baseX) V_FIELD(baseY) V_FIELD(taked) V_SLOT(l) V_FIELD(takersCount)
                     V_FIELD(currentDelay);
                 reflectClaw(b))
VELLORUM_REFLECT(gameObjects::Taker2, "gameObjects.Taker2", gameObjects::Taker,
                 V_METHOD(goOnProcess) V_METHOD(goBackProcess))
VELLORUM_REFLECT(gameObjects::TakerMagnet, "gameObjects.TakerMagnet", gameObjects::Taker, V_METHOD(remove))

namespace gameObjects {

namespace {
constexpr double HOME_REACH = 8;  // delivers within this of the module's centre, on both axes
constexpr double GRAB_REACH = 13; // grabs within this of the resource, on both axes
constexpr int SEARCH_PAUSE = 15;
} // namespace

// ---- life

void Taker::newPreConstruction() {
    MSprite::newPreConstruction();
    module = nullptr;
    target = nullptr;
    baseX = baseY = 0;
    taked = false;
    l = nullptr;
    takersCount = 0;
    currentDelay = 10;
}

void Taker::destructor() {
    // A resource it was going for lies free again; a held one goes with the claw.
    if (Resource* r = target.get(); r && !taked) r->addtolist();
    target = nullptr;
    // During a trip the cable hangs beside the claw in the layer, not under it, so it has to be
    // removed separately.
    if (l && !l->isInFreeList() && l->parent != this) l->remove();
}

Module* Taker::liveModule() const {
    Module* m = module.get();
    return m && m->currentHP > 0 ? m : nullptr;
}

double Taker::headingTo(double X, double Y) const {
    const double layerR = parent ? parent->r_Global : 0;
    // Movement steps are added to x and y in the layer's own axes. In a layer turned by 0.5, a
    // goal at world angle 0.5 lies at heading 0.
    return std::atan2(Y - y_Global, X - x_Global) - layerR;
}

void Taker::breakFree() {
    if (Resource* r = target.get()) {
        if (engine::MDisplayObjectContainer* layer = Battlefield::mainLayer()) {
            // The global position and rotation are read before addChild changes the parent;
            // converted to the layer, they keep the resource where it was seen.
            const engine::system::Point p = layer->globalToLocal(r->x_Global, r->y_Global);
            r->r = r->r_Global - layer->r_Global;
            layer->addChild(r);
            r->x = p.x;
            r->y = p.y;
            r->recalcGlobals();
        }
        r->xSpeed = r->ySpeed = 0;
        r->addtolist();
    }
    // Cleared before remove(), so that a destructor running afterwards finds no resource to list a
    // second time.
    target = nullptr;
    taked = false;
    Battlefield::spawnExplode("exp_a_s", x_Global, y_Global);
    if (l && !l->isInFreeList()) l->remove();
    l = nullptr;
    remove();
}

// ---- the step

void Taker::update() {
    if (Battlefield::dragTime()) return;
    Module* m = liveModule();
    if (!m) {
        breakFree();
        return;
    }
    if (target.isStale()) { // taken away by something else: start over
        target = nullptr;
        taked = false;
    }
    Resource* t = target.get();
    if (!t) {
        if (Battlefield::gameIsEnded()) return;
        if (currentDelay <= 0) {
            visible = true;
            x = m->x + baseX;
            y = m->y + baseY;
            frame = FOLDED;
            // The claw has just been put back at its home offset; without this, the search would
            // measure from its earlier global position.
            recalcGlobals();
            if (Resource* found = Resource::getClosest(x_Global, y_Global, m->range)) {
                target = found;
                if (engine::MSprite* cable = l; cable && parent) {
                    parent->addChildAfter(cable, this); // leaving the claw clears the slot
                    l = cable;
                    cable->visible = true;
                } else if (takersCount > 0 && parent) {
                    parent->addChild(this);
                }
                frame = OPEN;
            }
            // This pause has two uses. After a failed search it delays the next one; after a
            // successful one it is not counted down on the flight out, so it becomes the wait that
            // follows the grab.
            currentDelay = SEARCH_PAUSE;
        } else {
            --currentDelay;
        }
    } else if (taked) {
        if (currentDelay > 0) {
            --currentDelay;
        } else if (std::fabs(x_Global - m->x_Global) < HOME_REACH &&
                   std::fabs(y_Global - m->y_Global) < HOME_REACH) {
            // True means the claw has already removed itself, so nothing more of it may be touched
            // in this step.
            if (onTake(t)) return;
            target = nullptr;
            visible = false;
            taked = false;
            r = m->r;
            xSpeed = ySpeed = rSpeed = 0;
            // The claw rests hidden for the module's own delay; the next search makes it visible
            // again.
            currentDelay = m->delay;
        } else {
            goBackProcess();
        }
    } else if (std::fabs(x_Global - t->x_Global) < GRAB_REACH &&
               std::fabs(y_Global - t->y_Global) < GRAB_REACH) {
        frame = CLOSED;
        taked = true;
        // Worked out before addChild, while both rotations are still global: the resource keeps
        // its angle on the screen, apart from a small random turn.
        const double turn = t->r_Global - r_Global + (Battlefield::random() - 0.5);
        addChild(t);
        t->x = 15;
        t->y = 0;
        t->xSpeed = t->ySpeed = 0;
        t->moving = false;
        t->r = turn;
    } else {
        goOnProcess();
    }
    // The cable is placed in the layer's coordinates, which is right only while it shares the
    // claw's parent. It sits halfway to the module and stretches with the distance: 40 units give
    // a scale of 5.
    if (l && l->visible && l->parent == parent) {
        l->x = (m->x + x) / 2;
        l->y = (m->y + y) / 2;
        l->scaleX = std::hypot(x - m->x, y - m->y) / 8;
        l->r = r;
    }
}

bool Taker::onTake(Resource* resource) {
    Battlefield::spawnExplode("circle", x_Global, y_Global);
    if (l) l->visible = false;
    Module* m = module.get();
    // The module is asked to load only when the resource's own onTake agrees. The name is read
    // here, before the resource is removed.
    const bool retire = resource->onTake() && m && m->loadResource(resource->name, takersCount);
    target = nullptr;
    resource->remove();
    if (retire) {
        remove();
        return true;
    }
    return false;
}

// ---- plain movement

void Taker::goOnProcess() {
    Resource* t = target.get();
    Module* m = module.get();
    if (!t || !m) return;
    const double a = headingTo(t->x_Global, t->y_Global);
    x += std::cos(a) * SPEED;
    y += std::sin(a) * SPEED;
    r = std::atan2(y - m->y, x - m->x); // facing away from the module
}

void Taker::goBackProcess() {
    Module* m = module.get();
    if (!m) return;
    // The claw faces away from the module on the way home too, so it travels backwards with its
    // load at the outer end.
    r = std::atan2(y - m->y, x - m->x);
    const double a = headingTo(m->x_Global, m->y_Global);
    x += std::cos(a) * SPEED;
    y += std::sin(a) * SPEED;
}

// ---- steered movement

void Taker2::steerTo(double X, double Y) {
    if (const Ship* s = Module::ship) {
        x -= s->xSpeed;
        y -= s->ySpeed;
    }
    r = engine::system::stepToR(r, headingTo(X, Y), 0.08);
    // On a steady heading the speed settles where (v + 0.13) * 0.95 equals v, at about 2.47 a
    // step.
    xSpeed = (xSpeed + std::cos(r) * 0.13) * 0.95;
    ySpeed = (ySpeed + std::sin(r) * 0.13) * 0.95;
}

void Taker2::goOnProcess() {
    if (Resource* t = target.get()) steerTo(t->x_Global, t->y_Global);
}

void Taker2::goBackProcess() {
    if (Module* m = module.get()) steerTo(m->x_Global, m->y_Global);
}

// ---- the magnet

void TakerMagnet::update() {
    Module* m = liveModule();
    if (!m) {
        breakFree();
        return;
    }
    const double range2 = static_cast<double>(m->range) * m->range;
    std::vector<Resource*>& free = Resource::all;
    // The index moves on only past a resource that stays; after an erase the next one has slid
    // into the same place.
    for (size_t i = 0; i < free.size();) {
        Resource* res = free[i];
        const double dx = x_Global - res->x_Global, dy = y_Global - res->y_Global;
        const double d2 = dx * dx + dy * dy;
        if (d2 > range2) {
            ++i;
            continue;
        }
        const double d = std::sqrt(d2);
        if (d > 0) {
            // The pull never exceeds the distance left, so a resource cannot overshoot the magnet.
            const double step = std::min(PULL, d);
            res->x += dx / d * step;
            res->y += dy / d * step;
        }
        // d2 is squared and was taken before this step's pull, so loading starts within about 3.6
        // units. From 5 units away (25) a resource is pulled to 2.5, and the next step loads it
        // (6.25).
        if (d2 < 13) {
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
            if (onTake(res)) return;
            continue;
        }
        ++i;
    }
}

} // namespace gameObjects
