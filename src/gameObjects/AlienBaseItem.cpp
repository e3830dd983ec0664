// Sections: decorations · rays · beamers · grabbers.
#include "gameObjects/AlienBaseItem.h"

#include "Unit.h"
#include "engine/Lib.h"
#include "engine/MMovieClip.h"
#include "engine/system/Arith.h"
#include "engine/system/Helpers.h"
#include "gameObjects/AlienBase.h"
#include "gameObjects/AlienPlay.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>

VELLORUM_REFLECT(gameObjects::AlienBaseItem, "gameObjects.AlienBaseItem", engine::MDisplayObjectContainer,
                 V_METHOD(clearList) V_METHOD(stopAll) V_METHOD(playAll) V_METHOD(destroyAll)
                     V_METHOD(frame2forAll) V_METHOD(frame1forAll))
VELLORUM_REFLECT(gameObjects::AlienBaseRay, "gameObjects.AlienBaseRay", engine::MSprite,
                 V_FIELD(damage) V_SLOT(ender))
VELLORUM_REFLECT(gameObjects::AlienBeamer, "gameObjects.AlienBeamer", engine::MSprite, V_FIELD(damage))
VELLORUM_REFLECT(gameObjects::AlieBaseTaker, "gameObjects.AlieBaseTaker", engine::MSprite, V_FIELD(counter))

namespace gameObjects {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double PI2 = 6.283185307179586;
using scenes::GameplayScene;

// Weapons set their own frame and visibility, so the frame changes and the debris pass over a
// decoration's pictures leave them out.
bool isWeapon(const engine::MDisplayObject* o) {
    return dynamic_cast<const AlienBaseRay*>(o) || dynamic_cast<const AlienBeamer*>(o) ||
           dynamic_cast<const AlieBaseTaker*>(o);
}

// Every picture below `o`, at any depth.
void eachPicture(engine::MDisplayObjectContainer& o, const std::function<void(engine::MSprite&)>& f) {
    // Walks the live child lists, so f must not add or remove children of the containers being
    // visited. A picture is handed to f before the pictures below it.
    for (engine::MDisplayObject* c : o.childrens) {
        if (auto* s = dynamic_cast<engine::MSprite*>(c)) f(*s);
        if (engine::MDisplayObjectContainer* k = c->asContainer()) eachPicture(*k, f);
    }
}

double randomSign() {
    return Battlefield::random() < 0.5 ? -1 : 1;
}

bool levelEnded() {
    return GameplayScene::getGameIsEnded();
}

} // namespace

// ---- decorations

void AlienBaseItem::constructor() {
    st.list.push_back(this);
}

void AlienBaseItem::destructor() {
    // Keeps the shared list free of dangling pointers. After clearList or destroyAll the item is
    // no longer listed and the erase does nothing.
    st.list.erase(std::remove(st.list.begin(), st.list.end(), this), st.list.end());
}

void AlienBaseItem::clearList() {
    st.list.clear();
    st.countdown = 0;
}

void AlienBaseItem::stopAll() {
    for (AlienBaseItem* d : st.list)
        for (engine::MDisplayObject* c : d->childrens)
            if (auto* m = dynamic_cast<engine::MMovieClip*>(c)) m->stopRecursive();
}

void AlienBaseItem::playAll() {
    for (AlienBaseItem* d : st.list)
        for (engine::MDisplayObject* c : d->childrens)
            if (auto* m = dynamic_cast<engine::MMovieClip*>(c)) m->playRecursive();
}

void AlienBaseItem::globalUpdate() {
    // A countdown of 0 means nothing is pending. frame2forAll sets 30, so the 30th call from then
    // brings back the awake look.
    if (st.countdown > 0 && --st.countdown == 0) frame1forAll();
}

void AlienBaseItem::showFrame(int32_t f) {
    for (AlienBaseItem* d : st.list)
        eachPicture(*d, [f](engine::MSprite& s) {
            // Here animation is compared as the texture id. Grabbers switch between frames 0 and 1
            // as they open and seize, which a flinch would otherwise overwrite.
            if (s.animation != KEEPS_FRAME && !isWeapon(&s)) s.frame = f;
        });
}

