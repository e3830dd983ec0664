/*
 * Launches projectiles and runs their homing, impact and fade. init sets position, velocity and
 * size, and update then measures the distance to the target in global coordinates and either lands
 * the hit or turns the velocity towards it. With no target left, the last velocity stands and the
 * alpha runs down until removal.
 */
#include "gameObjects/Bullet.h"

#include <cmath>

#include "Unit.h"
#include "engine/Lib.h"
#include "gameObjects/Battlefield.h"

VELLORUM_REFLECT(gameObjects::Bullet, "gameObjects.Bullet", engine::MSprite,
                 V_FIELD(speed) V_FIELD(damage).prop(
                     "target", [](Self& s) { return s.target.get(); },
                     [](Self& s, Unit* u) { s.target = u; }))

namespace gameObjects {

namespace {
constexpr double PI2 = 6.283185307179586;
// Fading subtracts tenths and hundredths from 1, which never lands on 0 exactly.
constexpr double FADED = 1e-9;
} // namespace

void Bullet::newPreConstruction() {
    MSprite::newPreConstruction();
    target = nullptr;
    module = nullptr;
    speed = 0;
    damage = 0;
}

void Bullet::placeAt(double X, double Y) {
    if (engine::MDisplayObjectContainer* layer = Battlefield::mainLayer()) {
        const engine::system::Point p = layer->globalToLocal(X, Y);
        x = p.x;
        y = p.y;
        layer->addChild(this);
    } else {
        x = X;
        y = Y;
    }
    x_Global = X;
    y_Global = Y;
}

void Bullet::init(double X, double Y, double ang, int32_t kind) {
    placeAt(X, Y);
    r = ang;
    speed = 5;
    frame = kind;
    xSpeed = std::cos(ang) * 5;
    ySpeed = std::sin(ang) * 5;
    // Size grows with the square root of damage: damage 1 gives 0.6, damage 4 gives 1.0. The laser
    // stretch below multiplies this result, so it has to come after.
    scale = 0.2 + 0.4 * std::sqrt(static_cast<double>(damage));
    if (kind == LASER) {
        scaleX *= 4;
        speed *= 2;
        xSpeed *= 2;
        ySpeed *= 2;
        // The doubled speed is 10 per step, so a bolt starts 30 units ahead of the given point
        // along its heading.
        x += 3 * xSpeed;
        y += 3 * ySpeed;
    }
}

double Bullet::squaredDistanceTo(const Unit& u) const {
    const double dx = u.x_Global - x_Global, dy = u.y_Global - y_Global;
    return dx * dx + dy * dy;
}

engine::MSprite* Bullet::spawnHitEffect(const char* name, double effectScale, int32_t effectFrame) {
    auto* e = engine::Lib::loadObjectAs<engine::MSprite>(name);
    if (!e) return nullptr;
    if (effectFrame >= 0) e->frame = effectFrame;
    // Global coordinates are right here because addToBulletsLayer converts them to the layer's
    // own.
    e->x = x_Global;
    e->y = y_Global;
    e->scale = effectScale;
    if (Battlefield::random() < 0.5) e->scaleX = -e->scaleX;
    if (Battlefield::random() < 0.5) e->scaleY = -e->scaleY;
    e->r = Battlefield::random() * PI2;
    e->xSpeed = xSpeed / 2;
    e->ySpeed = ySpeed / 2;
    Battlefield::addToBulletsLayer(e);
    return e;
}

void Bullet::update() {
    if (target.isStale()) { // removed or reused: forgotten like a dead one
        target = nullptr;
        return;
    }
    if (Unit* t = target.get()) {
        if (t->currentHP > 0) {
            const double b = t->bounds;
            const double d2 = squaredDistanceTo(*t);
            if (d2 < b * b) {
                Battlefield::setAttacker(this);
                t->damageIt(damage, xSpeed / 3, ySpeed / 3);
                spawnHitEffect("bulletB", scale, frame);
                remove();
                return;
            }
            const double d = std::sqrt(d2);
            // Coinciding centres give no direction and would divide by zero; the old velocity is
            // kept.
            if (d > 0) {
                xSpeed = (t->x_Global - x_Global) / d * speed;
                ySpeed = (t->y_Global - y_Global) / d * speed;
            }
        } else {
            target = nullptr;
        }
        return;
    }
    alpha -= 0.1;
    // Ten subtractions of 0.1 from 1 leave about 1e-16, so a plain test against 0 would take an
    // eleventh step.
    if (alpha <= FADED) remove();
}

} // namespace gameObjects
