// The win panel: its offers against the inspector's rule for many planets and unlocked lists,
// taking a reward (unlock, crystals once, one flight home, the level-20 achievement), nothing
// left to offer, and a reward left on the panel offered again on the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "AwardRecord.h"
#include "engine/MButton.h"
#include "engine/MStage.h"
#include "engine/achievements/AchievementButton.h"
#include "engine/system/Settings.h"
#include "gameObjects/LevelCongrats.h"
#include "gameObjects/Module.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/Hangar.h"
#include "gameObjects/scenes/MapScene.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

namespace rewardtest {

using engine::MDisplayObject;
using engine::MDisplayObjectContainer;
using engine::MStage;
using gameObjects::LevelCongrats;
using gameObjects::Module;
using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::Hangar;
using gameObjects::scenes::MapScene;

// A failed cast and a missing child both give null, and a null container is passed through, so
// lookups can be chained and one assertion at the end covers every step.
MDisplayObjectContainer* part(MDisplayObjectContainer* c, const std::string& name) {
    return c ? dynamic_cast<MDisplayObjectContainer*>(c->getChildrenByName(name)) : nullptr;
}
// The module's picture is read at child index 1 of the box, so the box's child order matters here.
// Null means the box is missing or its second child is not a module.
Module* shown(LevelCongrats* p, const std::string& box) {
    MDisplayObjectContainer* b = part(p->c, box);
    return b ? dynamic_cast<Module*>(b->getChildrenAt(1)) : nullptr;
}

class Reward : public ::testing::Test {
  protected:
    // A directory passed in is where the stores live, so booting twice with the same one plays a
    // second run on the first run's data. The fatal assertion ends only this helper, which is why
    // it returns void.
    void boot(const std::string& dir = "") {
        harness::Options o = harness::Harness::testOptions();
        o.dataDir = dir;
        h = std::make_unique<harness::Harness>(o);
        ASSERT_TRUE(h->boot());
    }
    // The panel a won (X, Y) shows, over the current scene.
    LevelCongrats* panelFor(int X, int Y) {
        // The level is made current and completed before showOwed runs, because the panel is built
        // from the reward that completing records.
        GameplayScene::currentLevelX = X;
        GameplayScene::currentLevelY = Y;
        GameplayScene::completeLevel(X, Y);
        LevelCongrats* p = LevelCongrats::showOwed(*MStage::currentScene, nullptr);
        h->step(2);
        return p;
    }
    // The click goes through the harness at the button's global position, so it takes the path of
    // a player's press and does not call the handler directly.
    void click(MDisplayObject* b) {
        ASSERT_NE(b, nullptr);
        h->click(b->x_Global, b->y_Global);
        h->step(2);
    }
    std::unique_ptr<harness::Harness> h;
};

TEST_F(Reward, TheOffersShownAreTheInspectorsForManyPlanetsAndUnlockedLists) {
    boot();
    const std::vector<std::pair<int, int>> planets = {{0, 0},  {1, 1},   {7, 0},  {9, -1}, {11, 1}, {20, 0},
                                                      {40, 2}, {41, -2}, {64, 1}, {99, 0}, {127, 0}};
    // The game is booted once, so the unlocks add up: round 0 has the fresh list, round 1 adds
    // LASER 4, and round 2 has ROCKET 1 and SHIELD 9 on top of it.
    for (int round = 0; round < 3; ++round) {
        if (round == 1) Hangar::unlockModule(Module::LASER, 4);
        // The comma keeps both unlocks under the one condition; a semicolon there would unlock
        // SHIELD in every round.
        if (round == 2) Hangar::unlockModule(Module::ROCKET, 1), Hangar::unlockModule(Module::SHIELD, 9);
        for (auto [X, Y] : planets) {
            SCOPED_TRACE(std::to_string(X) + "," + std::to_string(Y) + " round " + std::to_string(round));
            // Worked out from the unlocked list as it stands before the panel is made. No reward
            // is taken in the loop, so the list stays the same for all planets of a round.
            const AwardRecord::Offers expected = AwardRecord::offersFor(X, Y, Hangar::getUnlockedModules());
            LevelCongrats* p = panelFor(X, Y);
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(expected.first && expected.second) << "every kind is far below its cap here";
            // Offer 1 belongs to the boxes "ma1" and "mb1", offer 2 to "ma2" and "mb2". The first
            // box of a pair shows the offered level and the second the level below it: an offer of
            // level 5 is compared with level 4.
            for (auto [n, offer] : {std::pair{1, *expected.first}, std::pair{2, *expected.second}}) {
                const std::string k = std::to_string(n);
                Module* m = shown(p, "ma" + k);
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(m->type, offer.type);
                EXPECT_EQ(m->level, offer.level);
                Module* lower = shown(p, "mb" + k);
                if (offer.level > 1) {
                    ASSERT_NE(lower, nullptr);
                    EXPECT_EQ(lower->level, offer.level - 1);
                } else {
                    EXPECT_EQ(lower, nullptr) << "a first level has no comparison";
                    // The comparison box itself must still be there, only without this child.
                    EXPECT_EQ(part(p->c, "mb" + k)->getChildrenByName("b"), nullptr);
                }
            }
            EXPECT_NE(expected.first->type, expected.second->type);
            p->remove();
            // Without this the reward of this planet would still be owed when the next planet is
            // completed.
            GameplayScene::clearPendingReward();
        }
    }
}

TEST_F(Reward, WithEveryKindAtItsCapOnlyTheOkRemains) {
    boot();
    for (const AwardRecord& r : AwardRecord::records())
        Hangar::unlockModule(r.type, r.maxLevel);
    LevelCongrats* p = panelFor(50, 0);
    ASSERT_NE(p, nullptr);
    // Three children are what a panel without offers consists of; the level-twenty test below
    // counts seven with one offer.
    ASSERT_EQ(p->c->childrens.size(), 3u);
    EXPECT_EQ(p->c->childrens.back()->name, "okBtn");
    EXPECT_TRUE(p->c->childrens.back()->visible);
    const int before = Hangar::getCrystals();
    // Read before the click, since taking the reward clears the pending record.
    const int owed = GameplayScene::pendingReward()->crystals;
    // The second click finds the button still among the children, and it must not pay again.
    click(p->c->getChildrenByName("okBtn"));
    click(p->c->getChildrenByName("okBtn"));
    EXPECT_EQ(Hangar::getCrystals(), before + owed);
}

class RewardInLevel : public Reward {
  protected:
    // Starts straight in a level instead of calling boot(). The pilot acts before each frame until
    // the level is shown with no transition running, at most 600 frames, and is then unhooked so
    // that it gives no input during the test itself.
    void launch(int X, int Y) {
        harness::Options o = harness::Harness::testOptions();
        o.startLevel = std::make_pair(X, Y);
        h = std::make_unique<harness::Harness>(o);
        pilot = std::make_unique<harness::Pilot>(*h);
        h->setBeforeFrame([this](long long f) { pilot->beforeFrame(f); });
        ASSERT_TRUE(h->stepUntil([] { return playing() && !MStage::currentFader; }, 600));
        h->setBeforeFrame(nullptr);
    }
    static GameplayScene* playing() { return dynamic_cast<GameplayScene*>(MStage::currentScene); }
    // Each flight home puts one child named "splash" into the level, so the count tells a repeated
    // flight. Outside a level it is 0.
    int splashes() const {
        int n = 0;
        if (GameplayScene* g = playing())
            for (MDisplayObject* c : g->childrens)
                n += c->name == "splash";
        return n;
    }
    // As a member of the derived fixture it is destroyed before the harness it was built on, which
    // belongs to the base.
    std::unique_ptr<harness::Pilot> pilot;
};

TEST_F(RewardInLevel, TakingARewardUnlocksItAndPaysOnceWithOneFlightHome) {
    launch(20, 0);
    // LASER waits at 19: at level 20 it is one of the offers often enough; find a planet
    // where it is the first.
    Hangar::unlockModule(Module::LASER, 19);
    GameplayScene::win();
    const int owed = GameplayScene::pendingReward()->crystals;
    // Taken after the win and before the panel, so the difference checked below is only what
    // taking the reward pays.
    const int before = Hangar::getCrystals();
    GameplayScene::showWinPanel();
    h->step(3);
    auto* p = dynamic_cast<LevelCongrats*>(playing()->getChildrenByName("win_panel"));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->offers.first);
    // Copied, because the panel may be gone by the time the unlock is checked. The two buttons are
    // looked up before the first click for the same reason.
    const AwardRecord::Offer chosen = *p->offers.first;
    MDisplayObject* take1 = p->c->getChildrenByName("1");
    MDisplayObject* take2 = p->c->getChildrenByName("2");
    click(take1);
    // Every button again: nothing more is paid, unlocked or flown.
    if (take2 && !take2->isInFreeList()) h->click(take2->x_Global, take2->y_Global);
    h->step(2);
    GameplayScene::winOkClick();
    h->step(2);
    EXPECT_EQ(Hangar::getCrystals(), before + owed);
    EXPECT_FALSE(GameplayScene::pendingReward());
    EXPECT_TRUE(Hangar::alreadyUnlocked(chosen.type, chosen.level));
    EXPECT_EQ(splashes(), 1);
    // Written as an equality so that it holds whichever kind is offered first: a chosen level 20
    // must give the achievement, any other level must not.
    EXPECT_EQ(engine::achievements::AchievementButton::isGived("UPGRADE20"), chosen.level == 20);
    h->stepUntil([this] { return !playing(); }, 400);
}