void AlienBaseItem::frame2forAll() {
    showFrame(ASLEEP_LOOK);
    // A new flinch during the countdown starts the 30 frames afresh instead of adding to them.
    st.countdown = 30;
}

void AlienBaseItem::frame1forAll() {
    showFrame(AWAKE_LOOK);
}

void AlienBaseItem::destroyAll() {
    // Iterates over a copy because the destructor erases from st.list, which would invalidate the
    // loop if an item were destroyed inside it.
    const std::vector<AlienBaseItem*> list = st.list;
    for (AlienBaseItem* d : list) {
        eachPicture(*d, [](engine::MSprite& s) {
            if (s.visible && !isWeapon(&s)) AlienPlay::copyToDebris(s);
        });
        d->remove();
    }
    st.list.clear();
}

// ---- rays

void AlienBaseRay::newPreConstruction() {
    MSprite::newPreConstruction();
    reload = 30;
    damage = 1;
    beamWidth = 0;
    length = 0;
    ender = nullptr;
}

void AlienBaseRay::constructor() {
    // Level 10 gives 1 + 10 / 5 = 3 damage per hit.
    damage = arith::toInt(1 + AlienPlay::levelNumber() / 5.0);
    reload = 30;
    visible = false;
    beamWidth = 0;
}

void AlienBaseRay::fire() {
    // The full width follows the square root of the damage: damage 9 aims at a width of 1, damage
    // 4 at about 0.67.
    beamWidth = engine::system::stepTo(beamWidth, std::sqrt(static_cast<double>(damage)) / 3, 0.05);
    double px = parent ? parent->x_Global : x_Global, py = parent ? parent->y_Global : y_Global;
    const double pr = parent ? parent->r_Global : r_Global;
    // The arm's downward axis as a unit vector: rotation 0 gives (0, 1), straight down the screen.
    const double sx = -std::sin(pr), sy = std::cos(pr);
    length = 0;
    for (int k = 0; k < MAX_STEPS; ++k) {
        px += sx * 10;
        py += sy * 10;
        // The trace moves 10 in global coordinates per step while length, used below for the
        // beam's own y and scaleX, grows by 5. After 10 steps length is 50 and scaleX is 1 or -1;
        // a full trace of 44 steps ends at 220.
        length += 5;
        Unit* hit = nullptr;
        // Takes the first friend in list order whose centre lies within 25 on both axes of the
        // traced point. The beam ends there even on frames that deal no damage.
        for (Unit* f : Unit::friends)
            if (std::fabs(f->x_Global - px) <= 25 && std::fabs(f->y_Global - py) <= 25) {
                hit = f;
                break;
            }
        if (!hit) continue;
        // reload runs from -200 up to -1 during a burst, and the mask picks one frame in 16: -190,
        // -174 and so on to -14, so at most 12 hits. The sound below plays one frame before each
        // of these, at -191 to -15.
        if ((reload & 15) == 2) hit->damageIt(damage, sx * damage / 2.0, sy * damage / 2.0);
        if (ender) {
            ender->r = Battlefield::random() * PI2;
            ender->scaleX = randomSign();
        }
        break;
    }
    if ((reload & 15) == 1) Battlefield::snd(28, beamWidth);
    if (ender) {
        ender->visible = beamWidth > 0;
        ender->scale = beamWidth;
        ender->x = length;
    }
    y = length;
    scaleX = length / 50 * randomSign();
    reload += 1;
    // The burst is over and charging starts again: 190 frames at level 10, and the floor of 60
    // from level 36 on.
    if (reload == 0) reload = std::max(60, 240 - 5 * AlienPlay::levelNumber());
}

