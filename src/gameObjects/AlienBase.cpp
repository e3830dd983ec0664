/*
 * Runs the alien base: a heart as the boss, with eggs, blocks and shooting lairs fixed around it.
 * StaticUnit supplies what they share, a spring to the home position and a countdown to removal
 * after death. The heart goes from asleep to pointed to fighting, and the eggs and lairs act only
 * while it fights. Its death ends the level, kills the base units still alive and plays a long
 * collapse before the win panel. The field delay changes its meaning on the way: attack interval
 * for eggs and lairs, beam timer for the living heart, death countdown for all.
 */
#include "gameObjects/AlienBase.h"

#include "AlienSettings.h"
#include "Galaxy.h"
#include "Random.h"
#include "engine/Lib.h"
#include "engine/achievements/AchievementButton.h"
#include "engine/sound/Music.h"
#include "engine/system/Arith.h"
#include "engine/system/Call.h"
#include "engine/system/Log.h"
#include "gameObjects/AlienBaseItem.h"
#include "gameObjects/AlienPlay.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Effects.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <cmath>

VELLORUM_REFLECT(gameObjects::StaticUnit, "gameObjects.StaticUnit", Unit,
                 V_FIELD(homeX) V_FIELD(homeY) V_FIELD(onDieCall))
VELLORUM_REFLECT(gameObjects::AlienHeart, "gameObjects.AlienHeart", gameObjects::StaticUnit,
                 V_FIELD(beamInterval) V_FIELD(posX) V_FIELD(posY))
VELLORUM_REFLECT(gameObjects::AlienEgg, "gameObjects.AlienEgg", gameObjects::StaticUnit,
                 V_FIELD(wobble) V_METHOD(baseShoot))
VELLORUM_REFLECT(gameObjects::AlienBaseUnit, "gameObjects.AlienBaseUnit", gameObjects::AlienEgg,
                 V_METHOD(baseShoot))
VELLORUM_REFLECT(gameObjects::AlienShootLair, "gameObjects.AlienShootLair", gameObjects::AlienEgg,
                 V_METHOD(baseShoot))

