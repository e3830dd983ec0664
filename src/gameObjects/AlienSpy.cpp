/*
 * Runs a parasite through three modes: it lurks until a module comes within reach or a hit wakes
 * it, leaps while homing on its target, then rides the module as its child and damages it at
 * random moments. updateLogic drives the modes, with death and the loss of control checked ahead
 * of them. Once attached, the display parent serves as the victim, not target.
 */
#include "gameObjects/AlienSpy.h"

#include "engine/system/Arith.h"
#include "gameObjects/Alien.h"
#include "gameObjects/AlienPlay.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>

VELLORUM_REFLECT(gameObjects::AlienSpy, "gameObjects.AlienSpy", Unit, V_SLOT(head) V_METHOD(leap))

namespace gameObjects {

using scenes::GameplayScene;

void AlienSpy::newPreConstruction() {
    Unit::newPreConstruction();
    state = Mode::LURKING;
    head = nullptr;
    dead = false;
}

void AlienSpy::constructor() {
    // Hit points grow by one every two levels: level 10 gives 5 + 5 = 10.
    HP = arith::toInt(5 + AlienPlay::levelNumber() / 2.0);
    currentHP = HP;
    Unit::constructor();
    state = Mode::LURKING;
    target = nullptr;
}

void AlienSpy::leap(Unit* module) {
    if (!module || state != Mode::LURKING) return;
    visible = true;
    if (head) {
        head->remove();
        head = nullptr;
    }
    state = Mode::LEAPING;
    target = module;
    animation = LEAP_PICTURE;
    Battlefield::snd(59, 0.5);
}

void AlienSpy::damageIt(int32_t d, double sX, double sY) {
    Unit::damageIt(d, sX, sY);
    // A hit it survives wakes a lurking spy, however far the closest module is.
    if (currentHP > 0 && state == Mode::LURKING) leap(Unit::findClosestModule(x_Global, y_Global));
}

void AlienSpy::onDie() {
    const double vx = xSpeed / 2, vy = ySpeed / 2;
    const double cx = std::cos(r_Global), sy = std::sin(r_Global);
    // Three bursts one unit apart along the spy's heading, drifting at half its speed.
    for (int k = -1; k <= 1; ++k)
        AlienPlay::explosion("exp_a_b", x_Global + cx * k, y_Global + sy * k, vx, vy);
    Battlefield::snd(48, 0.7);
    // Only marked here; the next updateLogic takes it out of its parent.
    dead = true;
    visible = false;
}

void AlienSpy::attachTo(Unit& module) {
    Battlefield::snd(Battlefield::random() < 0.5 ? 35 : 36, 1);
    state = Mode::ATTACHED;
    animation = ATTACHED_PICTURE;
    // The push must be handed over before the spy's own speed is zeroed below.
    module.xSpeed += xSpeed / 2;
    module.ySpeed += ySpeed / 2;
    module.addChild(this);
    x = y = 0;
    r = 0;
    xSpeed = ySpeed = rSpeed = 0;
    // Adding the module to its own parent again moves it to the top, so its neighbours do not
    // cover the spy.
    if (engine::MDisplayObjectContainer* p = module.parent) p->addChild(&module);
    module.delay += 200;
}

void AlienSpy::drain(Unit& module) {
    if (Battlefield::random() > 0.975) {
        // A sixth of the module's full HP, held to 1..20: 60 gives 10, 300 gives 20.
        const int32_t d = std::max(1, std::min(20, arith::toInt(module.HP / 6.0)));
        const double sx = Battlefield::random() * 8 - 4, sy = Battlefield::random() * 8 - 4;
        if (module.currentHP <= d) {
            // It lets go first, so it does not go down with the module it kills.
            remove();
            module.damageIt(d, sx, sy);
            return;
        }
        module.damageIt(d, sx, sy);
    }
    scale = 1 - Battlefield::random() * std::min(module.tint, 0.2);
}

void AlienSpy::updateLogic() {
    if (dead) {
        remove();
        return;
    }
    if (Alien::loseControll) {
        xSpeed *= 0.96;
        ySpeed *= 0.96;
        // Grows by about 0.0016 a step on average, so from scale 1 the burst comes after some 94
        // steps.
        scale += 0.003 - Battlefield::random() * 0.0028;
        // Not an enemy unit, so an ended level's hit would be ignored: it bursts outright.
        if (scale > 1.15) killIt();
        return;
    }
    if (currentHP <= 0) return;
    switch (state) {
    case Mode::LURKING: {
        if (y_Global < 0) return;
        if (y_Global > 500) {
            remove();
            return;
        }
        // The search for a module runs on one time step in sixteen.
        if ((GameplayScene::time & 15) == 6) {
            Unit* m = Unit::findClosestModule(x_Global, y_Global);
            if (m && Unit::squaredDistance(m->x_Global, m->y_Global, x_Global, y_Global) <= LEAP_REACH2)
                leap(m);
        }
        return;
    }
    case Mode::LEAPING: {
        Unit* m = target.get();
        // A target that is gone is replaced by the closest module; with none left the spy goes
        // too.
        if (!m) target = m = Unit::findClosestModule(x_Global, y_Global);
        if (!m) {
            remove();
            return;
        }
        const double dx = m->x_Global - x_Global, dy = m->y_Global - y_Global;
        if (std::hypot(dx, dy) < 40) {
            attachTo(*m);
            return;
        }
        r = std::atan2(dy, dx);
        xSpeed = std::cos(r) * 8;
        ySpeed = std::sin(r) * 8;
        return;
    }
    case Mode::ATTACHED: {
        Unit* m = dynamic_cast<Unit*>(parent);
        if (!m || m->currentHP <= 0) return;
        drain(*m);
        return;
    }
    }
}

} // namespace gameObjects
