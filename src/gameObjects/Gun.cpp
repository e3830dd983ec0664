/*
 * Builds a turret sprite from its module's type, level and stats, then aims, recoils and fires it
 * step by step. updtaeView picks the picture base, muzzle fire and recoil strength, and calls
 * updateFrameView, which claims the frame and takes pivot and muzzle distance from it. update
 * follows the module and eases r toward rTo, while shoot tests the same angleToTarget before it
 * hands the muzzle point to the module. The turrets share the list st.all and the switch
 * st.lockAll, which stops their motion together.
 */
#include "gameObjects/Gun.h"

#include <algorithm>
#include <cmath>

#include "ModuleArt.h"
#include "Unit.h"
#include "engine/Lib.h"
#include "engine/system/Helpers.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Module.h"

VELLORUM_REFLECT(gameObjects::Gun, "gameObjects.Gun", engine::MSprite,
                 V_FIELD(type) V_FIELD(level) V_FIELD(shootPoint) V_FIELD(rotationSpeed) V_FIELD(midXspeed)
                     V_FIELD(midXt) V_FIELD(backforce) V_FIELD(rTo) V_FIELD(lockAll) V_METHOD(updtaeView)
                         V_METHOD(updateFrameView) V_METHOD(shoot))

namespace gameObjects {

namespace {
constexpr double PI = 3.141592653589793;
constexpr double PI2 = 6.283185307179586;

// SND_ROCKET_A and SND_GUN_A each start a run of neighbours: shoot plays 45 or 46, and 22 to 24.
constexpr int SND_LASER = 32, SND_BOLT = 16, SND_ROCKET_A = 45, SND_GUN_A = 22;

void removeFrom(std::vector<Gun*>& list, Gun* g) {
    auto it = std::find(list.begin(), list.end(), g);
    if (it != list.end()) list.erase(it);
}
} // namespace

void Gun::newPreConstruction() {
    MSprite::newPreConstruction();
    art = Player::ArtFrame();
    type = level = 0;
    module = nullptr;
    shootPoint = 0;
    rocket = nullptr;
    rotationSpeed = DEFAULT_ROTATION_SPEED;
    midXspeed = midXt = 0;
    fire = nullptr;
    backforce = 0;
    rTo = -PI / 2;
    artBase = artSeed = 0;
}

void Gun::constructor() {
    // The search keeps the list free of duplicates, because updtaeView calls this again on turrets
    // that are already in it.
    if (std::find(st.all.begin(), st.all.end(), this) == st.all.end()) st.all.push_back(this);
}

void Gun::destructor() {
    removeFrom(st.all, this);
    art.release();
}

// ---- the build

void Gun::updtaeView() {
    constructor(); // made by class without the library: still one of all
    Unit* m = module.get();
    animation = IMG_TURRETS;
    frame = -1; // its old frame counts as free for the request below
    // The turret table the hangar, the inspector and the picture sheets read too; a type with no
    // turret art shows the plain turret frames.
    const auto kind = m ? ModuleArt::turretArtOf(type, level, m->damage, m->range, m->bulletsCount)
                        : ModuleArt::turretArtOf(type, level);
    artBase = kind ? kind->base : IMG_TURRETS;
    artSeed = kind ? kind->seed : 0;
    if (type == Module::ROCKET) {
        // A rebuild keeps the holder it has and only resets its place and its frame for the level.
        if (!rocket) {
            rocket = engine::Lib::loadObjectAs<engine::MSprite>("rocketHolder");
            if (rocket) addChild(rocket);
        }
        if (rocket) {
            rocket->x = rocket->y = 0;
            rocket->frame = Player::rocketFrame(level, false);
        }
    }
    // Has to run before the muzzle fire is made, which copies shootPoint into its x. A launcher
    // then sets shootPoint to 0, so its rockets start at the turret's own position.
    updateFrameView();
    const double dmg = m ? m->damage : 0;
    if (type == Module::ROCKET) {
        shootPoint = 0;
        backforce = -1;
    } else {
        // The kick grows with the root of the damage and stops at 8: damage 16 gives -4, damage
        // 100 gives -8 instead of -10.
        backforce = -std::min(8.0, std::sqrt(dmg));
        if (!Battlefield::dragTime() && !fire) {
            fire = engine::system::ClassTable::make<engine::MSprite>();
            fire->x = shootPoint;
            fire->y = 0;
            fire->midX = 3;
            fire->animation = IMG_MUZZLE_FIRE;
            fire->frame = m ? m->bulletType : 0;
            fire->scale = (0.2 + 0.4 * std::sqrt(dmg)) * 2;
            fire->visible = false;
            addChild(fire);
        }
    }
}

void Gun::updateFrameView() {
    frame = -1;
    frame = art.turret(artBase, artSeed, level);
    // A negative frame reads entry 0, and a frame past the end of a table gets 0 from it.
    const size_t i = static_cast<size_t>(std::max(0, frame));
    const double muzzle = i < Player::allShootPoints.size() ? Player::allShootPoints[i] : 0;
    midX = midXt = i < Player::allMidPoints.size() ? Player::allMidPoints[i] : 0;
    midXspeed = 0;
    shootPoint = muzzle + midX;
    retakeCurrentAnimAndPic();
}

// ---- in play

double Gun::angleToTarget() {
    Unit* m = module.get();
    Unit* t = m ? m->target.get() : nullptr;
    if (!t) return 0;
    // Takes the short way round: target at 3, turret at -3, and the raw difference 6 becomes 6 -
    // 2π, about -0.28.
    double a = std::atan2(t->y_Global - y_Global, t->x_Global - x_Global) - r_Global;
    if (a > PI)
        a -= PI2;
    else if (a < -PI)
        a += PI2;
    return a;
}

void Gun::update() {
    Unit* m = module.get();
    if (!m) {
        // A link that is empty without being stale leaves the turret in place, idle for this step.
        if (module.isStale()) remove(); // its module was taken apart
        return;
    }
    tint = m->tint;
    // A locked turret still takes its module's tint and still goes with its module, since both are
    // handled above.
    if (st.lockAll) return;
    x = m->x;
    y = m->y;
    if (fire && fire->visible) {
        fire->alpha -= 0.1;
        // Ten steps of 0.1 fade the fire from 1, but rounding can leave a tiny rest above zero,
        // which the tolerance catches.
        if (fire->alpha <= 1e-9) fire->visible = false;
    }
    midX += midXspeed;
    // A damped spring: after a kick of -4 the pivot moves by -4, the pull adds 0.2, and damping
    // leaves a speed of -3.04.
    midXspeed += (midX - midXt) / -20;
    midXspeed *= 0.8;
    if (m->target.get()) {
        rTo = r + angleToTarget();
    } else if (Battlefield::random() < 0.01) {
        rTo = r + (Battlefield::random() * 0.8 - 0.4);
        if (rTo < 0) rTo += PI2;
    }
    r = engine::system::stepToR(r, rTo, rotationSpeed);
}

void Gun::shoot() {
    Unit* m = module.get();
    if (!m || !m->target.get() || Battlefield::gameIsEnded()) return;
    // The angle still open may be one step's turn, 0.07 by default; otherwise the call ends before
    // any sound, fire or recoil.
    if (std::fabs(angleToTarget()) > rotationSpeed) return;
    if (rocket) rocket->visible = false;
    if (fire) {
        fire->visible = true;
        fire->alpha = 1;
    }
    m->shoot(x_Global + std::cos(r_Global) * shootPoint, y_Global + std::sin(r_Global) * shootPoint,
             r_Global);
    // Assigned, not added, so quick shots do not pile up recoil.
    midXspeed = backforce;
    const double d = m->damage;
    switch (type) {
    case Module::LASER:
        Battlefield::snd(SND_LASER, std::min(1.0, 0.5 + d / 3));
        break;
    case Module::ALIENGUN:
    case Module::PLASMA:
        Battlefield::snd(SND_BOLT, std::min(1.0, 0.5 + d / 3));
        break;
    case Module::ROCKET:
        Battlefield::snd(SND_ROCKET_A + (Battlefield::random() < 0.5 ? 0 : 1), std::min(0.7, 0.3 + d / 10));
        break;
    default:
        // The min keeps a draw of exactly 1 from reaching a fourth sound.
        Battlefield::snd(SND_GUN_A + std::min(2, static_cast<int>(Battlefield::random() * 3)),
                         std::min(0.7, 0.3 + d / 10));
    }
}

} // namespace gameObjects
