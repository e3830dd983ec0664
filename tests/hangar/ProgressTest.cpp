// The hangar's progress without a scene: crystals, the unlocked list, boxes, port cells,
// engineers, the progress keys and a new game.
#include <gtest/gtest.h>

#include "Player.h"
#include "engine/system/State.h"
#include "gameObjects/Module.h"
#include "gameObjects/Resource.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/Hangar.h"
#include "support/TempStore.h"

#include <string>
#include <vector>

namespace hangartest {

using engine::system::Settings;
using gameObjects::Module;
using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::Hangar;

// Hangar and GameplayScene keep their values in static members that outlast a test, so each test
// starts from a reset registry, a restarted store and a fresh load, and leaves a reset behind.
class Progress : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::system::StateRegistry::resetAll(); // a fresh run closes the stores too
        store.restart();
        Player::initModilesTable();
        // The lambda holds this fixture's address, so it may be called only while the test object
        // lives. It records award names in call order, duplicates included.
        Hangar::st.achievement = [this](const std::string& key) { awarded.push_back(key); };
        Hangar::load();
    }
    void TearDown() override { engine::system::StateRegistry::resetAll(); }
    static std::string unlocked() { return Settings::readString(Hangar::UNLOCKED_KEY, ""); }

    testsupport::TempStore store;
    std::vector<std::string> awarded;
};

TEST_F(Progress, AFreshStoreHoldsTheStartingValues) {
    EXPECT_EQ(Hangar::getCrystals(), 0);
    EXPECT_EQ(GameplayScene::crystalsR, 1);
    EXPECT_EQ(GameplayScene::crystalsG, 1);
    EXPECT_EQ(GameplayScene::crystalsB, 1);
    EXPECT_EQ(Hangar::portSize, 13);
    EXPECT_EQ(Hangar::enginersCount, 3);
    EXPECT_EQ(GameplayScene::completedLevelX, -1);
    EXPECT_TRUE(Hangar::getUnlockedModules().empty());
    EXPECT_TRUE(Hangar::boxes().empty());
}

TEST_F(Progress, CrystalsAreNeverHeldOrStoredInPlain) {
    // Zero is in the list because the default read below is also 0: for a plain 0 the check passes
    // only if save wrote the key with a different number.
    for (int plain : {0, 1, 23, 100000, -5}) {
        Hangar::setCrystals(plain);
        EXPECT_NE(Hangar::st.crystalsScrambled, plain) << plain;
        Hangar::save();
        EXPECT_NE(Settings::readNumber("crystals", 0), plain) << plain;
        // Overwrites the amount in memory, so the last check can pass only if load brought back
        // the saved one.
        Hangar::setCrystals(777);
        Hangar::load();
        EXPECT_EQ(Hangar::getCrystals(), plain);
    }
}

TEST_F(Progress, TheProgressKeysComeBackAfterARestart) {
    // The values differ from the starting ones, apart from green, which is left alone and must
    // come back as 1. Blue is 0 so that a stored zero is told apart from an absent key, which
    // would give the starting 1.
    GameplayScene::triesCounter = 4;
    GameplayScene::score = 321;
    GameplayScene::crystalsR = 7;
    GameplayScene::crystalsB = 0;
    Hangar::setCrystals(55);
    Hangar::portSize = 20;
    Hangar::enginersCount = 6;
    GameplayScene::currentLevelX = 9;
    GameplayScene::currentLevelY = -1;
    GameplayScene::completedLevelX = 8;
    GameplayScene::completedLevelY = 1;
    GameplayScene::maxCompletedLevelNum = 5;
    Hangar::save();
    // The flush has to come before the reset, as everything after it must be read back from the
    // store and not from memory.
    Settings::flush();
    engine::system::StateRegistry::resetAll();
    store.restart();
    Hangar::load();
    EXPECT_EQ(GameplayScene::triesCounter, 4);
    EXPECT_EQ(GameplayScene::score, 321);
    EXPECT_EQ(GameplayScene::crystalsR, 7);
    EXPECT_EQ(GameplayScene::crystalsG, 1);
    EXPECT_EQ(GameplayScene::crystalsB, 0);
    EXPECT_EQ(Hangar::getCrystals(), 55);
    EXPECT_EQ(Hangar::portSize, 20);
    EXPECT_EQ(Hangar::enginersCount, 6);
    EXPECT_EQ(GameplayScene::currentLevelX, 9);
    EXPECT_EQ(GameplayScene::currentLevelY, -1);
    EXPECT_EQ(GameplayScene::completedLevelX, 8);
    EXPECT_EQ(GameplayScene::maxCompletedLevelNum, 8) << "raised to the completed level's number";
}