void AlienBaseRay::update() {
    const bool idle = !AlienHeart::fighting() || levelEnded();
    // While the heart is not fighting or the level has ended, the beam narrows and reload stands
    // still, so charging goes on from where it stopped.
    if (idle || reload > 0) {
        beamWidth = engine::system::stepTo(beamWidth, 0, 0.05);
        if (beamWidth <= 0) visible = false;
        // reload does not rest at 0 between updates: here it jumps to -200, the start of a
        // 200-frame burst, and at the end of the burst fire() sets it to at least 60.
        if (!idle && --reload == 0) {
            reload = -200;
            visible = true;
        }
    } else if (reload < 0) {
        fire();
    }
    // A random mirror image on each frame makes the beam flicker, as the random sign of scaleX
    // does in fire().
    scaleY = beamWidth * randomSign();
}

// ---- beamers

void AlienBeamer::newPreConstruction() {
    MSprite::newPreConstruction();
    damage = 0;
    lastX = lastY = 0;
    placed = false;
}

void AlienBeamer::constructor() {
    visible = false;
    // Adds to the damage already set instead of replacing it; level 9 adds 3.
    damage += arith::toInt(AlienPlay::levelNumber() / 3.0);
    AlienBaseItem::st.beamerCooldown = 0;
}

void AlienBeamer::update() {
    int& cooldown = AlienBaseItem::st.beamerCooldown;
    // The cooldown is shared and each beamer lowers it in its own update, so it runs out faster
    // the more beamers there are.
    cooldown -= 1;
    const double gx = x_Global, gy = y_Global;
    // The first update only records the position. Without this the distance from (0, 0) would
    // count as one very fast sweep.
    if (!placed) {
        placed = true;
    } else if (cooldown <= 0 && !levelEnded()) {
        const double dx = gx - lastX, dy = gy - lastY;
        const double moved = std::hypot(dx, dy);
        // The point must have moved more than about 7.07 pixels since the last update, so a slow
        // arm does no harm. It also keeps the divisions by moved below away from zero.
        if (moved > std::sqrt(50.0)) {
            for (Unit* f : Unit::friends) {
                // Dead units and units that carry a tint at the moment are passed over.
                if (f->currentHP <= 0 || f->tint != 0) continue;
                if (std::hypot(f->x_Global - gx, f->y_Global - gy) > 30) continue;
                Battlefield::setAttacker(this);
                // The push has length 8 along the direction of the sweep, whatever its speed.
                f->damageIt(damage, dx / moved * 8, dy / moved * 8);
                const double k = Battlefield::random();
                // One of three sounds with equal chance; the volume reaches its cap of 1 from
                // damage 5 on.
                Battlefield::snd(k < 1.0 / 3 ? 29 : (k < 2.0 / 3 ? 30 : 31),
                                 std::min(1.0, 0.3 + damage / 7.0));
                f->rSpeed = -0.1;
                if (engine::MDisplayObject* flash =
                        AlienPlay::explosion("beamM", (gx + f->x_Global) / 2, (gy + f->y_Global) / 2, 0, 0)) {
                    flash->r = std::atan2(dx, dy);
                    flash->scale = std::min(2.0, 0.3 + damage / 10.0);
                }
                cooldown = std::min(4, 20 - AlienPlay::levelNumber());
                // One slash hits one unit, the first that qualifies in list order.
                break;
            }
        }
    }
    // Recorded on each update, also during the cooldown, so the next distance covers a single
    // step.
    lastX = gx;
    lastY = gy;
}

// ---- grabbers

void AlieBaseTaker::linkPonts(engine::MSprite* pic, double x1, double y1, double x2, double y2) {
    if (!pic) return;
    pic->x = (x1 + x2) / 2;
    pic->y = (y1 + y2) / 2;
    pic->r = std::atan2(y1 - y2, x1 - x2);
    pic->scaleX = std::hypot(x1 - x2, y1 - y2) / 118;
    // The picture gets thinner as it stretches: at 118 units scaleY is 1 / 1.1, about 0.91. The
    // 0.1 keeps the result finite, at 10, when both points coincide.
    pic->scaleY = 1 / (0.1 + pic->scaleX);
}

