// The hangar scene played through the in-process harness: a fresh game's ports and store, drags
// with the pointer and with touches, the trash, the validity rule, stored ships it repairs, the
// launch and the return from a level, and the map opened once after a win.
#include "GameInHangar.h"

#include "Unit.h"
#include "engine/MMovieClip.h"
#include "engine/sound/Sounder.h"
#include "gameObjects/DescriptionFrame.h"
#include "gameObjects/Ship.h"

namespace hangarscenetest {

using HangarScene = GameInHangar;

// A new game has no store file here, so what the hangar shows and what reaches the disk both come
// from the game's own defaults.
TEST_F(HangarScene, AFreshGameShowsTheStartingShipAndStoreAndSavesThem) {
    open();
    int open = 0, locked = 0;
    for (engine::MDisplayObject* o : hangar()->portLayer->childrens)
        (dynamic_cast<Acceptor*>(o) ? open : locked) += 1;
    // Open cells are Acceptor objects and the layer's other children count as locked. Together
    // they fill the grid of 9 columns by 5 rows: 13 + 32 = 45.
    EXPECT_EQ(open, 13);
    EXPECT_EQ(locked, 32);
    ASSERT_NE(on(0, 0), nullptr);
    EXPECT_EQ(on(0, 0)->type, Module::FUEL);
    EXPECT_EQ(on(0, 1)->type, Module::GRABBER);
    EXPECT_EQ(on(0, 2)->type, Module::CABIN);
    // storeTypes sorts by type number, so the order in the store does not matter, but duplicates
    // do: all four plasma guns must be there.
    EXPECT_EQ(storeTypes(), (std::vector<int>{Module::CABIN_1, Module::CABIN_2, Module::CABIN_3,
                                              Module::RIFFLE, Module::GRABBER, Module::PLASMA, Module::PLASMA,
                                              Module::PLASMA, Module::PLASMA}));
    EXPECT_EQ(hangar()->controlCounter->getText(), "3/13");
    // In a ship record the last two numbers are the cell, counted from the top left: column x + 4
    // and row 4 - y. The cabin at (0, 2) is stored as 4,2 and the fuel at (0, 0) as 4,4.
    EXPECT_EQ(Settings::readString("SHIP"), "5,1,4,4#25,1,4,3#0,1,4,2");
    EXPECT_EQ(Settings::readString("UNLOCKEDMODULES"), "1,5,1,10,1,15,1,25");
    // Already on disk: a game killed now starts with the same ship.
    std::ifstream file(dir / (std::string("vellorum") + Settings::GAME_ID + ".json"));
    const nlohmann::json disk = nlohmann::json::parse(file);
    EXPECT_EQ(disk["SHIP"], "5,1,4,4#25,1,4,3#0,1,4,2");
    EXPECT_EQ(disk["UNLOCKEDMODULES"], "1,5,1,10,1,15,1,25");
    EXPECT_EQ(Module::splitRecord(disk["playerStore"].get<std::string>(), '#').size(), 9u);
}

TEST_F(HangarScene, TheOnlyCabinStaysAndASecondOneMayLeave) {
    open();
    Module* cabin = on(0, 2);
    // The point lies left of the grid, whose first column is at x = 492 - 200 = 292, so the drop
    // means taking the module off the ship.
    drag(cabin, 125, 200);
    EXPECT_EQ(on(0, 2), cabin) << "the only cabin cannot leave the ship";
    // Sound 20 follows a refused action, here and in the refused launch further down; 19 follows
    // the accepted drop below.
    EXPECT_EQ(engine::sound::Sounder::lastSnd, 20);
    Module* second = inStore(Module::CABIN_1);
    drag(second, portX(1), portY(2));
    EXPECT_EQ(on(1, 2), second);
    EXPECT_EQ(engine::sound::Sounder::lastSnd, 19);
    drag(cabin, 125, 200);
    EXPECT_EQ(on(0, 2), nullptr);
    EXPECT_EQ(cabin->acceptor, hangar()->defaultAcceptor);
    // One cabin came aboard and the other left, so the count is back at three modules on 13 ports.
    EXPECT_EQ(hangar()->controlCounter->getText(), "3/13");
}

TEST_F(HangarScene, DropsOnOccupiedPortsSwap) {
    open();
    // The pointer is taken before the drag and compared after it: a move must keep the same Module
    // object, not make a new one of that type.
    Module* grabber2 = inStore(Module::GRABBER);
    drag(grabber2, portX(1), portY(1));
    ASSERT_EQ(on(1, 1), grabber2);
    // A store module onto a port: the port's module goes to the store.
    Module* rifle = inStore(Module::RIFFLE);
    drag(rifle, portX(1), portY(1));
    EXPECT_EQ(on(1, 1), rifle);
    EXPECT_EQ(grabber2->acceptor, hangar()->defaultAcceptor);
    // A port module onto another occupied port: the two change places.
    Module* fuel = on(0, 0);
    drag(fuel, portX(1), portY(1));
    EXPECT_EQ(on(1, 1), fuel);
    EXPECT_EQ(on(0, 0), rifle);
    EXPECT_EQ(Settings::readString("SHIP"), "5,1,4,4#25,1,4,3#0,1,4,2") << "saved only when the hangar hides";
}

// Each drop on the trash ends in one of three ways: refused because the ship needs the module,
// sold for crystals, or sent back to the store unsold.
TEST_F(HangarScene, TheTrashSellsButNeverTheShipsOnlyTankNorAPremiumModule) {
    open();
    const double tx = hangar()->trash->x_Global, ty = hangar()->trash->y_Global;
    Module* fuel = on(0, 0);
    drag(fuel, tx, ty);
    EXPECT_EQ(on(0, 0), fuel) << "the ship would lack fuel";
    Module* rifle = inStore(Module::RIFFLE);
    const int refund = Acceptor::refund(*rifle);
    // Half the price, rounded up: a price of 5 gives 2 + 1 = 3, a price of 4 gives 2.
    EXPECT_EQ(refund, rifle->price / 2 + (rifle->price % 2 ? 1 : 0));
    drag(rifle, tx, ty);
    EXPECT_EQ(inStore(Module::RIFFLE), nullptr);
    // The balance equals the refund exactly because a fresh game starts with no crystals. The
    // counter on screen has to follow in the same frames.
    EXPECT_EQ(Hangar::getCrystals(), refund);
    EXPECT_EQ(crystalsShown(), refund);
    Module* plasma = inStore(Module::PLASMA);
    drag(plasma, tx, ty);
    EXPECT_EQ(plasma->acceptor, hangar()->defaultAcceptor) << "premium modules are never sold";
    EXPECT_EQ(Hangar::getCrystals(), refund);
}

TEST_F(HangarScene, ATouchDragsAsThePointerDoes) {
    open();
    Module* rifle = inStore(Module::RIFFLE);
    const double fx = rifle->x_Global, fy = rifle->y_Global;
    // The same touch id runs through begin, move and end, so the game can follow them as one
    // finger. The frames between let each event be handled before the next.
    h->touchBegin(1, fx, fy);
    h->step(2);
    h->touchMove(1, portX(1), portY(0));
    h->step(3);
    h->touchEnd(1, portX(1), portY(0));
    h->step(20);
    EXPECT_EQ(on(1, 0), rifle);
}

TEST_F(HangarScene, AnOpenedCellKeepsTheShipInPlace) {
    open();
    Module* rifle = inStore(Module::RIFFLE);
    // The rifle is put on board after the store was read, and the ship is not saved yet. It can
    // stay on its port through the rebuild below only if the live modules are kept.
    drag(rifle, portX(-1), portY(2));
    ASSERT_EQ(on(-1, 2), rifle);
    h->call("gameObjects.scenes.Hangar" + SEP + "increasePort");
    h->step(2);
    int open = 0;
    for (engine::MDisplayObject* o : hangar()->portLayer->childrens)
        if (dynamic_cast<Acceptor*>(o)) ++open;
    EXPECT_EQ(open, 14);
    // port finds a cell by its exact screen position: x -2 and row 2 give 492 - 100 = 392 and 398
    // - 100 = 298.
    ASSERT_NE(port(-2, 2), nullptr) << "cell 14 opens at x -2, row 2";
    EXPECT_EQ(hangar()->newestPort, port(-2, 2));
    EXPECT_EQ(on(-1, 2), rifle);
    EXPECT_EQ(on(0, 2)->type, Module::CABIN);
    EXPECT_EQ(hangar()->controlCounter->getText(), "4/14");
}

TEST_F(HangarScene, ABoxLeftUnopenedWaitsForThePlayerAfterAShopVisit) {
    struct Case {
        int entry;
        const char* button; // the box button's own button
    };
    const Case cases[] = {{Hangar::PILOT_BOX, "pilotDialog"}, {2, "box"}};
    // Each case writes its store before open, because the game reads it at the start, and drops
    // the harness at the end so that the next case boots a game of its own.
    for (const auto& c : cases) {
        storeHolds({{"SHIP", "5,1,4,4#25,1,4,3#0,1,4,2"},
                    {"playerStore", "10,1"},
                    {"CONTAINERS", {c.entry}},
                    {"currentLevelX", 0}});
        open();
        // The box has to be on screen before the shop opens, otherwise the visit would not
        // interrupt anything.
        ASSERT_TRUE(h->stepUntil([] { return Hangar::boxAdded; }, 200)) << c.button;
        MStage::showItSceneNow("shop");
        ASSERT_TRUE(h->stepUntil([] { return sceneIs("shop") && !MStage::currentFader; }, 300));
        MStage::closeCurrentScene();
        // The type of the scene is not enough here, since a Hangar can also be the shop; isShop
        // tells the two apart.
        ASSERT_TRUE(
            h->stepUntil([] { return hangar() && !hangar()->isShop() && !MStage::currentFader; }, 300));
        h->step(10);
        EXPECT_EQ(Hangar::boxes(), std::vector<int>{c.entry}) << c.button << ": nothing granted unseen";
        // An opened pilot's box would have made this 14, and a module box would have added to the
        // single rifle in the store.
        EXPECT_EQ(Hangar::portSize, 13) << c.button;
        EXPECT_EQ(storeTypes(), std::vector<int>{Module::RIFFLE}) << c.button;
        EXPECT_TRUE(Hangar::boxAdded) << c.button;
        EXPECT_NE(hangar()->getChildrenByNameRecursive(c.button), nullptr)
            << c.button << ": still on the screen";
        h.reset();
    }
}

TEST_F(HangarScene, TheDescriptionShowsAtMostFiveLinesAndZoomsInOnlyFromHidden) {
    open();
    gameObjects::DescriptionFrame* frame = hangar()->descFrame;
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* text;
        std::vector<std::string> shown; // the five line fields, "" for a hidden one
    };
    // Six lines lose the sixth, two lines leave three fields hidden, and an empty text hides all
    // five.
    const Case cases[] = {{"1\n2\n3\n4\n5\n6", {"1", "2", "3", "4", "5"}},
                          {"a\nb", {"a", "b", "", "", ""}},
                          {"", {"", "", "", "", ""}}};
    for (const auto& c : cases) {
        frame->show("T", c.text);
        std::vector<std::string> shown;
        for (engine::MTextField* f : {frame->txt1, frame->txt2, frame->txt3, frame->txt4, frame->txt5})
            shown.push_back(f->visible ? f->getText() : "");
        EXPECT_EQ(shown, c.shown) << c.text;
    }
    EXPECT_EQ(frame->title->getText(), "T");
    // Hidden, then shown: it zooms in from 1.2; shown again while shown: no second zoom.
    h->step(30);
    // The frames before this let the first zoom finish, so hiding starts from a fully shown frame.
    EXPECT_EQ(frame->alpha, 1);
    frame->hide();
    h->step(15);
    EXPECT_FALSE(frame->visible);
    frame->show("T", "x");
    // Phase 0 is the start of the zoom. After one frame the scale must still be near 1.2, which
    // shows that it really began there.
    EXPECT_EQ(frame->phase, 0);
    h->step(1);
    EXPECT_GT(frame->scale, 1.1);
    h->step(30);
    frame->show("U", "y");
    // Phase stays 1 when the frame is already visible, so the new text appears at full size at
    // once.
    EXPECT_EQ(frame->phase, 1);
    h->step(1);
    EXPECT_EQ(frame->scale, 1);
    EXPECT_EQ(frame->alpha, 1);
}