TEST_F(Progress, UnlockingKeepsTheLastTwoLevelsOfAType) {
    struct Step {
        int type, level;
        bool changed;
        const char* text;
    };
    // The text is the stored list, flat pairs of level then type: "3,10,4,10" is type 10 at levels
    // 3 and 4. A third level pushes out the lowest, while a level that is already held or lower
    // than both changes nothing and returns false. Pairs are ordered by level first, so the
    // laser's 1,15 goes in front of 3,10.
    const Step steps[] = {
        {Module::RIFFLE, 1, true, "1,10"},
        {Module::RIFFLE, 2, true, "1,10,2,10"},
        {Module::RIFFLE, 3, true, "2,10,3,10"},
        {Module::RIFFLE, 4, true, "3,10,4,10"},
        {Module::RIFFLE, 3, false, "3,10,4,10"},
        {Module::LASER, 1, true, "1,15,3,10,4,10"},
        {Module::RIFFLE, 1, false, "1,15,3,10,4,10"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Hangar::unlockModule(s.type, s.level), s.changed) << s.text;
        EXPECT_EQ(unlocked(), s.text);
    }
    // Here a pair is type then level, the reverse of the stored order.
    EXPECT_EQ(Hangar::getUnlockedModules(),
              (std::vector<Hangar::Pair>{{Module::RIFFLE, 4}, {Module::RIFFLE, 3}, {Module::LASER, 1}}))
        << "read back from the last pair to the first";
}

TEST_F(Progress, TheUnlockedListStaysSortedAndNeverNamesAPairTwice) {
    for (const Hangar::Pair& p : Hangar::newGameUnlocks())
        Hangar::unlockModule(p.first, p.second);
    // The order is by number and not by text: 5 stands before 10, and below, the shield's 20 goes
    // between 15 and 25.
    EXPECT_EQ(unlocked(), "1,5,1,10,1,15,1,25");
    Hangar::unlockModule(Module::SHIELD, 1);
    EXPECT_EQ(unlocked(), "1,5,1,10,1,15,1,20,1,25");
    // Two old levels of one type both raised to the new one would show it twice in the shop.
    Settings::write(Hangar::UNLOCKED_KEY, "1,10,2,10");
    // With levels 1 and 2 held, a jump to 5 leaves neither of them, whereas the step from 2 to 3
    // in the test above kept level 2.
    EXPECT_TRUE(Hangar::unlockModule(Module::RIFFLE, 5));
    EXPECT_EQ(unlocked(), "5,10");
    // The level is 3, the unreadable type counts as 0, and the last 2 has no partner and gives no
    // pair.
    EXPECT_EQ(Hangar::parseUnlocked("3,x,2"), (std::vector<Hangar::Pair>{{0, 3}}))
        << "fields read as the game reads";
}

TEST_F(Progress, BoxesQueueInOrderWithTheLevelsTheyHold) {
    struct Case {
        int levelX, expected;
    };
    // The box level rises by one every three levels, a whole division plus one: 2 / 3 + 1 = 1, 7 /
    // 3 + 1 = 3 and 127 / 3 + 1 = 43.
    for (const Case c : {Case{0, 1}, Case{2, 1}, Case{3, 2}, Case{7, 3}, Case{127, 43}}) {
        GameplayScene::currentLevelX = c.levelX;
        EXPECT_EQ(Hangar::addContainer(), c.expected) << "level " << c.levelX;
    }
    GameplayScene::currentLevelX = 7;
    std::vector<std::string> load = {"res_aust", "res_cont", "res_enginer", "res_C"};
    gameObjects::Resource::applyCollectedResourcesToBase(load);
    // The first five entries come from the loop above. The load then adds -20 for res_aust, 3 for
    // the container at level 7 and -30 for res_enginer, in the order of the load, while res_C
    // queues no box.
    EXPECT_EQ(Hangar::boxes(), (std::vector<int>{1, 1, 2, 3, 43, -20, 3, -30}));
    EXPECT_EQ(awarded, (std::vector<std::string>{"SAVE20", "SAVE20"}));
    // A negative entry selects its own button, and a positive one is a container's level and gets
    // the common button.
    EXPECT_EQ(Hangar::boxButtonName(-20), "aust_btn");
    EXPECT_EQ(Hangar::boxButtonName(-30), "enginer_btn");
    EXPECT_EQ(Hangar::boxButtonName(3), "contBtn");
    Hangar::writeBoxes({});
    EXPECT_TRUE(Settings::read(Hangar::BOXES_KEY).is_null()) << "an empty list is stored as no value";
    Settings::write(Hangar::BOXES_KEY, Settings::Value::parse(R"([2,"x",-20])"));
    EXPECT_EQ(Hangar::boxes(), (std::vector<int>{2, -20})) << "an entry that is not a number is skipped";
}

