// The level: its save format, its flow played through the in-process harness with the pilot
// (launch, camera, back key and the closing splash, revisits, winning), and its effects.
#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "AlienSettings.h"
#include "Galaxy.h"
#include "Unit.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MFillSprite.h"
#include "engine/MStage.h"
#include "engine/MTileGrid.h"
#include "engine/system/Settings.h"
#include "gameObjects/AlienBase.h"
#include "gameObjects/Background.h"
#include "gameObjects/Effects.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/SupportShip.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"
#include "harness/Script.h"
#include "platform/Png.h"
#include "support/Files.h"
#include "support/LossShots.h"

namespace leveltest {

using engine::MStage;
using engine::system::Settings;
using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::SavedResource;

TEST(LevelSave, PrefixIsLowercaseHexWithSignedRows) {
    struct Case {
        int X, Y;
        const char* prefix;
    };
    const Case cases[] = {{0, 0, "0|0"}, {10, -1, "a|-1"}, {127, 2, "7f|2"}, {31, -2, "1f|-2"}};
    for (const Case& c : cases)
        EXPECT_EQ(GameplayScene::settingsPrefix(c.X, c.Y), c.prefix);
}

TEST(LevelSave, ResourceListRoundsHalvesAwayFromZeroAndNeverKeepsFuelCans) {
    EXPECT_EQ(GameplayScene::formatResourceList({}), "empty");
    EXPECT_EQ(GameplayScene::formatResourceList({{450.2, 1224.6, ""}, {512, 988, "res_aust"}}),
              "450,1225#512,988,res_aust");
    EXPECT_EQ(GameplayScene::formatResourceList({{-2.5, 0.5, ""}, {10, 10, "res_f"}}), "-3,1");
    EXPECT_EQ(GameplayScene::formatResourceList({{10, 10, "res_f"}}), "empty");
}

TEST(LevelSave, ReadingAListAcceptsOnlyResourceEntries) {
    std::vector<std::string> skipped;
    const std::vector<SavedResource> r = GameplayScene::parseResourceList(
        "450,1225#512,988,res_aust#7,8,mainMenu#x,3#5#9,9,res_f#1,2,res_G,extra#,", &skipped);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].x, 450);
    EXPECT_EQ(r[0].y, 1225);
    EXPECT_EQ(r[0].name, "");
    EXPECT_EQ(r[1].name, "res_aust");
    EXPECT_EQ(r[2].x, 0) << "a field that is not a number reads as 0";
    EXPECT_EQ(r[2].y, 3);
    EXPECT_EQ(r[3].name, "res_G");
    EXPECT_EQ(r[4].x, 0);
    EXPECT_EQ(skipped, (std::vector<std::string>{"7,8,mainMenu", "5", "9,9,res_f"}));
    EXPECT_TRUE(GameplayScene::parseResourceList("empty").empty());
}

// A level started by the pilot in the in-process harness.
class Level : public ::testing::Test {
  protected:
    void launch(int X, int Y, const std::string& dataDir = "", bool autoplay = false,
                const std::string& ship = "") {
        harness::Options o = harness::Harness::testOptions();
        o.startLevel = std::make_pair(X, Y);
        o.dataDir = dataDir;
        o.autoplay = autoplay;
        o.ship = ship;
        h = std::make_unique<harness::Harness>(o);
        pilot = std::make_unique<harness::Pilot>(*h);
        h->setBeforeFrame([this](long long f) { pilot->beforeFrame(f); });
        ASSERT_TRUE(h->stepUntil([] { return playing() != nullptr && !MStage::currentFader; }, 600))
            << "the level never started";
    }
    static GameplayScene* playing() { return dynamic_cast<GameplayScene*>(MStage::currentScene); }
    std::string sceneName() const { return MStage::currentScene ? MStage::currentScene->nameInLib : ""; }

    std::unique_ptr<harness::Harness> h;
    std::unique_ptr<harness::Pilot> pilot;
};