TEST_F(HangarScene, AStoredShipWithCellsItCannotUseSendsThoseModulesToTheStore) {
    // Two modules on one cell, one off the grid and one on a locked cell.
    storeHolds({{"SHIP", "5,1,4,4#25,1,4,3#0,1,4,2#10,1,4,2#15,1,12,1#20,1,0,0"},
                {"playerStore", ""},
                {"currentLevelX", 0}});
    open();
    EXPECT_EQ(on(0, 2)->type, Module::CABIN);
    // The cabin comes first in the record and keeps cell 4,2, so the rifle on the same cell goes
    // to the store. The laser's column 12 means x = 8, beyond the last column 4, and the shield's
    // 0,0 is the locked top left corner.
    EXPECT_EQ(storeTypes(), (std::vector<int>{Module::RIFFLE, Module::LASER, Module::SHIELD}));
    EXPECT_EQ(hangar()->getShipModules().size(), 3u);
}

// The store does hold a cabin, so this also shows that owning one is not enough: it has to be on a
// port.
TEST_F(HangarScene, ALaunchRefusesAShipWithoutACabin) {
    storeHolds({{"SHIP", "5,1,4,4#25,1,4,3"}, {"playerStore", "0,1"}, {"currentLevelX", 0}});
    open();
    h->call("this" + SEP + "go");
    h->step(5);
    EXPECT_FALSE(Hangar::DISABLE_DRAGGING);
    EXPECT_FALSE(hangar()->shipContainer->isPlaying);
    EXPECT_EQ(engine::sound::Sounder::lastSnd, 20);
    // The try is counted when a launch starts, so a refused one leaves the counter at 0.
    EXPECT_EQ(GameplayScene::triesCounter, 0);
}

