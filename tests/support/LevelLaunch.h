#pragma once
// A whole level in the in-process harness: a fresh game started straight in a planet's level
// with the built-in pilot at the controls, as `--start-level X,Y` does it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/MStage.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

namespace testdata {

class LevelLaunch : public ::testing::Test {
  protected:
    // Starts the level and steps until it plays (the transition over); with autoplay the pilot
    // flies the ship of that record (empty: the new-game ship).
    void launch(int X, int Y, bool autoplay = false, const std::string& ship = "") {
        harness::Options o = harness::Harness::testOptions();
        o.startLevel = std::make_pair(X, Y);
        o.autoplay = autoplay;
        o.ship = ship;
        h = std::make_unique<harness::Harness>(o);
        pilot = std::make_unique<harness::Pilot>(*h);
        h->setBeforeFrame([this](long long f) { pilot->beforeFrame(f); });
        ASSERT_TRUE(h->stepUntil([] { return playing() != nullptr && !engine::MStage::currentFader; }, 600))
            << "the level never started";
    }
    static gameObjects::scenes::GameplayScene* playing() {
        return dynamic_cast<gameObjects::scenes::GameplayScene*>(engine::MStage::currentScene);
    }

    std::unique_ptr<harness::Harness> h;
    std::unique_ptr<harness::Pilot> pilot;
};

} // namespace testdata
