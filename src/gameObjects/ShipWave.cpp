/*
 * A ring that grows 5 units a step around the module it hangs on and acts on the ship's modules as
 * it passes over them. constructor collects the modules to touch, update widens the ring and hands
 * newly covered ones to reach, and end makes the closing call and removes the wave. Hiders and
 * showers also fade the ship's pictures out or in. Modules come from HangarHooks for a shower and
 * from Module::ship otherwise.
 */
#include "gameObjects/ShipWave.h"

#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MMovieClip.h"
#include "engine/MStage.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Arith.h"
#include "engine/system/Call.h"
#include "engine/system/Log.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/HangarHooks.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>

VELLORUM_REFLECT(gameObjects::ShipWave, "gameObjects.ShipWave", engine::MDisplayObjectContainer,
                 V_FIELD(effectName) V_FIELD(isHider) V_FIELD(isShower) V_FIELD(delay) V_FIELD(callForModule)
                     V_FIELD(callOnEnd) V_FIELD(sound) V_FIELD(phase) V_METHOD(spawnWave)
                         V_METHOD(healModule))

namespace gameObjects {

using engine::MDisplayObject;

namespace {

double distance(const MDisplayObject* a, const MDisplayObject* b) {
    return std::hypot(a->x_Global - b->x_Global, a->y_Global - b->y_Global);
}

Ship* hangarShip() {
    return HangarHooks::ship();
}

bool gameplayIsCurrent() {
    auto* g = scenes::GameplayScene::currentScene;
    return g && engine::MStage::currentScene == g;
}

} // namespace

void ShipWave::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    effectName.clear();
    isHider = isShower = false;
    delay = 0;
    callForModule.clear();
    callOnEnd.clear();
    sound = 0;
    phase = 0;
    pending.clear();
}

ShipWave* ShipWave::spawnWave(const std::string& name) {
    Module* from = nullptr;
    // A click decides first: the module whose button was pressed, else the cabin of Module::ship.
    // Without a click the cabin comes from the ship in play or the hangar's.
    if (engine::MButton* b = engine::MButton::clickedButton) {
        from = dynamic_cast<Module*>(b->parent);
        if (from)
            Module::buttonPressed();
        else if (Module::ship)
            from = Module::ship->cabin;
    } else if (gameplayIsCurrent()) {
        from = Module::ship ? Module::ship->cabin : nullptr;
    } else if (Ship* s = hangarShip()) {
        from = s->cabin;
    }
    if (!from) {
        engine::system::log("ShipWave: no module to grow " + name + " from");
        return nullptr;
    }
    auto* wave = dynamic_cast<ShipWave*>(engine::Lib::loadObject(name));
    if (!wave) return nullptr;
    from->addChild(wave);
    wave->x = wave->y = 0;
    return wave;
}

void ShipWave::healModule(Module* m) {
    if (!m) return;
    // With HP 20, 5 rises to 15, while 12 stops at 20 instead of 22.
    m->currentHP = std::min(m->HP, arith::toInt(m->currentHP + m->HP / 2.0));
    m->refreshBar();
}

void ShipWave::constructor() {
    phase = 0;
    pending.clear();
    // isShower must be set by now, because it chooses the list.
    if (isShower) {
        pending = HangarHooks::shipModules();
    } else if (Module::ship) {
        pending = Module::ship->modulesInPlay();
    }
    std::erase_if(pending, [](const Module* m) { return m->HP <= 0; });
}

void ShipWave::reach(Module* m) {
    if (m->currentHP <= 0) return;
    if (!effectName.empty()) {
        engine::MDisplayObjectContainer* hangar = HangarHooks::scene();
        engine::MDisplayObjectContainer* layer =
            hangar ? hangar : (Module::ship ? Module::ship->guns : nullptr);
        if (layer) try {
                MDisplayObject* e = engine::Lib::loadObject(effectName);
                // In play the module's own coordinates fit, since `guns` and `modules` share one
                // offset; the hangar scene takes global ones.
                e->x = hangar ? m->x_Global : m->x;
                e->y = hangar ? m->y_Global : m->y;
                e->r = std::floor(Battlefield::random() * 4) * (3.141592653589793 / 2);
                layer->addChild(e);
            } catch (const engine::LibError& e) {
                engine::system::log(std::string("ShipWave: ") + e.what());
            }
    }
    if (callForModule.empty()) return;
    const engine::system::Value target = engine::system::getObjectByName(callForModule, this);
    if (!target.isMethod()) {
        engine::system::log("Call error: " + callForModule + "; not a method");
        return;
    }
    // A failing call is logged here, so the other modules reached in this step still get theirs.
    try {
        target.invoke(engine::system::Value(m));
    } catch (const std::exception& e) {
        engine::system::log("Call error: " + callForModule + "; " + e.what());
    }
}

void ShipWave::end() {
    // The call goes first, while the wave is still attached.
    if (!callOnEnd.empty()) engine::system::call(callOnEnd, this);
    remove();
}

void ShipWave::update() {
    if (delay > 0) {
        delay -= 1;
        return;
    }
    // phase is 0 on the first step after the delay and 5 on the next, so the sound plays once.
    if (sound != 0 && phase < 2) engine::sound::Sounder::snd(sound);
    phase += 5;
    MDisplayObject* holder = parent ? static_cast<MDisplayObject*>(parent) : this;
    std::vector<Module*> reached;
    // Covered modules leave pending, so each is reached once; one 100 units away is covered on
    // step 20. reach runs after the walk because the method it calls by name could change the
    // list.
    std::erase_if(pending, [&](Module* m) {
        if (distance(m, holder) > phase) return false;
        reached.push_back(m);
        return true;
    });
    for (Module* m : reached)
        reach(m);
    auto fade = [&](MDisplayObject* o, double step) {
        if (dynamic_cast<engine::MMovieClip*>(o) || distance(o, this) > phase) return;
        o->alpha = std::clamp(o->alpha + step, 0.0, 1.0);
    };
    if (isHider) {
        if (Ship* s = Module::ship)
            for (engine::MDisplayObjectContainer* layer : {s->modules, s->links, s->guns})
                if (layer)
                    for (MDisplayObject* o : layer->childrens)
                        fade(o, -0.05);
        // A hider returns without calling end, so it goes on until something else removes it and
        // callOnEnd is not run.
        return;
    }
    if (isShower) {
        // The list is fetched anew because pending has already dropped the reached modules, while
        // a fade from 0 takes 10 steps.
        for (Module* m : HangarHooks::shipModules())
            fade(m, 0.1);
        if (Ship* s = hangarShip(); s && s->links)
            for (MDisplayObject* o : s->links->childrens)
                fade(o, 0.1);
        // phase moves in fives, so this first holds at 605, on step 121.
        if (phase > 600) end();
        return;
    }
    if (pending.empty()) end();
}

} // namespace gameObjects