TEST_F(RewardInLevel, ALevelTwentyRewardGivesItsAchievement) {
    launch(20, 0);
    // Every kind but RIFFLE at its cap, RIFFLE at 19: the only offer is RIFFLE 20.
    for (const AwardRecord& r : AwardRecord::records())
        Hangar::unlockModule(r.type, r.type == Module::RIFFLE ? 19 : r.maxLevel);
    GameplayScene::win();
    GameplayScene::showWinPanel();
    h->step(3);
    auto* p = dynamic_cast<LevelCongrats*>(playing()->getChildrenByName("win_panel"));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->offers.first);
    // The two offers are of different kinds, so a single kind below its cap leaves the second one
    // empty.
    EXPECT_FALSE(p->offers.second) << "only one kind is left";
    EXPECT_EQ(p->c->childrens.size(), 7u);
    EXPECT_EQ(p->offers.first->level, 20);
    // The unlocks made directly through Hangar have not given it, so the click that follows is
    // what does.
    EXPECT_FALSE(engine::achievements::AchievementButton::isGived("UPGRADE20"));
    click(p->c->getChildrenByName("1"));
    EXPECT_TRUE(engine::achievements::AchievementButton::isGived("UPGRADE20"));
    EXPECT_TRUE(Hangar::alreadyUnlocked(Module::RIFFLE, 20));
}

