// The pilot in the hangar: from the menu of a fresh game it goes into the hangar, drags the
// store's weapons and cabins onto free ports with the pointer, and launches.
#include <gtest/gtest.h>

#include "engine/MStage.h"
#include "engine/system/Settings.h"
#include "gameObjects/Module.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

#include <memory>

namespace hangarpilottest {

using engine::MStage;
using gameObjects::Module;
using gameObjects::scenes::GameplayScene;

TEST(HangarPilot, EquipsTheNewGamesShipAndLaunchesIt) {
    harness::Options o = harness::Harness::testOptions();
    o.autoplay = true;
    harness::Harness h(o);
    harness::Pilot pilot(h);
    h.setBeforeFrame([&](long long f) { pilot.beforeFrame(f); });
    ASSERT_TRUE(
        h.stepUntil([] { return dynamic_cast<GameplayScene*>(MStage::currentScene) != nullptr; }, 3000))
        << "the pilot never launched";
    // The stored ship: the new game's three modules and all nine of the store on the ports.
    const std::string ship = engine::system::Settings::readString("SHIP");
    const std::vector<std::string> modules = Module::splitRecord(ship, '#');
    EXPECT_EQ(modules.size(), 12u) << ship;
    EXPECT_NE(ship.find("36,10,"), std::string::npos) << "the strongest plasma gun is on board: " << ship;
    EXPECT_EQ(GameplayScene::triesCounter, 1);
}

} // namespace hangarpilottest