TEST_F(Progress, ThePortGrowsCellByCellToFortyFive) {
    EXPECT_EQ(Hangar::openCells(13).size(), 13u);
    Hangar::portSize = 13;
    EXPECT_TRUE(Hangar::increasePort());
    // openCells lists cells in the order they open, so the last one is the cell just gained.
    const Hangar::Cell newest = Hangar::openCells(Hangar::portSize).back();
    EXPECT_EQ(newest.number, 14);
    EXPECT_EQ(newest.x, -2);
    EXPECT_EQ(newest.y, 2);
    Hangar::portSize = 44;
    EXPECT_TRUE(Hangar::increasePort());
    EXPECT_FALSE(Hangar::increasePort());
    EXPECT_EQ(Hangar::portSize, 45);
    // A single award for the whole test: growing to 14 gave none, and the refused call at 45 did
    // not repeat it.
    EXPECT_EQ(awarded, (std::vector<std::string>{"BUILD45"}));
    // No save is called in this test, so increasePort itself must have written the size.
    EXPECT_EQ(Settings::readNumber("portSize", 0), 45) << "saved";
}

TEST_F(Progress, TheStartingCellsAreTheMiddleOfTheBottomRows) {
    std::vector<std::pair<int, int>> open;
    for (const Hangar::Cell& c : Hangar::openCells(13))
        open.emplace_back(c.x, c.y);
    // Both lists are sorted because only the set of cells matters here, not the order in which
    // they open.
    std::sort(open.begin(), open.end());
    std::vector<std::pair<int, int>> expected;
    // Five columns in two rows make 10 cells, and the three middle cells of row 2 bring them to
    // 13.
    for (int x = -2; x <= 2; ++x)
        for (int y = 0; y <= 1; ++y)
            expected.emplace_back(x, y);
    for (int x = -1; x <= 1; ++x)
        expected.emplace_back(x, 2);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(open, expected);
    // The number is the cell's place in the opening order. The corners of row 4 come last, as 44
    // and 45, and a column outside the port gives 0.
    EXPECT_EQ(Hangar::cellNumber(-4, 4), 44);
    EXPECT_EQ(Hangar::cellNumber(4, 4), 45);
    EXPECT_EQ(Hangar::cellNumber(5, 0), 0);
}

TEST_F(Progress, EngineersStopAtForty) {
    Hangar::enginersCount = 39;
    // The first call goes from 39 to 40 and the second leaves the count there.
    Hangar::addEnginer();
    Hangar::addEnginer();
    EXPECT_EQ(Hangar::enginersCount, 40);
}

TEST_F(Progress, AGrantedBoxIsOffTheListInTheSameWrite) {
    Hangar::writeBoxes({-20, -30, 2});
    // Puts the full list of three on disk first, so a shorter list after the restart can only come
    // from the grant.
    Settings::flush();
    // The pilot's dialog grants the larger pad: the box goes with it, already on disk.
    Hangar::boxAdded = true;
    // The flag and the shown box must both be set before the grant, since increasePort uses them
    // to take the box off the list. Nothing saves or flushes between the grant and the reset.
    Hangar::st.shownBox = -20;
    Hangar::increasePort();
    engine::system::StateRegistry::resetAll();
    store.restart();
    Hangar::load();
    EXPECT_EQ(Hangar::portSize, 14);
    EXPECT_EQ(Hangar::boxes(), (std::vector<int>{-30, 2}));
    // Its end does not take another box off the list.
    Hangar::boxAdded = true;
    Hangar::st.shownBox = -30;
    Hangar::addEnginer();
    // The engineer's grant has already removed -30. A second removal here would lose the 2 as
    // well, so the end of the animation must only clear the flag.
    Hangar::boxAnimEnded();
    EXPECT_EQ(Hangar::enginersCount, 4);
    EXPECT_EQ(Hangar::boxes(), (std::vector<int>{2}));
    EXPECT_FALSE(Hangar::boxAdded);
}

TEST_F(Progress, ANewGameKeepsThePlayersOptions) {
    Settings::write("MUSVOL", 0.25);
    Settings::write("langOver", "ru");
    Settings::write("SHIP", "0,1,4,2");
    Hangar::setCrystals(40);
    Hangar::portSize = 30;
    // The reset sorts the keys: music volume and language stay, the ship record goes, and crystals
    // and port size return to their starting values.
    GameplayScene::reset();
    EXPECT_EQ(Settings::readNumber("MUSVOL", 1), 0.25);
    EXPECT_EQ(Settings::readString("langOver", ""), "ru");
    EXPECT_TRUE(Settings::read("SHIP").is_null());
    EXPECT_EQ(Hangar::getCrystals(), 0);
    EXPECT_EQ(Hangar::portSize, 13);
    // The fallback is false, so the reset itself must have written these marks for types 25 and 10
    // at level 1.
    EXPECT_TRUE(Settings::readBool("b25-1", false));
    EXPECT_TRUE(Settings::readBool("b10-1", false));
}

TEST_F(Progress, TheNewGameShipIsACabinOnAGrabberOnATank) {
    // Parts are separated by # and run from the bottom of the stack up: the last field falls from
    // 4 through 3 to 2.
    EXPECT_EQ(Hangar::newGameShipRecord(), "5,1,4,4#25,1,4,3#0,1,4,2");
}

} // namespace hangartest