namespace gameObjects {

namespace {
constexpr double PI2 = 6.283185307179586;
using scenes::GameplayScene;
} // namespace

// ---- StaticUnit

void StaticUnit::newPreConstruction() {
    Unit::newPreConstruction();
    homeX = homeY = 0;
    onDieCall.clear();
}

void StaticUnit::init(bool enemy) {
    Unit::init(enemy);
    // Home is wherever the unit stands now, so it has to be placed before init.
    homeX = x;
    homeY = y;
    // A random first wait keeps units with equal delays from acting all at once.
    currentDelay = arith::toInt(Battlefield::random() * delay);
}

// Returns false once the unit has removed itself; callers have to end their step then.
bool StaticUnit::staticStep() {
    if (currentHP <= 0) {
        // With the delay of 2 set by StaticUnit::onDie the unit goes on the third step: 1, 0, -1.
        delay -= 1;
        if (delay <= -1) {
            remove();
            return false;
        }
    }
    for (engine::MDisplayObject* c : childrens)
        if (auto* s = dynamic_cast<engine::MSprite*>(c)) s->tint = tint;
    // A damped spring: a unit knocked 40 away is pulled back by 1 a step, and the 0.9 factor lets
    // the swing die out.
    xSpeed += (homeX - x) / 40;
    ySpeed += (homeY - y) / 40;
    xSpeed *= 0.9;
    ySpeed *= 0.9;
    return true;
}

void StaticUnit::updateLogic() {
    staticStep();
}

void StaticUnit::onDie() {
    if (!onDieCall.empty()) {
        // The name is looked up from this unit first. If it is a method, it gets the unit as its
        // argument; anything else is passed on as a call.
        const engine::system::Value m = engine::system::getObjectByName(onDieCall, this);
        if (m.isMethod()) {
            try {
                m.invoke(engine::system::Value(static_cast<engine::system::Reflected*>(this)));
            } catch (const std::exception& e) {
                engine::system::log("Call error: " + onDieCall + "; " + e.what());
            }
        } else {
            engine::system::call(onDieCall, this);
        }
    }
    AlienPlay::explosion("exp_a_b", x_Global, y_Global, 0, 0);
    delay = 2;
}

// ---- AlienHeart

void AlienHeart::newPreConstruction() {
    StaticUnit::newPreConstruction();
    beamInterval = 210;
    beamPhase = 0;
    scaleSpeed = 0;
    posX = posY = 0;
    baseUnits.clear();
}

void AlienHeart::init(bool enemy) {
    StaticUnit::init(enemy);
    // The base units restart with the heart, taking their present places as home.
    for (StaticUnit* u : baseUnits)
        u->init(enemy);
}

void AlienHeart::damageIt(int32_t d, double sX, double sY) {
    // Hits before the fight have no effect, so the heart cannot be worn down from afar while it
    // sleeps.
    if (started != HeartState::FIGHTING) return;
    StaticUnit::damageIt(d, sX, sY);
    const double f = HP > 0 ? static_cast<double>(currentHP) / HP : 0;
    // The less health, the faster the beam: 210 steps at full health, 60 at half, 10 near zero.
    // The square makes the interval drop quickly at the first losses.
    beamInterval = arith::toInt(f * f * 200 + 10);
    AlienBaseItem::frame2forAll();
}

void AlienHeart::wake() {
    // Only now does the heart become an enemy unit; init also records its home position and
    // restarts the base units.
    init(true);
    started = HeartState::FIGHTING;
    AlienBaseItem::playAll();
    static const int intros[3] = {7, 55, 57};
    // The remainder picks the intro by level, so three levels in a row get three different ones.
    const int intro = intros[AlienPlay::levelNumber() % 3];
    engine::sound::Music::resetPosition(intro, 6);
    engine::sound::Music::playMusic(intro, 6);
    const double k = Battlefield::random();
    Battlefield::snd(k < 1.0 / 3 ? 52 : (k < 2.0 / 3 ? 53 : 54), 1);
}

void AlienHeart::holdCamera() {
    // Renewed on every step of the fight, so the lock lasts as long as this keeps being called.
    GameplayScene::lockScreenCounter = FIGHT_LOCK;
    engine::MDisplayObjectContainer* layer = GameplayScene::mainLayer;
    if (!layer) return;
    const double tx = 375 + posX, ty = 240 + posY;
    // The layer creeps one unit a step until the heart is within 5 of its place on screen; that
    // margin keeps the view from trembling around the exact point. Moving the layer left moves the
    // heart left.
    if (x_Global > tx + 5)
        layer->x -= 1;
    else if (x_Global < tx - 5)
        layer->x += 1;
    if (y_Global > ty + 5)
        GameplayScene::layerY -= 1;
    else if (y_Global < ty - 5)
        GameplayScene::layerY += 1;
}

void AlienHeart::finale() {
    Battlefield::snd(50, 1);
    // Eleven explosions, 0.6 radians apart, start on a circle of radius 8 and fly outwards.
    for (double a = PI2; a >= 0; a -= 0.6) {
        const double c = std::cos(a), s = std::sin(a);
        AlienPlay::explosion("exp_a_b", x_Global + c * 8, y_Global + s * 8, c * 8, s * 8);
    }
    AlienBaseItem::destroyAll();
    remove();
    GameplayScene::showWinPanel();
}

void AlienHeart::updateLogic() {
    AlienBaseItem::globalUpdate();
    if (started == HeartState::ASLEEP) {
        // One pointer, of the enemy kind: the heart is the base's target although it is not an
        // enemy unit until it wakes.
        if (GameplayScene::currentScene && engine::Lib::hasObject("pointer_bad")) {
            if (auto* p = dynamic_cast<TargetPointer*>(engine::Lib::loadObject("pointer_bad"))) {
                p->init(this);
                GameplayScene::currentScene->addChild(p);
            }
        }
        // Set even when no pointer could be made, so this is tried just once. The check for the
        // ship follows in the same step.
        started = HeartState::POINTED;
    }
    if (started == HeartState::POINTED) {
        double sx = 0, sy = 0;
        // The ship has to be near on both axes and the screen not locked by anything else. The
        // fight itself begins with the next step, because this one returns either way.
        if (GameplayScene::lockScreenCounter <= 0 && AlienPlay::shipOnScreen(sx, sy) &&
            std::fabs(x_Global - sx) < WAKE_DX && std::fabs(y_Global - sy) < WAKE_DY)
            wake();
        return;
    }
    // For a dead heart this call also takes 1 off delay, which drives the collapse below.
    if (!staticStep()) return;
    holdCamera();
    if (currentHP > 0) {
        delay += 1;
        if (delay >= beamInterval) {
            delay = 0;
            beamPhase = 8;
        }
        if (beamPhase > 0) {
            beamPhase -= 1;
            scaleSpeed = (0.76 - scale) / 5;
            // From 8 the phase runs 7 to 0, and bit 1 is set at 7, 6, 3 and 2: two jolts of two
            // steps each while the heart contracts towards 0.76.
            if ((beamPhase & 2) != 0) scale += 0.03;
        } else {
            scaleSpeed = (1 - scale) / 10;
        }
    } else {
        // Reached at 0, one step before staticStep would remove the heart without its finale.
        if (delay <= 0) {
            finale();
            return;
        }
        // One blast every 16 steps: a heart with 200 HP starts at a delay of 200 and bursts at
        // 196, 180 and so on down to 4, 13 times in all.
        if ((delay & 15) == 4) {
            Battlefield::snd(48, 1);
            AlienBaseItem::frame2forAll();
            GameplayScene::tryas(20 + Battlefield::random() * 40);
            const double a = Battlefield::random() * PI2, d = Battlefield::random() * 40;
            AlienPlay::explosion("exp_a_b", x_Global + std::cos(a) * d, y_Global + std::sin(a) * d, 0, 0);
        }
        // The phase keeps falling below zero here; the bit test still alternates two steps on and
        // two off, so the heart trembles to the end.
        beamPhase -= 1;
        scaleSpeed = (0.86 - scale) / 5;
        if ((beamPhase & 2) != 0) scale += 0.03;
    }
    scaleSpeed *= 0.9;
    scale += scaleSpeed;
}

void AlienHeart::onDie() {
    engine::achievements::AchievementButton::giveIt(engine::achievements::AchievementButton::KILL3BOSS);
    Battlefield::snd(51, 1);
    // Lets dead base units go on with their countdown in AlienEgg::updateLogic, which otherwise
    // runs only during the fight.
    isDie = true;
    engine::sound::Music::stop();
    AlienBaseItem::stopAll();
    GameplayScene::win();
    for (StaticUnit* u : baseUnits)
        if (u->currentHP > 0) u->damageIt(u->currentHP, 0, 0);
    StaticUnit::onDie();
    // Has to follow StaticUnit::onDie, which sets the short delay of 2. 200 HP give a collapse of
    // 200 steps.
    delay = arith::toInt(HP / 2.0 + 100);
}

// ---- eggs, blocks and shooting lairs

void AlienEgg::newPreConstruction() {
    StaticUnit::newPreConstruction();
    wobble = 0;
}

void AlienEgg::updateLogic() {
    // After the heart's death only units that are dead themselves still run, so that they can be
    // removed.
    if (!AlienHeart::fighting() && !(AlienHeart::isDie && currentHP <= 0)) return;
    if (!staticStep()) return;
    if (currentHP > 0 && currentDelay <= 0) {
        // Reloaded before the attempt, so a failed baseShoot also waits a full delay before the
        // next one.
        currentDelay = arith::toInt(delay + Battlefield::random() * 15);
        if (!Battlefield::gameIsEnded() && baseShoot()) {
            wobble = 19;
            frame = 1;
            animSpeed = 0.02;
        }
    }
    if (frame == 0) animSpeed = 0;
    if (wobble > 0) {
        wobble -= 0.3;
        // From 19 the wobble takes 64 steps to run out. Its stretch is at most 0.19 and shrinks
        // along with it, and one axis widens as the other narrows.
        const double w = std::sin(wobble) * wobble * 0.01;
        scaleX = 1 + w;
        scaleY = 1 - w;
    } else {
        scaleX = scaleY = 1;
    }
}

bool AlienEgg::baseShoot() {
    // A full level hatches nothing; returning false also leaves out the wobble.
    if (Unit::enemies.size() >= HATCH_CAP) return false;
    const double a = r_Global;
    const double c = std::cos(a), s = std::sin(a);
    engine::MDisplayObject* o = GameplayScene::spawnAlien("alien_L", AlienSettings::settingsSmall,
                                                          x_Global + c * 34, y_Global + s * 34);
    o->r = a;
    if (auto* sp = dynamic_cast<engine::MSprite*>(o)) {
        // The hatchling leaves along the egg's facing at speed 2, with a random scatter of up to
        // 0.5 on each axis.
        sp->xSpeed = c * 2 + (Random::rnd() - 0.5);
        sp->ySpeed = s * 2 + (Random::rnd() - 0.5);
    }
    return true;
}

void AlienShootLair::constructor() {
    AlienEgg::constructor();
    bulletType = Galaxy::bulletType;
    currentDelay = arith::toInt(Battlefield::random() * delay);
}

bool AlienShootLair::baseShoot() {
    // The old target is dropped first, so the lair fires only at one found in this search.
    target = nullptr;
    findClosestTarget();
    if (!target.get()) return false;
    const double a = r_Global;
    shoot(x_Global + std::cos(a) * 18, y_Global + std::sin(a) * 18, a);
    return true;
}

} // namespace gameObjects
