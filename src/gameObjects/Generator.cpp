/*
 * Emits library objects on a countdown, with random spread in velocity and position. update counts
 * down, loads the object, turns its velocity by the generator's rotation and puts it into the
 * current scene.
 */
#include "gameObjects/Generator.h"

#include <cmath>

#include "engine/Lib.h"
#include "engine/MScene.h"
#include "engine/MSprite.h"
#include "engine/MStage.h"
#include "gameObjects/Battlefield.h"

VELLORUM_REFLECT(gameObjects::Generator, "gameObjects.Generator", engine::MDisplayObject,
                 V_FIELD(delay) V_FIELD(count) V_FIELD(libReference) V_FIELD(xSpeed) V_FIELD(randomXSpeed)
                     V_FIELD(ySpeed) V_FIELD(randomYSpeed) V_FIELD(area) V_FIELD(enabled) V_METHOD(enable)
                         V_METHOD(disable))

namespace gameObjects {

void Generator::newPreConstruction() {
    MDisplayObject::newPreConstruction();
    delay = 0;
    count = -1;
    libReference.clear();
    xSpeed = randomXSpeed = ySpeed = randomYSpeed = 0;
    area = {};
    enabled = true;
    counter = 0;
}

void Generator::constructor() {
    counter = delay;
}

void Generator::update() {
    // A count of 0 means used up; the default -1 moves away from 0 and so sets no limit. While
    // disabled the countdown stands still and later resumes where it was.
    if (!enabled || count == 0) return;
    // With delay 3 the first object comes on the third update; delays 0 and 1 both emit on each
    // update.
    if (--counter > 0) return;
    counter = delay;
    --count;
    engine::MDisplayObject* o = engine::Lib::loadObject(libReference);
    double vx = xSpeed + Battlefield::random() * randomXSpeed;
    double vy = ySpeed + Battlefield::random() * randomYSpeed;
    if (r_Global != 0) {
        const double c = std::cos(r_Global), s = std::sin(r_Global);
        // rx holds the new vx back because the next line still needs the old one.
        const double rx = vx * c + vy * s;
        vy = vy * c - vx * s;
        vx = rx;
    }
    if (auto* sp = dynamic_cast<engine::MSprite*>(o)) {
        sp->xSpeed = vx;
        sp->ySpeed = vy;
    }
    o->x = x_Global + area.x + Battlefield::random() * area.width;
    o->y = y_Global + area.y + Battlefield::random() * area.height;
    if (engine::MScene* scene = engine::MStage::currentScene) scene->addChild(o);
    // Globals are recomputed at once, so the new object doesn't spend its first step with outdated
    // ones; a container needs this for its children too.
    if (engine::MDisplayObjectContainer* c = o->asContainer())
        c->recalcGlobalsRecursive();
    else
        o->recalcGlobals();
}

} // namespace gameObjects