void AlieBaseTaker::newPreConstruction() {
    MSprite::newPreConstruction();
    counter = 0;
    state = Mode::SWAYING;
    target = nullptr;
    link = tether = nullptr;
    phase1 = phase2 = 0;
    linkSearched = false;
    released = false;
    goalX = goalY = 0;
}

void AlieBaseTaker::constructor() {
    // A random wait of about 70 to 150 frames keeps the grabbers from reaching out in step.
    counter = arith::toInt(70 + Battlefield::random() * 80);
    phase1 = Battlefield::random() * PI2;
    phase2 = Battlefield::random() * PI2;
}

void AlieBaseTaker::pull(Unit& module, double s) {
    Battlefield::snd(20, 1);
    module.ySpeed = s;
    gameObjects::Ship* ship = GameplayScene::ship;
    // Climbs from the module to see whether it hangs on the player's ship; if so the tug also
    // turns the ship, by the grabber's sideways offset. With the grabber 100 to the right and s =
    // 20 the turn is 100 * 20 / 60000, about 0.033. Without a ship nothing matches and the loop
    // ends at the top.
    for (engine::MDisplayObjectContainer* p = module.parent; p; p = p->parent)
        if (p == ship) {
            ship->rSpeed = (x_Global - ship->x_Global) * s / 60000;
            break;
        }
}

void AlieBaseTaker::seize(Unit& module) {
    Battlefield::snd(35, 1);
    midY = -22;
    frame = 1;
    counter = 130;
    state = Mode::HOLDING;
    // The module takes over the grabber's momentum, so this has to come before the grabber's
    // speeds are zeroed.
    module.xSpeed = xSpeed;
    module.ySpeed = ySpeed;
    xSpeed = ySpeed = 0;
    gameObjects::Ship* ship = GameplayScene::ship;
    auto* links =
        ship ? dynamic_cast<engine::MDisplayObjectContainer*>(ship->getChildrenByName("links")) : nullptr;
    if (links && engine::Lib::hasObject("shipLink")) {
        if (auto* mark = dynamic_cast<engine::MSprite*>(engine::Lib::loadObject("shipLink"))) {
            const engine::system::Point p = links->globalToLocal(module.x_Global, module.y_Global);
            mark->x = p.x;
            mark->y = p.y;
            mark->frame = 14;
            mark->scaleX = randomSign();
            mark->scaleY = randomSign();
            links->addChild(mark);
            tether = mark;
        }
    }
}

void AlieBaseTaker::retract(int frames) {
    state = Mode::RETRACTING;
    counter = frames;
    target = nullptr;
}

void AlieBaseTaker::hold(Unit& module) {
    if (parent) {
        const engine::system::Point p = parent->globalToLocal(module.x_Global, module.y_Global);
        x = p.x;
        y = p.y;
    }
    // The module's global rotation plus a quarter turn, less the parent's rotation because r is
    // relative to the parent.
    r = module.r_Global + PI / 2 - (parent ? parent->r_Global : 0);
    // The script of a grip, counted down from 130: tugs of 20, -20 and 20 after 50, 70 and 90
    // steps, then the module is torn off after 110.
    counter -= 1;
    if (counter == 80 || counter == 40) pull(module, 20);
    if (counter == 60) pull(module, -20);
    if (counter == 20) {
        const double mx = module.x_Global, my = module.y_Global;
        if (tether) tether->frame = 14;
        pull(module, -20);
        xSpeed = 0;
        ySpeed = -20;
        // Passes the 20 frames left as the length of the retreat. target is dropped here, but the
        // module reference stays usable for ripOff below.
        retract(counter);
        if (engine::Lib::hasObject("dieModule")) {
            if (auto* ripped = dynamic_cast<engine::MSprite*>(engine::Lib::loadObject("dieModule"))) {
                ripped->frame = arith::toInt(Battlefield::random() * 4) & 3;
                // The torn piece rides on the grabber until the retreat ends, when
                // childrenToDebris throws it off.
                addChild(ripped);
            }
        }
        AlienPlay::explosion("exp_module", mx, my, 0, 0);
        // Comes last, after everything that still reads or moves the module.
        AlienPlay::ripOff(module);
    }
}