// The pilot plays with the keys: the ship climbs the shaft under the camera and the level ends
// one way or another (the new-game ship has no gun: it runs dry and goes home).
TEST_F(Level, ThePilotFliesUpTheShaftUntilTheLevelEnds) {
    launch(0, 0, "", true);
    const double start = GameplayScene::ship->y;
    const double fuel = GameplayScene::ship->currentFuel;
    h->step(300);
    EXPECT_LT(GameplayScene::ship->y, start - 300) << "climbing";
    EXPECT_LT(GameplayScene::ship->currentFuel, fuel) << "the engines burn fuel";
    EXPECT_GT(GameplayScene::layerY, 480 - GameplayScene::boundDown) << "the camera follows up";
    ASSERT_TRUE(h->stepUntil([this] { return !pilot->report()["levels"].empty(); }, 8000));
    EXPECT_EQ(pilot->report()["caughtExceptions"], 0);
}

// An armed ship with fuel to spare (three tanks, two lasers) climbs through the waves, holds
// below the heart in reach of its lasers and wins; the reward is paid without a win panel.
TEST_F(Level, ThePilotWinsTheFirstPlanetWithAnArmedShip) {
    launch(0, 0, "", true, "5,1,4,4#5,1,3,4#5,1,5,4#25,1,4,3#0,1,4,2#15,1,3,3#15,1,5,3");
    const int before = GameplayScene::hangar().crystals();
    ASSERT_TRUE(h->stepUntil([this] { return !pilot->report()["levels"].empty(); }, 9000));
    EXPECT_EQ(pilot->report()["levels"][0]["outcome"], "won");
    EXPECT_TRUE(GameplayScene::levelIsCompleted(0, 0));
    EXPECT_GT(GameplayScene::hangar().crystals(), before + 9) << "the reward crystals";
    EXPECT_EQ(pilot->report()["caughtExceptions"], 0);
}