TEST_F(HangarScene, TheLaunchIgnoresBackAndTheShipComesHomeOntoItsPorts) {
    open();
    Module* rifle = inStore(Module::RIFFLE);
    drag(rifle, portX(1), portY(0));
    h->call("this" + SEP + "go");
    h->step(3);
    EXPECT_TRUE(Hangar::DISABLE_DRAGGING) << engine::sound::Sounder::lastSnd;
    EXPECT_EQ(GameplayScene::triesCounter, 1);
    // The launch saves the ship. The rifle at x 1, row 0 is appended as 5,4, by 1 + 4 and 4 - 0.
    EXPECT_EQ(Settings::readString("SHIP"), "5,1,4,4#25,1,4,3#0,1,4,2#10,1,5,4");
    // Key 27 is the back key, pressed while the launch runs; it must neither stop the launch nor
    // leave a dialog in its way.
    h->key(27);
    h->step(2);
    h->keyUp(27);
    ASSERT_TRUE(
        h->stepUntil([] { return dynamic_cast<GameplayScene*>(MStage::currentScene) != nullptr; }, 400))
        << "the launch ends in the level, whatever the back key says: " << MStage::currentScene->nameInLib
        << (MStage::modalDialog ? " dialog " + MStage::modalDialog->name : "") << " stack "
        << MStage::showStack.size();
    h->step(30);
    // The grabber carries a box and a red crystal home.
    ASSERT_FALSE(Unit::friends.empty());
    auto* carrier = dynamic_cast<Module*>(Unit::friends.front());
    ASSERT_NE(carrier, nullptr);
    carrier->loadedItems = {"res_cont", "res_R"};
    // Read before going home, because the delivery on the way back changes it.
    const int red = GameplayScene::crystalsR;
    GameplayScene::goHome();
    ASSERT_TRUE(h->stepUntil([] { return hangar() && !MStage::currentFader; }, 600));
    // The hangar is current before its ship has faded in; these frames let the show wave end, so
    // that dragging is enabled and the alphas are final.
    h->step(80);
    EXPECT_FALSE(Hangar::DISABLE_DRAGGING);
    EXPECT_EQ(on(1, 0), rifle);
    EXPECT_EQ(on(0, 2)->type, Module::CABIN);
    EXPECT_EQ(hangar()->getShipModules().size(), 4u);
    for (Module* m : hangar()->getShipModules())
        EXPECT_GT(m->alpha, 0.99) << "faded in by the show wave";
    EXPECT_EQ(GameplayScene::crystalsR, red + 1) << "delivered";
    EXPECT_EQ(Hangar::boxes(), (std::vector<int>{1})) << "a box of the level just played";
}

