/*
 * Forwards the aliens' requests to the gameplay scene, the battlefield, the debris code and the
 * modules, keeping no state of its own.
 */
#include "gameObjects/AlienPlay.h"

#include "Unit.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MSprite.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/LosedDetail.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"

namespace gameObjects {

using scenes::GameplayScene;

bool AlienPlay::shipOnScreen(double& x, double& y) {
    const engine::MDisplayObjectContainer* ship = GameplayScene::ship;
    // A ship taken off the display tree counts as no ship, and x and y keep the caller's values.
    if (!ship || !ship->parent) return false;
    x = ship->x_Global;
    y = ship->y_Global;
    return true;
}

engine::MDisplayObject* AlienPlay::explosion(const std::string& name, double x, double y, double vx,
                                             double vy) {
    engine::MDisplayObject* o = Battlefield::spawnExplode(name, x, y);
    // An effect that is not a sprite is returned without drift.
    if (auto* s = dynamic_cast<engine::MSprite*>(o)) {
        s->xSpeed = vx;
        s->ySpeed = vy;
    }
    return o;
}

void AlienPlay::childrenToDebris(engine::MSprite& o) {
    LosedDetail::makeLosedAllChildrens(&o);
}

void AlienPlay::copyToDebris(engine::MSprite& o) {
    LosedDetail::makeLosedIt(&o);
}

void AlienPlay::ripOff(Unit& module) {
    // Only a Module is ripped off; another kind of unit is simply killed.
    if (auto* m = dynamic_cast<Module*>(&module))
        m->ripOff();
    else
        module.killIt();
}

int AlienPlay::levelNumber() {
    return GameplayScene::getCurrentLevelNum();
}

} // namespace gameObjects