void AlieBaseTaker::stretch() {
    // The tentacle runs from its root at (0, -40) in the parent to where the grabber will be after
    // adding its current speed.
    linkPonts(link, x + xSpeed, y + ySpeed, 0, -40);
}

void AlieBaseTaker::update() {
    if (AlienHeart::isDie) {
        // The pictures are thrown off once; the drift speeds below are set again on each update.
        if (!released) {
            released = true;
            AlienPlay::childrenToDebris(*this);
            if (link) link->remove();
            link = nullptr;
            target = nullptr;
        }
        rSpeed = -0.01;
        xSpeed = -0.2;
        ySpeed = -0.5;
        frame = 0;
        return;
    }
    if (!AlienHeart::fighting()) return;
    if (levelEnded()) {
        // Repeated on each update after the level's end, so the wait is never used up and no
        // module gets targeted.
        state = Mode::SWAYING;
        counter = 100000;
        frame = 0;
        target = nullptr;
    }
    // The sibling is looked up once, on the first fighting step. If there is none, link stays null
    // and linkPonts does nothing.
    if (!linkSearched) {
        linkSearched = true;
        if (parent) link = dynamic_cast<engine::MSprite*>(parent->getChildrenByName("lair_link"));
    }
    // A seized module that died, was ripped off by another grabber or was reused is let go.
    Unit* m = target.get();
    // Past this check m is a living module whenever the state is REACHING or HOLDING, which is
    // what lets those cases dereference it.
    if ((state == Mode::REACHING || state == Mode::HOLDING) && (!m || m->currentHP <= 0)) {
        frame = 0;
        midY = 0;
        retract(40);
        m = nullptr;
    }
    switch (state) {
    case Mode::SWAYING:
        if (--counter <= 0) {
            target = Unit::findClosestModule(x_Global, y_Global);
            if (target.get())
                state = Mode::REACHING;
            else
                counter = 30;
        }
        phase1 += 0.04;
        if (phase1 > PI2) phase1 -= PI2;
        phase2 += 0.026;
        if (phase2 > PI2) phase2 -= PI2;
        // The sway turns up to 0.25 radians either way, which puts goalX between -50 and 50, while
        // goalY moves between 20 and 60. The two phases advance at different rates, so the path
        // does not simply repeat with each swing.
        r = std::sin(phase1) / 4;
        goalX = r * 200;
        goalY = 40 + std::sin(phase2) * 20;
        break;
    case Mode::REACHING: {
        if (parent) {
            const engine::system::Point p = parent->globalToLocal(m->x_Global, m->y_Global);
            goalX = p.x;
            goalY = p.y;
        }
        if (std::fabs(m->x_Global - x_Global) < 14 && std::fabs(m->y_Global - y_Global) < 14) seize(*m);
        break;
    }
    case Mode::HOLDING:
        hold(*m);
        stretch();
        // hold() has placed the grabber directly on the module, so the spring below must not act
        // on it as well.
        return;
    case Mode::RETRACTING:
        goalX = 0;
        goalY = 50;
        if (--counter <= 0) {
            AlienPlay::childrenToDebris(*this);
            // The rest before the next reach: 180 frames at level 10, and the floor of 70 from
            // level 20 on.
            counter = std::max(70, 300 - 12 * AlienPlay::levelNumber());
            target = nullptr;
            state = Mode::SWAYING;
            frame = 0;
            midY = 0;
            tether = nullptr;
        }
        break;
    }
    // A damped spring towards the goal: from rest at 100 units away the first step gives 100 / 40
    // * 0.8 = 2.
    xSpeed += (goalX - x) / 40;
    xSpeed *= 0.8;
    ySpeed += (goalY - y) / 40;
    ySpeed *= 0.8;
    stretch();
}

} // namespace gameObjects
