// The aliens in a whole level, played through the in-process harness: a wave's announcement,
// its hold on the camera and the enemy cap, and the base's heart with its one pointer, its
// waking and its death that completes the level at once.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "Galaxy.h"
#include "Unit.h"
#include "Wave.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/AchievementButton.h"
#include "gameObjects/AlienBase.h"
#include "gameObjects/AlienLevel.h"
#include "gameObjects/Effects.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "support/LevelLaunch.h"

using engine::MStage;
using gameObjects::AlienHeart;
using gameObjects::AlienLevel;
using gameObjects::HeartState;
using gameObjects::scenes::GameplayScene;

namespace {

class LevelFight : public testdata::LevelLaunch {
  protected:
    // Every object below `root` for which f holds.
    static int count(engine::MDisplayObject* root, const std::function<bool(engine::MDisplayObject*)>& f) {
        int n = f(root) ? 1 : 0;
        if (engine::MDisplayObjectContainer* c = root->asContainer())
            for (engine::MDisplayObject* k : c->childrens)
                n += count(k, f);
        return n;
    }
};

} // namespace

TEST_F(LevelFight, AWaveIsAnnouncedHoldsTheCameraAndNeverBringsMoreThanTheCap) {
    launch(120, 0);
    ASSERT_FALSE(Wave::waves.empty());
    const int planned = Wave::waves.front().small + Wave::waves.front().middle + Wave::waves.front().big;
    ASSERT_GT(planned, 130) << "a wave bigger than the cap";
    // The view reaches the first wave.
    Wave::spawnProcess(Wave::waves.front().pos);
    EXPECT_EQ(count(MStage::currentScene,
                    [](engine::MDisplayObject* o) {
                        auto* t = dynamic_cast<engine::FlyText*>(o);
                        return t && t->getText() == "WAVE 1";
                    }),
              1);
    size_t most = 0;
    for (int f = 0; f < 120; ++f) {
        h->step();
        most = std::max(most, Unit::enemies.size());
        EXPECT_GT(GameplayScene::lockScreenCounter, 0) << "frame " << f;
    }
    EXPECT_EQ(most, 130u);
}

TEST_F(LevelFight, WavesAreAnnouncedAndHoldTheCameraWhereTheInspectorPutsThem) {
    std::ifstream in(std::string(VELLORUM_SOURCE_ASSETS) + "/tests/generation/golden/level_0_0.json");
    const nlohmann::json announced = nlohmann::json::parse(in)["waves"]["announced"];
    launch(0, 0, true, "0,1,4,2#5,1,3,3#5,1,5,3#5,1,4,4#10,1,3,2#10,1,5,2#20,1,4,3");
    size_t seen = 0;
    for (int f = 0; f < 6000 && seen < announced.size(); ++f) {
        const int before = Wave::announceNumber;
        h->step();
        if (Wave::announceNumber == before) continue;
        // The progress of the view this frame, as the scene measures it.
        const double progress = Galaxy::mapGenerator.getCurrentPos(-GameplayScene::mainLayer->x + 375,
                                                                   -GameplayScene::layerY + 400);
        const double pos = announced[seen]["pos"];
        EXPECT_GE(progress, pos - 5) << "wave " << seen + 1;
        EXPECT_LT(progress, pos + 10) << "wave " << seen + 1;
        EXPECT_GT(GameplayScene::lockScreenCounter, 0) << "wave " << seen + 1 << " holds the camera";
        ++seen;
    }
    EXPECT_EQ(seen, announced.size()) << "the pilot met every wave";
}

TEST_F(LevelFight, TheHeartHasOneEnemyPointerWakesNearTheShipAndItsDeathCompletesTheLevelAtOnce) {
    launch(0, 0);
    h->step(3);
    AlienHeart* heart = AlienLevel::heart();
    ASSERT_NE(heart, nullptr);
    int pointers = 0;
    std::string kind;
    for (engine::MDisplayObject* o : MStage::currentScene->childrens)
        if (auto* p = dynamic_cast<gameObjects::TargetPointer*>(o); p && p->target == heart) {
            ++pointers;
            kind = p->name;
        }
    EXPECT_EQ(pointers, 1);
    EXPECT_EQ(kind, "pointer_bad");
    EXPECT_EQ(AlienHeart::started, HeartState::POINTED);

    // The ship arrives under the heart with no wave running.
    engine::MDisplayObjectContainer* ship = GameplayScene::ship;
    ASSERT_NE(ship, nullptr);
    Wave::waves.clear();
    Wave::hasCurrent = false;
    GameplayScene::lockScreenCounter = 0;
    ship->x = heart->x;
    ship->y = heart->y + 250;
    GameplayScene::mainLayer->x = 375 - ship->x;
    GameplayScene::layerY = 300 - ship->y;
    ASSERT_TRUE(h->stepUntil([] { return AlienHeart::started == HeartState::FIGHTING; }, 120));
    EXPECT_FALSE(GameplayScene::levelIsCompleted(0, 0));
    using engine::achievements::AchievementButton;
    AchievementButton* kills = AchievementButton::find(AchievementButton::KILL3BOSS);
    ASSERT_NE(kills, nullptr);
    const int before = kills->currentCounter;
    heart->damageIt(heart->currentHP, 0, 0);
    EXPECT_TRUE(GameplayScene::levelIsCompleted(0, 0)) << "the completion is stored in the same frame";
    EXPECT_EQ(kills->currentCounter, before + 1) << "one step towards three hearts";
    EXPECT_TRUE(AlienHeart::isDie);
    EXPECT_TRUE(GameplayScene::getGameIsEnded());
}
