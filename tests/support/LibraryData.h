#pragma once
// The shipped data files read into the text table, the registries and the object library, as
// the engine does at start-up (without pictures), for tests of
// game objects built from the library. The suite reads them once; each test starts with the
// ship's class-wide state, the unit lists and the scene hooks at their defaults.
#include <gtest/gtest.h>

#include "Player.h"
#include "Unit.h"
#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "engine/reest/Reests.h"
#include "engine/system/MLocale.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/HangarHooks.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"

namespace testdata {

inline void readShippedLibrary() {
    engine::system::MLocale::reset();
    engine::Lib::reset();
    engine::reest::Reests::reset();
    engine::Lib::readDataTexts(engine::DataFiles::startUp(VELLORUM_SOURCE_ASSETS, false));
}

class LibraryTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { readShippedLibrary(); }
    static void TearDownTestSuite() {
        engine::system::MLocale::reset();
        engine::Lib::reset();
        engine::reest::Reests::reset();
    }
    void SetUp() override {
        Player::initModilesTable();
        gameObjects::Module::reset();
        gameObjects::Ship::resetState();
        gameObjects::HangarHooks::reset();
        gameObjects::Battlefield::reset();
        gameObjects::scenes::GameplayScene::resetState();
        Unit::reset();
    }
    void TearDown() override {
        gameObjects::Module::reset();
        gameObjects::HangarHooks::reset();
        gameObjects::Battlefield::reset();
        gameObjects::scenes::GameplayScene::resetState();
        Unit::reset();
    }
};

} // namespace testdata