TEST_F(HangarScene, ALaunchPressedDuringTheShowWaveHappensWhenTheWaveEnds) {
    open();
    h->call("this" + SEP + "go");
    ASSERT_TRUE(
        h->stepUntil([] { return dynamic_cast<GameplayScene*>(MStage::currentScene) != nullptr; }, 400));
    h->step(30);
    GameplayScene::goHome();
    // Unlike the other returns, this one does not wait for the fader: the wave must still be
    // running when the launch is pressed.
    ASSERT_TRUE(h->stepUntil([] { return hangar() != nullptr; }, 600));
    ASSERT_TRUE(Hangar::showInProcess) << "the ship fades in";
    h->call("this" + SEP + "go");
    h->step(2);
    EXPECT_FALSE(Hangar::DISABLE_DRAGGING) << "not yet";
    // The press is remembered in this flag instead of being dropped, and the launch starts without
    // a second press.
    EXPECT_TRUE(Hangar::launchAfterShowEnd);
    ASSERT_TRUE(h->stepUntil([] { return Hangar::DISABLE_DRAGGING; }, 600)) << "as soon as the wave ends";
    EXPECT_FALSE(Hangar::showInProcess);
}

TEST_F(HangarScene, AfterAWinTheMapOpensOnceAndClosingItStaysInTheHangar) {
    // The key of a won level begins with its number in hexadecimal: 5 here, and 7f for level 127
    // in the next test.
    storeHolds(
        {{"SHIP", "5,1,4,4#25,1,4,3#0,1,4,2"}, {"playerStore", ""}, {"currentLevelX", 5}, {"5|0c", true}});
    open();
    // open already closes a map shown by the menu's continue, so the arrival from a level has to
    // be played to test the map that opens by itself.
    comeBackFromALevel();
    ASSERT_TRUE(h->stepUntil([] { return sceneIs("mapScene") && !MStage::currentFader; }, 300))
        << "back from a won level, the map opens";
    MStage::closeCurrentScene();
    ASSERT_TRUE(h->stepUntil([] { return hangar() && !MStage::currentFader; }, 300));
    // Long enough for a second opening to show itself: if the map came back, it would be the
    // current scene by now.
    h->step(120);
    EXPECT_TRUE(sceneIs("hangar")) << "closing the map comes back to stay";
}

TEST_F(HangarScene, AfterTheLastPlanetTheWinScreenOpens) {
    storeHolds(
        {{"SHIP", "5,1,4,4#25,1,4,3#0,1,4,2"}, {"playerStore", ""}, {"currentLevelX", 127}, {"7f|0c", true}});
    open();
    comeBackFromALevel();
    // Level 127 is the last one, so the same arrival leads to the win screen in place of the map.
    ASSERT_TRUE(h->stepUntil([] { return sceneIs("winroom") && !MStage::currentFader; }, 300));
    MStage::closeCurrentScene();
    ASSERT_TRUE(h->stepUntil([] { return hangar() && !MStage::currentFader; }, 300));
    h->step(120);
    EXPECT_TRUE(sceneIs("hangar"));
}

} // namespace hangarscenetest
