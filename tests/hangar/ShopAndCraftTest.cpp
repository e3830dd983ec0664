// The shop and the craft room played through the in-process harness: the shelf's layout, buying
// and its refusal, the "new" marks and the hangar's badge; crafting, its limits and refusals, the
// recipe charged, and the back key while the machine runs. And the colour picker's hues.
#include "GameInHangar.h"

#include "engine/MButton.h"
#include "engine/MMovieClip.h"
#include "engine/MSprite.h"
#include "engine/MTextField.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/sound/Sounder.h"
#include "gameObjects/ColorPicker.h"
#include "gameObjects/ShopItem.h"
#include "gameObjects/scenes/CraftRoom.h"

namespace hangarscenetest {

using gameObjects::ColorPicker;
using gameObjects::ShopItem;
using gameObjects::scenes::CraftRoom;

// A test fills the store with storeHolds, calls open to enter the hangar and only then openShop,
// because the shelf is built from what the store held.
class Shop : public GameInHangar {
  protected:
    void openShop() {
        MStage::showItSceneNow("shop");
        // A fatal assertion leaves only this helper, and the calling test goes on. The wait covers
        // the transition too: the scene name can match while the fader is still running.
        ASSERT_TRUE(h->stepUntil([] { return sceneIs("shop") && !MStage::currentFader; }, 300));
        h->step(20);
    }
    // Gives null when the shelf has no such entry, so callers check the result before using it.
    static ShopItem* entry(int type, int level) {
        for (ShopItem* e : ShopItem::all)
            if (e->module && e->module->type == type && e->module->level == level) return e;
        return nullptr;
    }
    void clickOn(engine::MDisplayObject* o) {
        ASSERT_NE(o, nullptr);
        // Global coordinates are used because the button sits inside nested containers, and its
        // own x and y would miss it.
        h->click(o->x_Global, o->y_Global);
        h->step(10);
    }
    static std::vector<double> titlesY() {
        std::vector<double> out;
        // Looks at direct children only, so text inside the shop entries is not counted as a
        // title.
        for (engine::MDisplayObject* o : Hangar::currentScene->shopLayer->childrens)
            if (dynamic_cast<engine::MTextField*>(o)) out.push_back(o->y);
        return out;
    }
};

TEST_F(Shop, TheShelfLaysOutWeaponsThenServicesFiveToARow) {
    // Twelve weapon pairs and the fuel tank.
    std::string unlocked = "1,5";
    // Four levels of three types make the twelve pairs. They are written straight to the store
    // because unlockModule would keep just the last two levels of each type.
    for (int level = 1; level <= 4; ++level)
        for (int type : {10, 15, 30})
            unlocked += ',' + std::to_string(level) + ',' + std::to_string(type);
    storeHolds({{"SHIP", "5,1,4,4#25,1,4,3#0,1,4,2"}, {"currentLevelX", 0}, {"UNLOCKEDMODULES", unlocked}});
    open();
    openShop();
    // The second title follows from the rows: three weapon rows at 100, 220 and 340 with a step of
    // 120 put it at 460. Entries start 50 below their title, hence 510 for the services.
    EXPECT_EQ(titlesY(), (std::vector<double>{50, 460}));
    std::vector<std::pair<double, double>> weapons, services;
    for (ShopItem* e : ShopItem::all)
        (e->module->isShooter ? weapons : services).emplace_back(e->x, e->y);
    // Sorts by row and then by column, so the indexes below are places on the shelf whatever the
    // order of ShopItem::all.
    std::sort(weapons.begin(), weapons.end(),
              [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    ASSERT_EQ(weapons.size(), 12u);
    EXPECT_EQ(weapons[0], std::make_pair(300.0, 100.0));
    // Columns are 95 apart: the fifth entry is at 300 + 4 * 95 = 680, the sixth starts the next
    // row, and the twelfth is second in the third row at 395.
    EXPECT_EQ(weapons[4], std::make_pair(680.0, 100.0));
    EXPECT_EQ(weapons[5], std::make_pair(300.0, 220.0));
    EXPECT_EQ(weapons[11], std::make_pair(395.0, 340.0));
    EXPECT_EQ(services, (std::vector<std::pair<double, double>>{{300, 510}}));
    // The services row at 510 plus one row step of 120 gives the 630.
    EXPECT_EQ(Hangar::currentScene->shopLayer->fullArea.height, 630 + 67);
}

TEST_F(Shop, BuyingAtExactlyThePriceLeavesNothingAndMarksTheEntrySeen) {
    storeHolds(
        {{"SHIP", "5,1,4,4#25,1,4,3#0,1,4,2"}, {"currentLevelX", 0}, {"UNLOCKEDMODULES", "1,10,2,10"}});
    open();
    // Exactly the price is the edge case: both the badge and the purchase must accept an amount
    // equal to the price, not only a larger one.
    Hangar::setCrystals(ShopItem::priceOf(Module::RIFFLE, 2));
    EXPECT_TRUE(ShopItem::alertNeed(Hangar::getUnlockedModules())) << "an unseen entry is affordable";
    openShop();
    ShopItem* rifle2 = entry(Module::RIFFLE, 2);
    ASSERT_NE(rifle2, nullptr);
    EXPECT_NE(rifle2->marker, nullptr) << "new";
    clickOn(rifle2->buyButton);
    EXPECT_EQ(Hangar::getCrystals(), 0);
    EXPECT_EQ(Settings::readBool("b10-2"), true);
    EXPECT_EQ(Settings::readBool("b10-1"), true) << "a level marks the lower ones too";
    EXPECT_EQ(Settings::readBool("BUYHELPED"), true);
    // The mark goes as soon as the purchase is made, without the shop being reopened.
    EXPECT_EQ(rifle2->marker, nullptr);
    ASSERT_EQ(hangar()->defaultAcceptor->modules.size(), 1u);
    // Not enough for a second one: refused with its notice, nothing deducted.
    clickOn(rifle2->buyButton);
    ASSERT_NE(MStage::modalDialog, nullptr);
    EXPECT_EQ(hangar()->defaultAcceptor->modules.size(), 1u);
    MStage::hideQuestion();
    h->step(20);
    // Back in the hangar, the bought module is in its store.
    MStage::closeCurrentScene();
    // hangar() also returns the shop while that is open, so the wait asks for one that is not a
    // shop.
    ASSERT_TRUE(h->stepUntil([] { return hangar() && !hangar()->isShop() && !MStage::currentFader; }, 300));
    ASSERT_NE(inStore(Module::RIFFLE), nullptr);
    EXPECT_EQ(inStore(Module::RIFFLE)->level, 2);
    // Both unlocked levels are now marked as seen and no crystals are left, so nothing calls for
    // the badge.
    EXPECT_FALSE(hangar()->shopAlert->visible);
}

TEST_F(Shop, TheBadgeAsksOnlyForWhatIsUnseenAndAffordable) {
    storeHolds({{"SHIP", "5,1,4,4#25,1,4,3#0,1,4,2"}, {"currentLevelX", 0}, {"b10-1", true}});
    open();
    Hangar::setCrystals(ShopItem::priceOf(Module::LASER, 1));
    EXPECT_FALSE(ShopItem::alertNeed({{Module::RIFFLE, 1}})) << "seen";
    EXPECT_FALSE(ShopItem::alertNeed({{Module::ROCKET, 9}})) << "too dear";
    // One entry that is both unseen and affordable is enough, and the too dear one in front of it
    // does not end the search.
    EXPECT_TRUE(ShopItem::alertNeed({{Module::ROCKET, 9}, {Module::LASER, 1}}));
}

class Craft : public GameInHangar {
  protected:
    // The store starts with one level 1 rifle, "10,1", so a crafted weapon shows up as a second
    // record after a #.
    void openRoom(int engineers, int r, int g, int b) {
        storeHolds({{"SHIP", "5,1,4,4#25,1,4,3#0,1,4,2"},
                    {"currentLevelX", 0},
                    {"playerStore", "10,1"},
                    {"ingenersCount", engineers},
                    {"crystalsR", r},
                    {"crystalsG", g},
                    {"crystalsB", b}});
        open();
        // The lab button has to show once there are more than three engineers; with three or fewer
        // its state is not checked.
        ASSERT_TRUE(hangar()->labBtn->visible || engineers <= 3);
        MStage::showItSceneNow("craftRoom");
        ASSERT_TRUE(h->stepUntil([] { return room() && !MStage::currentFader; }, 300));
        h->step(5);
    }
    static std::string path(const std::string& op) {
        std::string p = "this";
        p += SEP;
        p += op;
        return p;
    }
    // Null while another scene is current, which is why the waits test it before they read a
    // field.
    static CraftRoom* room() { return dynamic_cast<CraftRoom*>(MStage::currentScene); }
    // Each call is followed by its own wait, so the crystals land one at a time. A test that needs
    // one still in flight uses h->call directly.
    void act(const std::string& op, int times = 1) {
        for (int i = 0; i < times; ++i) {
            h->call(path(op));
            h->step(40); // the crystal's flight ends and refreshes the preview
        }
    }
    void craftToTheEnd() {
        ASSERT_TRUE(h->stepUntil([] { return room() && !room()->playing; }, 2000));
        h->step(5);
    }
};

TEST_F(Craft, ThreeRedOneGreenTwoBlueMakeTheirWeapon) {
    // Six engineers allow exactly the 3 + 1 + 2 crystals used here.
    openRoom(6, 5, 5, 5);
    act("addR", 3);
    act("addG");
    act("addB", 2);
    ASSERT_NE(room()->preview, nullptr);
    h->call(path("go"));
    h->step(2);
    EXPECT_TRUE(room()->playing);
    craftToTheEnd();
    // The fields are type, level, damage, range, bullets, HP and price. In the recipes tested here
    // the level is the crystal total less 2, damage is red plus 1, bullets equal blue, HP is twice
    // the total plus 5 and price is four per crystal: 6 crystals give 4, 4, 2, 17 and 24.
    EXPECT_EQ(Settings::readString("playerStore"), "10,1#50,4,4,120,2,17,24");
    EXPECT_EQ(GameplayScene::crystalsR, 2);
    EXPECT_EQ(GameplayScene::crystalsG, 4);
    EXPECT_EQ(GameplayScene::crystalsB, 3);
    EXPECT_EQ(room()->R + room()->G + room()->B, 0) << "the room starts over";
}

TEST_F(Craft, TheEngineersLimitTheCrystalsCombined) {
    // The stock of five of each colour is more than enough, so a refusal can only come from the
    // number of engineers.
    openRoom(4, 5, 5, 5);
    act("addR");
    act("addG");
    act("addB");
    act("addR");
    EXPECT_EQ(room()->R, 2) << "four crystals for four engineers";
    act("addG");
    EXPECT_EQ(room()->G, 1) << "a fifth is refused";
    // This limit is shown by an animation in the room, while a lack of crystals opens a modal
    // notice.
    EXPECT_TRUE(room()->enginersAlert->isPlaying);
    act("removeR");
    act("removeR");
    EXPECT_EQ(room()->R, 1) << "a colour in use never drops to none";
    // The recipe of one of each at three engineers' level: the smallest weapon.
    const CraftRoom::Recipe small = CraftRoom::recipe(1, 1, 1);
    EXPECT_EQ(small.level, 1);
    EXPECT_EQ(small.damage, 2);
    EXPECT_EQ(small.range, 120);
    EXPECT_EQ(small.bulletsCount, 1);
    EXPECT_EQ(small.HP, 11);
    EXPECT_EQ(small.price, 12);
}

TEST_F(Craft, MissingCrystalsAreRefusedAndNothingIsTaken) {
    // Six engineers leave room for more, so here it is the stock that refuses the second red and
    // leaves blue at none.
    openRoom(6, 1, 1, 0);
    act("addR");
    act("addR");
    EXPECT_EQ(room()->R, 1);
    ASSERT_NE(MStage::modalDialog, nullptr) << "the not-enough-crystals notice";
    MStage::hideQuestion();
    h->step(20);
    act("addG");
    h->call(path("go"));
    h->step(2);
    EXPECT_FALSE(room()->playing) << "no blue crystal";
    // One red was put in the room, yet the stock still reads 1: placing a crystal charges nothing.
    EXPECT_EQ(GameplayScene::crystalsR, 1);
    EXPECT_EQ(Settings::readString("playerStore"), "10,1");
}

TEST_F(Craft, TheCraftChargesWhatItMakesEvenWhenACrystalIsStillFlying) {
    openRoom(6, 5, 5, 5);
    act("addR");
    act("addG");
    act("addB");
    // Called without the wait in act, so that go arrives while the second red is in the air.
    // Preview, charge and stored weapon must then agree on two reds: damage 3, price 16 and 5 - 2
    // = 3 reds left.
    h->call(path("addR"));
    h->step(1); // the red crystal's flight has not ended
    h->call(path("go"));
    h->step(2);
    ASSERT_TRUE(room()->playing);
    EXPECT_EQ(room()->preview->damage, 3) << "the preview shows the two red crystals";
    // Back is ignored while the machine runs.
    h->key(27);
    h->step(2);
    h->keyUp(27);
    h->step(10);
    // room() is null in any other scene, so this shows that the key did not leave the craft room.
    ASSERT_NE(room(), nullptr);
    craftToTheEnd();
    EXPECT_EQ(Settings::readString("playerStore"), "10,1#50,2,3,120,1,13,16");
    EXPECT_EQ(GameplayScene::crystalsR, 3);
    EXPECT_EQ(GameplayScene::crystalsG, 4);
    EXPECT_EQ(GameplayScene::crystalsB, 4);
    h->key(27);
    h->step(2);
    h->keyUp(27);
    ASSERT_TRUE(h->stepUntil([] { return hangar() && !MStage::currentFader; }, 300))
        << "back after the craft";
    EXPECT_NE(inStore(Module::CRAFTED), nullptr) << "the hangar reloads its store";
}

TEST_F(Craft, ARayTurnedAwayFromThePreviewEndsItsWalk) {
    openRoom(6, 5, 5, 5);
    act("addR");
    act("addG");
    act("addB");
    h->call(path("go"));
    h->step(2);
    auto* ray = dynamic_cast<engine::MSprite*>(room()->platform->getChildrenByNameRecursive("ray1"));
    ASSERT_NE(ray, nullptr);
    ray->r = -2.5; // up and to the left: its walk never meets the preview
    h->step(5);
    // The small allowance is for rounding in the division.
    EXPECT_LE(ray->scaleX, CraftRoom::RAY_WALK_LIMIT * 2 / 100.0 + 1e-9) << "the walk stopped at its bound";
    craftToTheEnd();
    // A ray that misses changes nothing in the result: this is the smallest weapon, the same as
    // recipe(1, 1, 1).
    EXPECT_EQ(Settings::readString("playerStore"), "10,1#50,1,2,120,1,11,12");
}

TEST(ColorPickerHue, RunsOnceAroundTheWheel) {
    struct Case {
        double at;
        double r, g, b;
    };
    // Whole numbers are the pure corners of the wheel and the fractions blend between them: 2.5 is
    // green with half of blue. The end value 6 does not wrap round to red but gives black. Halves
    // are exact in a double, so the checks can use equality.
    const Case hues[] = {{0, 1, 0, 0}, {2.5, 0, 1, 0.5}, {6, 0, 0, 0}, {1, 1, 1, 0}, {4.5, 0.5, 0, 1}};
    for (const Case& c : hues) {
        ColorPicker::calculateColor0_6(c.at);
        EXPECT_EQ(ColorPicker::R, c.r) << c.at;
        EXPECT_EQ(ColorPicker::G, c.g) << c.at;
        EXPECT_EQ(ColorPicker::B, c.b) << c.at;
    }
    // Here the argument is a place on the picker's strip: white near the start, black at the far
    // end and hues between. 256 gives cyan, which is 3 on the wheel above. Turning the place into
    // a hue can round, hence the tolerance.
    const Case picks[] = {{20, 1, 1, 1}, {500, 0, 0, 0}, {256, 0, 1, 1}};
    for (const Case& c : picks) {
        ColorPicker::pickAt(c.at);
        EXPECT_NEAR(ColorPicker::R, c.r, 1e-9) << c.at;
        EXPECT_NEAR(ColorPicker::G, c.g, 1e-9) << c.at;
        EXPECT_NEAR(ColorPicker::B, c.b, 1e-9) << c.at;
    }
}

} // namespace hangarscenetest
