// The whole campaign played by the pilot from an empty store: menu, hangar, level, reward,
// hangar, map and the next level, three planets won in a row; and a second game on the same
// store goes on with the fourth.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/MStage.h"
#include "engine/system/Settings.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/Hangar.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

namespace campaigntest {

using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::Hangar;
using json = nlohmann::json;

class Campaign : public ::testing::Test {
  protected:
    void play(const std::string& dir) {
        harness::Options o = harness::Harness::testOptions();
        o.autoplay = true;
        o.dataDir = dir;
        h = std::make_unique<harness::Harness>(o);
        pilot = std::make_unique<harness::Pilot>(*h);
        h->setBeforeFrame([this](long long f) { pilot->beforeFrame(f); });
    }
    int wins() const {
        const json report = pilot->report();
        int n = 0;
        for (const json& l : report["levels"])
            n += l["outcome"] == "won";
        return n;
    }
    // Closes the game as a player leaves it: the stores are written.
    void close() {
        h->deactivate();
        h->step();
        h->setBeforeFrame(nullptr);
        pilot.reset();
        h.reset();
    }
    std::unique_ptr<harness::Harness> h;
    std::unique_ptr<harness::Pilot> pilot;
};

// The first position of a scene in the report's list of scenes shown, from a position on.
size_t shownAt(const json& scenes, const std::string& name, size_t from = 0) {
    for (size_t i = from; i < scenes.size(); ++i)
        if (scenes[i] == name) return i;
    return scenes.size();
}

TEST_F(Campaign, ThePilotWinsTheFirstThreePlanetsAndTheNextGameGoesOnWithTheFourth) {
    const std::string dir = ::testing::TempDir() + "/campaign_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    play(dir);
    ASSERT_TRUE(h->stepUntil([this] { return wins() >= 3; }, 14000)) << pilot->report().dump();
    const json first = pilot->report();
    const std::vector<std::pair<int, int>> planets = {{0, 0}, {1, 1}, {2, -1}};
    ASSERT_GE(first["levels"].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first["levels"][i]["X"], planets[i].first);
        EXPECT_EQ(first["levels"][i]["Y"], planets[i].second);
        EXPECT_EQ(first["levels"][i]["outcome"], "won") << "three in a row";
    }
    // Menu, hangar, level; back in the hangar the map opens at once, closes back to the hangar,
    // and the hangar launches the next level.
    const json& scenes = first["scenes"];
    const size_t menu = shownAt(scenes, "mainMenu"), hangar = shownAt(scenes, "hangar", menu);
    const size_t level = shownAt(scenes, "gameplay", hangar), map = shownAt(scenes, "mapScene", level);
    const size_t back = shownAt(scenes, "hangar", map), next = shownAt(scenes, "gameplay", back);
    EXPECT_LT(next, scenes.size()) << scenes.dump();
    EXPECT_EQ(map, level + 1) << "the hangar shown after the level opens the map at once";
    EXPECT_EQ(first["caughtExceptions"], 0);
    // Every reward was taken: nothing is owed, three modules more than a new game's.
    EXPECT_FALSE(GameplayScene::pendingReward());
    EXPECT_GT(Hangar::getUnlockedModules().size(), Hangar::newGameUnlocks().size());
    h->stepUntil([] { return !dynamic_cast<GameplayScene*>(engine::MStage::currentScene); }, 600);
    close();

    play(dir);
    ASSERT_TRUE(h->stepUntil(
        [] { return dynamic_cast<GameplayScene*>(engine::MStage::currentScene) != nullptr; }, 3000));
    EXPECT_EQ(GameplayScene::currentLevelX, 3) << "the fourth planet";
    EXPECT_EQ(GameplayScene::currentLevelY, -2);
    EXPECT_TRUE(GameplayScene::levelIsCompleted(2, -1));
    close();
    std::filesystem::remove_all(dir);
}

} // namespace campaigntest
