#include "gameObjects/Rocket.h"

#include <algorithm>
#include <cmath>

#include "Player.h"
#include "Unit.h"
#include "engine/system/Helpers.h"
#include "gameObjects/Battlefield.h"

VELLORUM_REFLECT(gameObjects::Rocket, "gameObjects.Rocket", gameObjects::Bullet,
                 V_FIELD(level) V_FIELD(redirects))

namespace gameObjects {

namespace {
constexpr double FADED = 1e-9; // see Bullet
constexpr int SND_HIT_A = 43, SND_HIT_B = 44;
} // namespace

void Rocket::newPreConstruction() {
    Bullet::newPreConstruction();
    level = 0;
    redirects = 4;
}

void Rocket::init(double X, double Y, double ang, int32_t kind) {
    // The global position is preset as for a bullet: a rocket taken from the free list would
    // otherwise run its first hit test where its previous life ended.
    placeAt(X, Y);
    r = ang;
    redirects = 4;
    speed = 5;
    xSpeed = std::sin(ang) * 2.5; // swapped on purpose: it drops out of the launcher sideways
    ySpeed = std::cos(ang) * 2.5;
    level = 2 * (kind - 1);
    frame = Player::rocketFrame(kind, true);
}

void Rocket::update() {
    Unit* t = target.get();
    if (t && t->currentHP > 0) {
        const double dx = t->x_Global - x_Global, dy = t->y_Global - y_Global;
        // The velocity turns toward the heading of the previous step (its global rotation).
        xSpeed = engine::system::stepTo(xSpeed, std::cos(r_Global) * 8, 0.2);
        ySpeed = engine::system::stepTo(ySpeed, std::sin(r_Global) * 8, 0.2);
        r = std::atan2(dy, dx);
        const double b = t->bounds;
        if (dx * dx + dy * dy < b * b) {
            t->damageIt(damage, xSpeed, ySpeed);
            Battlefield::tryas(damage / 3.0);
            const Unit* launcher = module.get();
            const double launcherDamage = launcher ? launcher->damage : damage;
            Battlefield::snd(Battlefield::random() < 0.5 ? SND_HIT_A : SND_HIT_B,
                             std::min(0.7, 0.3 + launcherDamage / 10));
            spawnHitEffect("exp_s", 1 + level / 10.0);
            remove();
        }
        return;
    }
    if (t || target.isStale()) { // the target died or is gone
        --redirects;
        target = nullptr;
        if (redirects > 0) {
            if (Unit* launcher = module.get()) launcher->findBiggestTarget();
            target = Unit::findRedirectionTarget(x_Global, y_Global);
        }
        if (!target.get()) rSpeed = -0.13;
        return;
    }
    xSpeed *= 0.97;
    ySpeed *= 0.97;
    scale -= 0.008;
    alpha -= 0.01;
    if (alpha <= FADED) remove();
}

} // namespace gameObjects
