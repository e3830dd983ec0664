/*
 * Drives the flying aliens from spawning to their last frame. applySettings fills a new alien from
 * a stat record and starts it; after that updateLogic runs the steps: it turns towards a target
 * module or the shared global target, approaches, and then shoots or lunges and bites. Deaths by
 * bite or swelling go through damageIt with the alien's own hit points, and onDie then leaves
 * currentHP at DYING, from which updateLogic counts down to removal. The global target and the
 * loss of control are shared by all aliens, so one call affects the whole level.
 */
#include "gameObjects/Alien.h"

#include "Galaxy.h"
#include "Random.h"
#include "engine/Lib.h"
#include "engine/system/Arith.h"
#include "gameObjects/AlienPlay.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Bullet.h"
#include "gameObjects/Resource.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>

VELLORUM_REFLECT(gameObjects::Alien, "gameObjects.Alien", Unit,
                 V_FIELD(loseControll) V_FIELD(globalTargetX) V_FIELD(globalTargetY)
                     V_FIELD(globalTargetPhase) V_FIELD(globalTargetPhase2) V_FIELD(wawePower)
                         V_FIELD(waweFrequence) V_FIELD(speed) V_FIELD(attackSpeed) V_FIELD(isCamicadze)
                             V_FIELD(attackPoint) V_FIELD(orderX) V_FIELD(orderY) V_METHOD(processGobalTarget)
                                 V_METHOD(killAll) V_METHOD(scream))

