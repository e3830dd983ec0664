/*
 * Sets up a fight outside any level and lends this scene to the combat code. Each show points the
 * shared statics (main layer, ship, drag and lock flags) at this scene, and the first show also
 * builds the fight: the ship gets its modules, then the layout's dummies and resources move to the
 * main layer. built_ guards that step, so a later show of the same object carries on with what is
 * already there. Hiding withdraws the shared pointers, and the step update only advances the
 * common time counter.
 */
#include "gameObjects/scenes/Arena.h"

#include <vector>

#include "Unit.h"
#include "engine/system/Log.h"
#include "gameObjects/Background.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Module.h"
#include "gameObjects/Resource.h"
#include "gameObjects/Ship.h"
#include "gameObjects/TargetDummy.h"
#include "gameObjects/scenes/GameplayScene.h"

VELLORUM_REFLECT(gameObjects::scenes::Arena, "gameObjects.scenes.Arena", engine::MScene,
                 V_SLOT(bg) V_SLOT(layer) V_READONLY(dummies) V_READONLY(resources) V_READONLY(ship))

namespace gameObjects::scenes {

void Arena::newPreConstruction() {
    MScene::newPreConstruction();
    bg = nullptr;
    layer = dummies = resources = nullptr;
    ship = nullptr;
    built_ = false;
}

void Arena::onShow() {
    // The lookup waits for the first show and is skipped once ship is set; a layer without a
    // "ship" child is searched again at the next show.
    if (layer && !ship) { // the layer's own named children
        ship = dynamic_cast<Ship*>(layer->getChildrenByName("ship"));
        dummies = dynamic_cast<engine::MDisplayObjectContainer*>(layer->getChildrenByName("dummies"));
        resources = dynamic_cast<engine::MDisplayObjectContainer*>(layer->getChildrenByName("resources"));
    }
    Battlefield::setMainLayer(layer);
    Module::dragTime = false;
    Gun::lockAll = false;
    if (!built_) {
        built_ = true;
        if (bg) bg->seedLayout(SKY_SEED);
        build();
    }
    GameplayScene::ship = ship;
    Module::ship = ship;
}

void Arena::build() {
    GameplayScene::st.gameIsEnded = false;
    GameplayScene::time = 0;
    Unit::clear();
    Resource::clear();
    if (ship && ship->modules) {
        for (Module* m : Ship::modulesOfRecord(SHIP_RECORD)) {
            ship->modules->addChild(m);
            m->isOnShipModule = true;
        }
        // Links are rebuilt only after the whole record has been attached, and the modules are
        // initialised before the sort and the stats that follow.
        ship->rebuildLinks();
        for (Module* m : ship->modulesInPlay())
            m->init(false);
        Ship::sortModulesByGunLen(ship->modules->childrens);
        ship->reclacStats();
        ship->normalize();
    }
    // The dummies and resources of the layout are placed in the data; they move to the main
    // layer and join the fight here.
    if (dummies) {
        // The loop runs over a copy because addChild takes each dummy out of this container, which
        // would change the list being walked.
        std::vector<engine::MDisplayObject*> list(dummies->childrens);
        for (engine::MDisplayObject* o : list) {
            auto* d = dynamic_cast<TargetDummy*>(o);
            if (!d) continue;
            layer->addChild(d);
            d->init(true);
        }
    }
    if (resources) {
        std::vector<engine::MDisplayObject*> list(resources->childrens);
        for (engine::MDisplayObject* o : list) {
            auto* r = dynamic_cast<Resource*>(o);
            if (!r) continue;
            layer->addChild(r);
            r->addtolist();
        }
    }
    if (layer) layer->recalcGlobalsRecursive();
}

void Arena::onHide() {
    // Each pointer is cleared only if it still refers to this arena, so a scene that has already
    // put its own there keeps it.
    if (Battlefield::mainLayer() == layer) Battlefield::setMainLayer(nullptr);
    if (Module::ship == ship) Module::ship = nullptr;
    if (GameplayScene::ship == ship) GameplayScene::ship = nullptr;
}

void Arena::update() {
    GameplayScene::time += 1;
}

} // namespace gameObjects::scenes
