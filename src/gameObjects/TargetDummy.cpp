/*
 * Drives an arena unit that hovers around its starting point, may shoot, and fades out after
 * death. init takes the current position as the drift's centre, so the unit must be placed before
 * it. onDie plays the effects and drops a resource, after which updateLogic does nothing but count
 * the fade and remove the unit.
 */
#include "gameObjects/TargetDummy.h"

#include <cmath>

#include "gameObjects/Battlefield.h"
#include "gameObjects/LosedDetail.h"
#include "gameObjects/Resource.h"
#include "gameObjects/scenes/GameplayScene.h"

VELLORUM_REFLECT(gameObjects::TargetDummy, "gameObjects.TargetDummy", Unit,
                 V_FIELD(orbit) V_FIELD(orbitSpeed) V_FIELD(phase))

namespace gameObjects {

namespace {
constexpr int SND_BURST = 47;
constexpr int FADE_STEPS = 20;
} // namespace

void TargetDummy::newPreConstruction() {
    Unit::newPreConstruction();
    orbit = 20;
    orbitSpeed = 0.01;
    phase = 0;
    homeX = homeY = 0;
    dying = 0;
}

void TargetDummy::init(bool enemy) {
    Unit::init(enemy);
    homeX = x;
    homeY = y;
}

void TargetDummy::updateLogic() {
    if (currentHP <= 0) {
        // Five steps after death alpha is 0.75; at 20 the unit goes.
        alpha = 1 - static_cast<double>(++dying) / FADE_STEPS;
        if (dying >= FADE_STEPS) remove();
        return;
    }
    phase += orbitSpeed;
    // The unit is drawn toward a moving point instead of being set on it. With orbit 20 that point
    // traces an ellipse reaching 20 sideways and 12 up and down.
    xSpeed += (homeX + std::cos(phase) * orbit - x) / 40;
    ySpeed += (homeY + std::sin(phase) * orbit * 0.6 - y) / 40;
    xSpeed *= 0.9;
    ySpeed *= 0.9;
    if (!isShooter) return;
    // True on one step in sixteen (6, 22, 38), which limits how often a unit without a target
    // searches.
    if (!target.get() && (scenes::GameplayScene::time & 15) == 6) findClosestTarget();
    Unit* t = target.get();
    if (!t) return;
    const double a = std::atan2(t->y_Global - y_Global, t->x_Global - x_Global);
    r = a;
    if (currentDelay <= 0 && targetIsClosestThat(range + t->bounds))
        shoot(x_Global + std::cos(a) * bounds, y_Global + std::sin(a) * bounds, a);
}

void TargetDummy::onDie() {
    Battlefield::snd(SND_BURST, 0.7);
    Battlefield::tryas(8);
    if (engine::MDisplayObject* e = Battlefield::spawnExplode("exp_a_s", x_Global, y_Global)) e->scale = 1.2;
    LosedDetail::makeLosedAllChildrens(this);
    if (engine::MDisplayObject* o = scenes::GameplayScene::spawnResource(x_Global, y_Global)) {
        if (auto* r = dynamic_cast<Resource*>(o)) {
            r->moving = true;
            r->xSpeed = Battlefield::random() * 6 - 3;
            r->ySpeed = Battlefield::random() * 6 - 3;
        }
    }
    xSpeed = ySpeed = 0;
    dying = 0;
}

} // namespace gameObjects