namespace gameObjects {

namespace {
constexpr double PI2 = 6.283185307179586;
using scenes::GameplayScene;
} // namespace

// ---- the level-wide target

void Alien::processGobalTarget() {
    globalTargetPhase += globalTargetSpeed1;
    globalTargetPhase2 += globalTargetSpeed2;
    // Keeps the phases within one turn; a single subtraction is enough as long as a speed stays
    // below a full turn per frame.
    if (globalTargetPhase > PI2) globalTargetPhase -= PI2;
    if (globalTargetPhase2 > PI2) globalTargetPhase2 -= PI2;
    // The radius swings between 20 and 140.
    const double radius = std::sin(globalTargetPhase2) * 60 + 80;
    // Start values for the case where shipOnScreen sets nothing.
    double sx = 375, sy = 300;
    AlienPlay::shipOnScreen(sx, sy);
    globalTargetX = sx + std::sin(globalTargetPhase) * radius;
    // Half the radius vertically makes the path a flat ellipse, centred 50 below the ship: at
    // radius 140 it reaches 140 sideways but only 70 up and down.
    globalTargetY = sy + std::cos(globalTargetPhase) * radius / 2 + 50;
}

void Alien::killAll() {
    // Set before the layer is looked up, so control is lost even when there is no layer.
    loseControll = true;
    engine::MDisplayObjectContainer* layer = Battlefield::mainLayer();
    if (!layer) return;
    for (engine::MDisplayObject* o : layer->childrens) {
        auto* b = dynamic_cast<Bullet*>(o);
        if (!b) continue;
        // Bullets aimed at enemies keep their target.
        if (Unit* t = b->target.get(); t && !t->isEnemy) b->target = nullptr;
    }
}

// ---- life

void Alien::newPreConstruction() {
    Unit::newPreConstruction();
    wawePower = waweFrequence = speed = attackSpeed = 0;
    isCamicadze = false;
    attackPoint = 0;
    orderX = orderY = 0;
    wavePhase = 0;
    lunging = false;
    attackDistance = 0;
}

void Alien::constructor() {
    Unit::constructor();
    lunging = false;
    // A random start phase keeps aliens spawned together from weaving and picking targets in step.
    wavePhase = Battlefield::random() * PI2;
    orderX = (Random::g() & 127) - 64;
    orderY = (Random::g() & 127) - 64;
}

void Alien::applySettings(const AlienSettings& s) {
    HP = s.HP;
    speed = s.speed;
    attackSpeed = s.attackSpeed;
    waweFrequence = s.waveFrequ;
    wawePower = s.wavePower;
    range = s.range;
    damage = s.damage;
    delay = s.delay;
    isCamicadze = s.isCamicadze;
    attackPoint = s.attackPoint;
    isShooter = s.isShoot;
    size = s.size;
    // Comes last, so that the start code runs with the record's numbers already in place.
    init(true);
}

void Alien::init(bool enemy) {
    Unit::init(enemy);
    bulletType = Galaxy::bulletType;
}

void Alien::damageIt(int32_t d, double sX, double sY) {
    Unit::damageIt(d, sX, sY);
    frame = 1;
    animSpeed = 0.07;
}

double Alien::mouthX() const {
    // The mouth lies attackPoint ahead of the centre along the global rotation, where 0 points
    // along +x.
    return x_Global + std::cos(r_Global) * attackPoint;
}

double Alien::mouthY() const {
    return y_Global + std::sin(r_Global) * attackPoint;
}

void Alien::onDie() {
    GameplayScene::score += 1;
    // Any value below -99 marks the dying state in updateLogic, so the countdown starts from here.
    currentHP = DYING;
    const double vx = xSpeed / 2, vy = ySpeed / 2;
    if (bounds < 20) {
        Battlefield::snd(47, 0.5 + Battlefield::random() * 0.5);
        AlienPlay::explosion("exp_a_s", x_Global, y_Global, vx, vy);
    } else {
        AlienPlay::explosion("exp_a_b", x_Global, y_Global, vx, vy);
        if (engine::MDisplayObject* b = getChildrenByName("b")) {
            Battlefield::snd(49, 1);
            // Taken off before the remaining children are handed to childrenToDebris.
            b->remove();
        } else {
            Battlefield::snd(48, 1);
        }
        AlienPlay::childrenToDebris(*this);
    }
    int m = arith::toInt(size + Battlefield::random() * resSapwnQuantity);
    // Each crystal costs 90, while the threshold is the level's quantity: with a quantity of 50, m
    // = 150 gives crystals at 150 and 60 and stops at -30. A quantity of 0 gives none.
    while (m >= resSapwnQuantity && resSapwnQuantity > 0) {
        if (auto* res = dynamic_cast<Resource*>(GameplayScene::spawnResource(x_Global, y_Global))) {
            res->xSpeed = Battlefield::random() * 6 - 3;
            res->ySpeed = Battlefield::random() * 6 - 3;
            res->moving = true;
        }
        m -= 90;
    }
}

// ---- the step

void Alien::swell() {
    speed *= 0.96;
    attackSpeed *= 0.96;
    animSpeed = 0.06;
    // Shakes by two units, switching side every second count of time: 0 and 1 go right, 2 and 3
    // left.
    x += (GameplayScene::time & 2) == 0 ? 2 : -2;
    // For a random number from 0 to 1 the growth is 0.0002 to 0.003 a step, so aliens that start
    // swelling together burst at different times.
    scale += 0.003 - Battlefield::random() * 0.0028;
    if (scale > 1.15) damageIt(currentHP, 0, 0);
}

void Alien::scream() {
    AlienPlay::explosion("scream", x_Global, y_Global, 0, 0);
    for (Unit* e : Unit::enemies) {
        if (e == this || !(e->size < 2)) continue;
        const double dx = e->x_Global - x_Global, dy = e->y_Global - y_Global;
        const double d = std::hypot(dx, dy);
        // Avoids dividing by a distance near zero. The push below is 4 / d in size: 0.1 at a
        // distance of 40, 0.4 at 10.
        if (d < 1) continue;
        e->xSpeed += dx / d * (4 / d);
        e->ySpeed += dy / d * (4 / d);
    }
}

void Alien::bite(Unit& t) {
    Battlefield::setAttacker(this);
    t.damageIt(damage, xSpeed, ySpeed);
    // The bounce comes after the damage call, which needs the speed of the impact.
    xSpeed = -xSpeed;
    ySpeed = -ySpeed;
    if (engine::MDisplayObject* flash = AlienPlay::explosion("beamM", mouthX(), mouthY(), 0, 0)) {
        flash->r = r_Global;
        // Grows with the damage: 10 gives 1.3, and from 17 on the cap of 2 holds.
        flash->scale = std::min(2.0, 0.3 + damage / 10.0);
    }
    if (isCamicadze) {
        damageIt(currentHP, 0, 0);
        return;
    }
    rSpeed = Battlefield::random() * 0.2 - 0.1;
    lunging = false;
    frame = 2;
    animSpeed = 0.03 + Battlefield::random() * 0.05;
}

void Alien::updateLogic() {
    // Starting at -100, the sixth step reaches -106 and removes the alien; by then 0.96 of its
    // alpha is gone.
    if (currentHP < -99) {
        currentHP -= 1;
        alpha = std::max(0.0, alpha - 0.16);
        if (currentHP < -105) remove();
        return;
    }
    if (size > 50) {
        for (engine::MDisplayObject* c : childrens)
            if (auto* s = dynamic_cast<engine::MSprite*>(c)) s->tint = tint;
    }
    if (loseControll) {
        swell();
        // Swelling may have killed it in this very step; going on would let a dead alien steer and
        // attack.
        if (currentHP <= 0) return;
    }
    if (y_Global > 520) y -= y_Global - 520;

    double err;
    Unit* t = target.get();
    if (t) {
        err = angleToTarget();
    } else {
        lunging = false;
        err = angleTo(globalTargetX + orderX, globalTargetY + orderY);
    }
    if (!lunging) {
        // The weave is added to the steering error only outside a lunge, so a lunge goes straight
        // for its target.
        err += std::sin(wavePhase) * wawePower;
        if (Battlefield::random() > 0.99) {
            frame = 1;
            animSpeed = 0.05;
            if (size >= 64 && Battlefield::random() > 0.9) scream();
        }
    }
    wavePhase += waweFrequence;
    if (wavePhase > PI2) {
        // A new target is sought once per weave cycle, not each step: at a frequency of 0.05 that
        // is about every 126 steps. The pointer is read again because the search may have changed
        // the target.
        findClosestTarget();
        t = target.get();
        // Shooters stop at their range, biters at their mouth's reach, but neither nearer than the
        // target's bounds, with 24 to spare.
        if (t) attackDistance = std::max<double>(isShooter ? range : attackPoint, t->bounds) + 24;
        wavePhase -= PI2;
    }
    rSpeed += err / 80;
    rSpeed *= 0.9;

    const double cr = std::cos(r), sr = std::sin(r);
    if (lunging && t) {
        xSpeed += cr * attackSpeed;
        ySpeed += sr * attackSpeed;
        if (targetIsClosestThat(attackPoint + t->bounds)) {
            bite(*t);
            // A kamikaze dies in its own bite, so the step ends here.
            if (currentHP <= 0) return;
        }
    } else {
        if (frame == 0) animSpeed = 0;
        if (t && targetIsClosestThat(attackDistance)) {
            if (currentDelay <= 0) {
                if (isShooter) {
                    shoot(mouthX(), mouthY(), r_Global);
                } else {
                    lunging = true;
                    animSpeed = 0.2;
                    // The kick replaces the present velocity. At 30 times speed it exceeds
                    // cruising, which the 0.95 damping below holds to about 19 times speed.
                    xSpeed = cr * speed * 30;
                    ySpeed = sr * speed * 30;
                }
                currentDelay = delay;
            }
            // Inside the attack distance the thrust is reversed, so the alien hovers around that
            // distance between attacks.
            xSpeed -= cr * speed;
            ySpeed -= sr * speed;
        } else {
            xSpeed += cr * speed;
            ySpeed += sr * speed;
        }
    }
    xSpeed *= 0.95;
    ySpeed *= 0.95;
}

} // namespace gameObjects