TEST_F(Reward, ARewardLeftOnThePanelIsOfferedAgainOnTheMap) {
    // The process id keeps test runs going on side by side out of each other's directory, and
    // leftovers under the same name are removed first.
    const std::string dir = ::testing::TempDir() + "/reward_owed_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    boot(dir);
    GameplayScene::completeLevel(0, 0); // won, and the game closed on the panel
    const int owed = GameplayScene::pendingReward()->crystals;
    h->deactivate(); // the player leaves the game: the stores are written
    h->step();
    // Assigning a new harness would build it while the old one still exists, so the old one is
    // ended first.
    h.reset();

    boot(dir);
    ASSERT_TRUE(GameplayScene::pendingReward()) << "the store keeps what is owed";
    // The map is entered without passing through the hangar, so the stored crystals are loaded
    // here before they are counted.
    Hangar::load();
    const int before = Hangar::getCrystals();
    MStage::showItSceneNow("mapScene");
    ASSERT_TRUE(h->stepUntil(
        [] { return dynamic_cast<MapScene*>(MStage::currentScene) && !MStage::currentFader; }, 300));
    auto* m = dynamic_cast<MapScene*>(MStage::currentScene);
    ASSERT_NE(m->rewardPanel, nullptr);
    EXPECT_FALSE(m->okBtn->visible) << "nothing can be chosen before the reward is taken";
    auto* p = dynamic_cast<LevelCongrats*>(m->rewardPanel);
    ASSERT_NE(p, nullptr);
    const AwardRecord::Offer chosen = *p->offers.first;
    click(p->c->getChildrenByName("1"));
    h->step(30);
    EXPECT_EQ(Hangar::getCrystals(), before + owed);
    EXPECT_FALSE(GameplayScene::pendingReward());
    EXPECT_TRUE(Hangar::alreadyUnlocked(chosen.type, chosen.level));
    EXPECT_EQ(m->rewardPanel, nullptr);
    EXPECT_TRUE(m->okBtn->visible) << "the map is free again";
    // The harness ends before its data directory is removed, so it cannot write into it
    // afterwards.
    h.reset();
    std::filesystem::remove_all(dir);
}

} // namespace rewardtest
