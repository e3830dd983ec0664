#pragma once
// A ship in play without a whole level: the shipped library, a main layer standing in for the
// gameplay scene's, a Ship with its three layers on it, and the modules of a ship record started
// as friends, linked and counted as the level's first show does it.
#include "engine/MDisplayObjectContainer.h"
#include "engine/system/Reflect.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "support/LibraryData.h"

#include <string>
#include <vector>

namespace testdata {

class ShipInPlayTest : public LibraryTest {
  protected:
    using Module = gameObjects::Module;
    using Ship = gameObjects::Ship;
    using GameplayScene = gameObjects::scenes::GameplayScene;

    engine::MDisplayObjectContainer* layer = nullptr;
    Ship* ship = nullptr;

    void SetUp() override {
        LibraryTest::SetUp();
        using engine::system::ClassTable;
        layer = ClassTable::make<engine::MDisplayObjectContainer>();
        ship = ClassTable::make<Ship>();
        ship->guns = ClassTable::make<engine::MDisplayObjectContainer>();
        ship->links = ClassTable::make<engine::MDisplayObjectContainer>();
        ship->modules = ClassTable::make<engine::MDisplayObjectContainer>();
        for (auto* l : {ship->links, ship->modules, ship->guns})
            ship->addChild(l);
        layer->addChild(ship);
        GameplayScene::mainLayer = layer;
        Module::ship = ship;
        layer->recalcGlobalsRecursive();
    }
    void TearDown() override {
        layer->remove();
        LibraryTest::TearDown();
    }
    // The modules of the record on the ship, started as friends; links and stats rebuilt.
    std::vector<Module*> fly(const std::string& record) {
        std::vector<Module*> list = Ship::modulesOfRecord(record);
        for (Module* m : list) {
            ship->modules->addChild(m);
            m->isOnShipModule = true;
            m->init(false);
        }
        ship->rebuildLinks();
        ship->reclacStats();
        layer->recalcGlobalsRecursive();
        return list;
    }
    // One logic step of the ship's tree, as the scene's step runs it.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            GameplayScene::time += 1;
            layer->updateChildsAndGlobalVars();
        }
    }
};

} // namespace testdata