// Ships whose guns do not reach the heart from straight below at a distance: the pilot closes in
// where they reach (the heart's arms sweep close below it) and wins the first planet.
TEST_F(Level, ThePilotClosesInOnTheHeartWhereTheGunsOfAnyShipShapeReachIt) {
    struct Case {
        const char* what;
        const char* ship;
    };
    const Case cases[] = {
        // Seven wide: the lasers at the wing tips, 150 aside of the middle.
        {"wide", "0,1,4,2#5,1,4,3#5,1,3,3#5,1,5,3#10,1,2,3#10,1,6,3#15,1,1,3#15,1,7,3#25,1,4,4"},
        // Five long with the cabin on top and the guns at the tail.
        {"long", "0,1,4,2#5,1,4,3#5,1,4,4#5,1,4,5#25,1,4,6#10,1,3,6#10,1,5,6#15,1,3,5#15,1,5,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch(0, 0, "", true, c.ship);
        ASSERT_TRUE(h->stepUntil([this] { return !pilot->report()["levels"].empty(); }, 9000));
        EXPECT_EQ(pilot->report()["levels"][0]["outcome"], "won");
        EXPECT_EQ(pilot->report()["caughtExceptions"], 0);
        pilot.reset();
        h.reset();
    }
}

// A ship whose only gun sits at the end of a long tail cannot reach the heart from anywhere
// clear of it: once the heart fights, the pilot gives up soon instead of hovering for minutes.
TEST_F(Level, ThePilotGoesHomeSoonWhenNoGunCanReachTheHeart) {
    launch(0, 0, "", true, "0,5,4,2#5,5,4,3#5,5,4,4#5,5,4,5#5,5,4,6#10,5,4,7");
    long long woke = -1;
    ASSERT_TRUE(h->stepUntil(
        [&] {
            if (woke < 0 && gameObjects::AlienHeart::fighting()) woke = h->frame();
            return !pilot->report()["levels"].empty();
        },
        9000));
    EXPECT_EQ(pilot->report()["levels"][0]["outcome"], "left");
    ASSERT_GE(woke, 0) << "the ship reached the heart";
    EXPECT_LT(h->frame() - woke, 1200) << "gave up within seconds of the fight";
}

// A CALL module's button brings the support ship of its level: it rises beside the ship, shoots
// the enemy on the screen and climbs away once its shots are spent; the button is used up.
TEST_F(Level, ACallModuleBringsASupportShipThatShootsAndLeaves) {
    launch(2, 0, "", false, "5,1,4,4#25,1,4,3#0,1,4,2#57,2,3,3"); // level 2: no kamikaze aliens
    auto* alien =
        dynamic_cast<Unit*>(GameplayScene::spawnAlien("alien_L", AlienSettings::settingsSmall, 375, 120));
    ASSERT_NE(alien, nullptr);
    alien->currentHP = alien->HP = 1000; // lives through the whole visit
    gameObjects::Module* call = nullptr;
    for (gameObjects::Module* m : GameplayScene::ship->modulesInPlay())
        if (m->type == gameObjects::Module::CALL) call = m;
    ASSERT_TRUE(call && call->button);
    h->step(2);
    h->click(call->button->x_Global, call->button->y_Global);
    h->step(1);
    auto supportShip = [this]() -> gameObjects::SupportShip* {
        for (int i = 0;; ++i) {
            engine::MDisplayObject* o = playing()->getChildrenAt(i);
            if (!o) return nullptr;
            if (auto* s = dynamic_cast<gameObjects::SupportShip*>(o)) return s;
        }
    };
    gameObjects::SupportShip* s = supportShip();
    ASSERT_NE(s, nullptr) << "the level-2 CALL brings supportShip_2";
    EXPECT_EQ(s->name, "supportShip_2");
    EXPECT_EQ(call->button, nullptr) << "the button is used up";
    const int shots = s->shots;
    ASSERT_TRUE(h->stepUntil([&] { return alien->currentHP < 1000; }, 300)) << "it shoots the enemy";
    ASSERT_TRUE(h->stepUntil([&] { return supportShip() == nullptr; }, shots * s->reload + 600))
        << "it leaves";
    ASSERT_FALSE(alien->isInFreeList());
    EXPECT_LE(alien->currentHP, 1000 - 4 * 4) << "shots of its level (4 each) kept hitting";
}

// On the GPU: a render context lost in the middle of a level (the painted tiles, sky, ground
// strip, ship and HUD) is rebuilt so that the screen is exactly the screen without the loss (the
// loss costs two display frames without steps).
TEST(LevelOnGpu, ALostContextMidLevelLeavesTheScreenAsItWas) {
    auto shot = [](bool lose) -> platform::PixelImage {
        harness::Options o = harness::Harness::testOptions();
        o.noGpu = false;
        o.startLevel = std::make_pair(2, 0);
        harness::Harness h(o);
        harness::Pilot pilot(h);
        h.setBeforeFrame([&](long long f) { pilot.beforeFrame(f); });
        const std::string file = h.dataDir() + "/shot.png";
        if (lose) h.schedule(harness::parseScript("300 lose-context\n"));
        h.screenshotAt(lose ? 352 : 350, file);
        h.step(355);
        EXPECT_TRUE(h.outputErrors().empty());
        EXPECT_TRUE(dynamic_cast<GameplayScene*>(MStage::currentScene) != nullptr);
        return platform::readPng(file);
    };
    const testgpu::LossShots s = testgpu::shotsWithAndWithoutLoss(shot);
    if (!s.skipped.empty()) GTEST_SKIP() << s.skipped;
    const platform::PixelImage& lost = s.lost;
    ASSERT_EQ(s.plain.width, lost.width);
    ASSERT_EQ(s.plain.height, lost.height);
    EXPECT_EQ(s.differingPixels(), 0);
    EXPECT_NE(lost.at(40, 300), lost.at(375, 200)) << "rock at the left, open shaft in the middle";
}

TEST_F(Level, StartsWithTheGeneratedSizeAndTheShipAtItsStart) {
    launch(2, 0);
    EXPECT_EQ(GameplayScene::W, 18);
    EXPECT_EQ(GameplayScene::H, 56);
    EXPECT_EQ(GameplayScene::shipStartX, 450);
    ASSERT_NE(GameplayScene::mapGrid, nullptr);
    EXPECT_EQ(GameplayScene::mapGrid->W, 18);
    EXPECT_EQ(GameplayScene::mapGrid->H, 56);
    EXPECT_EQ(GameplayScene::mapGrid->getTile(0, 0), Galaxy::tile(0, 0));
    EXPECT_EQ(playing()->music_intro, 58) << "level 2 plays the third intro";
}

TEST_F(Level, CameraNeverScrollsBackDown) {
    launch(3, 0);
    double top = GameplayScene::layerY;
    for (int f = 0; f < 300; ++f) {
        // Push the ship down the cave.
        GameplayScene::ship->ySpeed = 3;
        h->step();
        EXPECT_GE(GameplayScene::layerY, top - 1e-9) << "frame " << f;
        top = std::max(top, GameplayScene::layerY);
    }
}

TEST_F(Level, BackKeyClosesTheLevelAfterTheSplashAndSavesItsList) {
    launch(2, 0);
    const long long pressed = h->frame();
    h->key(27);
    long long closed = -1;
    h->stepUntil(
        [&] {
            if (closed < 0 && MStage::currentFader) closed = h->frame();
            return closed >= 0 && !playing();
        },
        400);
    // The splash made at the key's frame closes the scene on its 111th step.
    EXPECT_EQ(closed - pressed, 111);
    EXPECT_EQ(sceneName(), "mainMenu") << "with no hangar the level returns to the menu";
    const std::string list = Settings::readString("2|0_rs", "");
    ASSERT_FALSE(list.empty());
    std::vector<std::string> skipped;
    GameplayScene::parseResourceList(list, &skipped);
    EXPECT_TRUE(skipped.empty()) << list;
    ASSERT_EQ(pilot->report()["levels"].size(), 1u);
    EXPECT_EQ(pilot->report()["levels"][0]["outcome"], "left");
}

TEST_F(Level, ASecondLaunchGivesTheSameCaveAndSpots) {
    // A folder of this run's own: test programs of other checkouts may run at the same time.
    const testsupport::ScratchDir scratch("level-revisit");
    const std::string dir = scratch.dir().string();
    launch(13, 1, dir);
    EXPECT_EQ(GameplayScene::H, 98);
    const std::vector<uint8_t> rock = GameplayScene::map;
    const std::vector<SavedResource> first = GameplayScene::currentResources();
    GameplayScene::goHome();
    h->stepUntil([] { return !playing(); }, 300);
    h->step(5);
    const std::string saved = Settings::readString("d|1_rs", "");
    ASSERT_FALSE(saved.empty());
    pilot.reset();
    h.reset();

    // The pilot's fresh game would clear the store: launch the level from the menu instead.
    harness::Options o = harness::Harness::testOptions();
    o.dataDir = dir;
    h = std::make_unique<harness::Harness>(o);
    ASSERT_TRUE(h->boot());
    GameplayScene::currentLevelX = 13;
    GameplayScene::currentLevelY = 1;
    MStage::showItSceneNow("gameplay");
    ASSERT_TRUE(h->stepUntil([] { return playing() != nullptr && !MStage::currentFader; }, 300));
    EXPECT_EQ(GameplayScene::H, 98);
    EXPECT_EQ(GameplayScene::map, rock);
    const std::vector<SavedResource> second = GameplayScene::currentResources();
    std::vector<std::string> a, b;
    for (const SavedResource& r : first)
        if (r.name != "res_f") a.push_back(GameplayScene::formatResourceList({r}));
    // An entry saved without a name comes back as a fresh plain resource, now and then a
    // coloured crystal, which is then listed by its name.
    std::set<std::string> unnamedAtFirst; // their saved places
    for (const SavedResource& r : first)
        if (r.name.empty()) unnamedAtFirst.insert(GameplayScene::formatResourceList({r}));
    for (SavedResource r : second) {
        if (r.name == "res_f") continue;
        const bool plain = r.name == "res_R" || r.name == "res_G" || r.name == "res_B";
        if (plain && unnamedAtFirst.count(GameplayScene::formatResourceList({{r.x, r.y, ""}})))
            r.name.clear();
        b.push_back(GameplayScene::formatResourceList({r}));
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(GameplayScene::formatResourceList(second).find("res_f"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST_F(Level, LevelZeroKeepsNoList) {
    launch(0, 0);
    GameplayScene::goHome();
    h->stepUntil([] { return !playing(); }, 300);
    EXPECT_TRUE(Settings::read("0|0_rs").is_null());
}

TEST_F(Level, GoingHomeTwiceRunsOnce) {
    launch(2, 0);
    GameplayScene::goHome();
    GameplayScene::shipLost();
    int splashes = 0;
    for (int i = 0;; ++i) {
        engine::MDisplayObject* o = playing()->getChildrenAt(i);
        if (!o) break;
        splashes += o->name == "splash";
    }
    EXPECT_EQ(splashes, 1);
    h->stepUntil([] { return !playing(); }, 300);
    EXPECT_EQ(pilot->report()["levels"][0]["outcome"], "left");
}

TEST_F(Level, WinningKeepsThePendingRewardUntilTheOkPaysItOnce) {
    launch(4, 0);
    GameplayScene::win();
    EXPECT_TRUE(GameplayScene::levelIsCompleted(4, 0));
    EXPECT_TRUE(Settings::readString("4|0_rs", "").empty()) << "winning clears the list";
    ASSERT_TRUE(GameplayScene::pendingReward().has_value());
    const int reward = GameplayScene::pendingReward()->crystals;
    EXPECT_GE(reward, 12);
    const int before = GameplayScene::hangar().crystals();
    GameplayScene::winOkClick();
    GameplayScene::winOkClick();
    EXPECT_EQ(GameplayScene::hangar().crystals(), before + reward);
    EXPECT_FALSE(GameplayScene::pendingReward().has_value());
    h->stepUntil([] { return !playing(); }, 300);
    EXPECT_TRUE(Settings::read("4|0_rs").is_null()) << "the hide does not write a won level's list again";
    EXPECT_EQ(pilot->report()["levels"][0]["outcome"], "won");
}

// The game quits between the heart's death and the win panel: the completion and its pending
// reward are on the device already, so the next run still owes the reward.
TEST_F(Level, ARewardLeftByAQuitIsStillOwedAfterARestart) {
    const std::string dir = ::testing::TempDir() + "/level_pending_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    launch(4, 0, dir);
    GameplayScene::win();
    const int reward = GameplayScene::pendingReward()->crystals;
    pilot.reset();
    h.reset(); // quit without a flush: the win panel never came

    harness::Options o = harness::Harness::testOptions();
    o.dataDir = dir;
    h = std::make_unique<harness::Harness>(o);
    ASSERT_TRUE(h->boot());
    EXPECT_TRUE(GameplayScene::levelIsCompleted(4, 0));
    ASSERT_TRUE(GameplayScene::pendingReward().has_value());
    EXPECT_EQ(GameplayScene::pendingReward()->crystals, reward);
    EXPECT_EQ(GameplayScene::pendingReward()->X, 4);
    h.reset();
    std::filesystem::remove_all(dir);
}

// The backdrop follows the camera in play: the far stars at half the near stars' share, each
// planet by its scale; in a scene without a camera (the main menu) it keeps still.
TEST_F(Level, TheBackdropFollowsTheCameraByParallaxInPlayOnly) {
    launch(2, 0);
    gameObjects::Background* bg = playing()->bg;
    ASSERT_TRUE(bg && bg->l1 && bg->l2);
    ASSERT_FALSE(bg->planets.empty());
    struct Look {
        double x1, y1, x2, y2, px, py, scale;
    };
    const auto look = [](const gameObjects::Background& b) {
        const engine::MSprite& p = *b.planets.front();
        return Look{b.l1->x_shift, b.l1->y_shift, b.l2->x_shift, b.l2->y_shift, p.x, p.y, p.scale};
    };
    const auto wrapped = [](double d) { return d - std::round(d); }; // shifts wrap at 1
    GameplayScene::xSpeed = 40;
    GameplayScene::ySpeed = 80;
    bg->planets.front()->x = 300; // clear of the screen's edges, where planets wrap
    bg->planets.front()->y = 200;
    Look before = look(*bg);
    bg->update();
    Look after = look(*bg);
    EXPECT_NEAR(wrapped(after.x1 - before.x1), 40 / -8000.0, 1e-12);
    EXPECT_NEAR(wrapped(after.y1 - before.y1), 80 / -8000.0, 1e-12);
    EXPECT_NEAR(wrapped(after.x2 - before.x2), 40 / -4000.0, 1e-12);
    EXPECT_NEAR(wrapped(after.y2 - before.y2), 80 / -4000.0, 1e-12);
    EXPECT_GE(after.x1, 0);
    EXPECT_LT(after.x1, 1);
    EXPECT_NEAR(after.px - before.px, 40 * 0.2 * before.scale, 1e-9);
    EXPECT_NEAR(after.py - before.py, 80 * 0.2 * before.scale, 1e-9);

    MStage::showItSceneNow("mainMenu");
    ASSERT_TRUE(h->stepUntil([this] { return sceneName() == "mainMenu" && !MStage::currentFader; }, 300));
    bg = dynamic_cast<gameObjects::Background*>(MStage::currentScene->getChildrenByName("bg"));
    ASSERT_TRUE(bg && bg->l1 && bg->l2 && !bg->planets.empty());
    GameplayScene::xSpeed = 40;
    GameplayScene::ySpeed = 80;
    bg->planets.front()->x = 300;
    bg->planets.front()->y = 200;
    before = look(*bg);
    bg->update();
    after = look(*bg);
    EXPECT_EQ(after.x1, before.x1);
    EXPECT_EQ(after.y2, before.y2);
    EXPECT_EQ(after.py, before.py);
}

// A level's sky is its own: played right after another planet, a level shows the same space
// colour as when it is the first of the run (the backdrop is seeded once the level's seed is
// known, not with the previous level's).
TEST_F(Level, ALevelAfterAnotherShowsItsOwnSky) {
    // The sky: the space colour, the stars' drift and the planets' sizes.
    const auto sky = [] {
        const gameObjects::Background* bg = playing()->bg;
        std::vector<double> v{gameObjects::Background::spaceR, gameObjects::Background::spaceG,
                              gameObjects::Background::spaceB, bg->l1->x_shift_speed, bg->l1->y_shift_speed};
        for (const engine::MSprite* p : bg->planets)
            v.push_back(p->scale);
        return v;
    };
    launch(2, 0);
    const std::vector<double> own = sky();
    pilot.reset();
    h.reset();

    launch(0, 0);
    ASSERT_NE(sky(), own) << "the two planets' skies differ";
    MStage::showItSceneNow("mainMenu");
    ASSERT_TRUE(h->stepUntil([this] { return sceneName() == "mainMenu" && !MStage::currentFader; }, 300));
    GameplayScene::currentLevelX = 2;
    GameplayScene::currentLevelY = 0;
    MStage::showItSceneNow("gameplay");
    ASSERT_TRUE(h->stepUntil([] { return playing() && !MStage::currentFader; }, 600));
    ASSERT_EQ(GameplayScene::SEED, Galaxy::xyToSeed(2, 0));
    EXPECT_EQ(sky(), own);
}

TEST_F(Level, APointerGoesWithItsTarget) {
    launch(2, 0);
    engine::MDisplayObject* target = engine::Lib::loadObject("engine.MSprite");
    GameplayScene::mainLayer->addChild(target);
    target->y = -100000; // far above the screen
    GameplayScene::pointToThisTarget(target);
    auto count = [target] {
        int n = 0;
        for (int i = 0;; ++i) {
            engine::MDisplayObject* o = playing()->getChildrenAt(i);
            if (!o) return n;
            auto* p = dynamic_cast<gameObjects::TargetPointer*>(o);
            n += p && p->target == target; // the level's own crew have pointers too
        }
    };
    h->step(2);
    EXPECT_EQ(count(), 1);
    target->remove();
    // Recycled into a new object at once: the pointer must not follow it.
    engine::MDisplayObject* other = engine::Lib::loadObject("engine.MSprite");
    GameplayScene::mainLayer->addChild(other);
    other->y = -100000;
    h->step(2);
    EXPECT_EQ(count(), 0);
}

} // namespace leveltest
