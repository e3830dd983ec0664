/*
 * Puts modules into play and checks how they react to presses, loads, hits, healing and the loss
 * of their frames. A test either loads single modules from records or has fly() build a ship from
 * records joined by '#', whose list keeps the order of the records. It then drives damage, loads
 * and time steps by hand and reads the effects from the module, the ship and the scene's shared
 * state.
 */
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/LosedDetail.h"
#include "gameObjects/Resource.h"
#include "gameObjects/ShipWave.h"
#include "gameObjects/Taker.h"
#include "support/ShipInPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::MDisplayObject;
using gameObjects::Battlefield;

namespace {

class ModulesInPlay : public testdata::ShipInPlayTest {
  protected:
    // Looks at direct children only and returns the first match, or null when no child has the
    // name.
    static MDisplayObject* childNamed(engine::MDisplayObjectContainer* c, const std::string& n) {
        for (MDisplayObject* o : c->childrens)
            if (o->name == n) return o;
        return nullptr;
    }
    int crystals() { return GameplayScene::hangar().crystals(); }
};

} // namespace

TEST_F(ModulesInPlay, AbilityButtonsCarryTheirLevelBadgeAndWorkOnlyInPlay) {
    struct Case {
        const char* record;
        const char* button;
        const char* badge; // "" none
        int HP;
    };
    const Case cases[] = {
        {"55,2", "mod_nuke", "mod_btnlvl2", 20},
        {"55,1", "mod_nuke", "", 20},
        {"56,1", "mod_heal", "", 15},
        {"57,3", "mod_call", "mod_btnlvl3", 30},
    };
    for (const Case& c : cases) {
        Module* m = Module::load(c.record);
        ASSERT_NE(m->button, nullptr) << c.record;
        EXPECT_EQ(m->button->name, c.button);
        EXPECT_EQ(m->animation, Module::IMG_BUTTON);
        EXPECT_EQ(m->HP, c.HP);
        EXPECT_EQ(m->damage + m->range + m->bulletsCount + m->delay, 0) << c.record;
        EXPECT_TRUE(m->isButtoned);
        EXPECT_EQ(m->priority, 0);
        // The badge is looked for as the button's last child, so it has to be added after anything
        // else the button holds.
        const bool hasBadge = !m->button->childrens.empty() && m->button->childrens.back()->name == c.badge;
        EXPECT_EQ(hasBadge, std::string(c.badge) != "") << c.record;
        EXPECT_TRUE(m->button->enabled) << c.record << ": in play";
        m->remove();
    }
    // The flag is static and would outlast this test, so it is set back below. It has to be set
    // before the load, because the button's state is checked right after it.
    Module::dragTime = true;
    Module* building = Module::load("55,2");
    EXPECT_FALSE(building->button->enabled);
    building->remove();
    Module::dragTime = false;
    GameplayScene::st.gameIsEnded = true;
    Module* ended = Module::load("56,1");
    EXPECT_FALSE(ended->button->enabled);
    ended->remove();
}

TEST_F(ModulesInPlay, PressingAButtonTakesItAwayAndLeavesTheModule) {
    std::vector<Module*> list = fly("0,1,4,2#55,2,4,3");
    // buttonPressed() takes no argument and finds its module through this static pointer, so it
    // must be set first.
    engine::MButton::clickedButton = list[1]->button;
    Module::buttonPressed();
    EXPECT_EQ(list[1]->button, nullptr);
    EXPECT_EQ(childNamed(list[1], "mod_nuke"), nullptr);
    EXPECT_FALSE(list[1]->isInFreeList());
    // The module has let go of its button by now, so the static pointer must not go on naming it.
    engine::MButton::clickedButton = nullptr;
}

TEST_F(ModulesInPlay, GrabbersRetireTheirClawsAsTheyFillUp) {
    // (level, capacity): a claw that delivers learns whether it retires; the full body shows at
    // the capacity. A two-claw grabber retires each claw one load earlier.
    struct Case {
        int level, takersCount, retireFrom;
    };
    for (const Case& c : {Case{1, 0, 6}, Case{3, 1, 23}, Case{3, 0, 24}}) {
        Module* m = Module::load("25," + std::to_string(c.level));
        const int capacity = m->capacity;
        for (int n = 1; n <= capacity; ++n) {
            const bool retires = m->loadResource("res_R", c.takersCount);
            EXPECT_EQ(retires, n >= c.retireFrom) << "level " << c.level << " load " << n;
            // The full look depends on the number of loads alone, not on takersCount, so with two
            // claws it comes one load after a claw is first told to retire.
            EXPECT_EQ(m->animation == Module::IMG_FULL_GRABBER, n >= capacity) << n;
        }
        m->remove();
    }
}

TEST_F(ModulesInPlay, ACrystalCountsAtOnceAndADyingGrabberSpillsItsLoad) {
    // A plain crystal prototype for the spawner.
    auto* proto = engine::system::ClassTable::make<gameObjects::Resource>();
    engine::Lib::saveObject(proto, "res_C");
    proto->remove();
    std::vector<Module*> list = fly("0,1,4,2#25,2,4,3#5,1,4,4");
    Module* grabber = list[1];
    const int before = crystals();
    grabber->loadResource("", 0);
    grabber->loadResource("", 0);
    EXPECT_EQ(crystals(), before + 2);
    const size_t spawnedBefore = GameplayScene::st.spawned.size();
    grabber->damageIt(1000, 0, 0);
    // Each crystal was credited when it was loaded, so the death has to take both back. The two
    // spawned resources stand in for them, and without this step they could be counted twice.
    EXPECT_EQ(crystals(), before);
    EXPECT_TRUE(grabber->loadedItems.empty());
    EXPECT_EQ(GameplayScene::st.spawned.size(), spawnedBefore + 2);
    for (auto& s : GameplayScene::st.spawned)
        EXPECT_TRUE(dynamic_cast<gameObjects::Resource*>(s.object)->moving);
    // The library is reached through static calls, so the prototype would otherwise stay there for
    // later tests.
    engine::Lib::deleteObject("res_C");
}

TEST_F(ModulesInPlay, DeathLeavesAWreckAndSettlesTheShip) {
    std::vector<Module*> list = fly("0,1,4,2#5,1,3,3#5,1,5,3#10,1,4,3");
    // The two tanks hold 5 each. With 8 of 10 left, losing one keeps 8 x 5 / 10 = 4. Merely
    // cutting the fuel to the new total would give 5, so the value 8 tells the two rules apart.
    ship->currentFuel = 8;
    EXPECT_EQ(ship->TOTAL_FUEL, 10);
    Module* tank = list[1];
    Module* gun = list[3];
    tank->damageIt(1000, 0, 0);
    EXPECT_EQ(tank->animation, Module::IMG_WRECK);
    // A wreck may show any of the frames 0 to 2, so only the range is checked.
    EXPECT_GE(tank->frame, 0);
    EXPECT_LE(tank->frame, 2);
    EXPECT_EQ(tank->bar, nullptr);
    EXPECT_NE(childNamed(tank, "exp_module"), nullptr);
    EXPECT_NE(childNamed(tank, "exp_fire"), nullptr);
    EXPECT_DOUBLE_EQ(ship->currentFuel, 4); // one of two equal tanks: half the fuel
    EXPECT_EQ(ship->TOTAL_FUEL, 5);
    // A wreck stays on the ship but is no longer listed among the living friends.
    EXPECT_EQ(std::count(Unit::friends.begin(), Unit::friends.end(), tank), 0);
    // Checked before the hit, so that the null afterwards shows that the death took the gun away.
    ASSERT_NE(gun->gun, nullptr);
    gun->damageIt(1000, 0, 0);
    EXPECT_EQ(gun->gun, nullptr);
    EXPECT_EQ(childNamed(gun, "exp_fire"), nullptr); // no fuel, no control
    EXPECT_FALSE(GameplayScene::st.homeGoing);
}

TEST_F(ModulesInPlay, LosingTheLastCabinSendsTheShipHome) {
    std::vector<Module*> list = fly("0,1,4,2#0,1,3,2#10,1,4,3#5,1,4,4");
    list[0]->damageIt(1000, 0, 0);
    EXPECT_FALSE(GameplayScene::st.homeGoing); // one cabin is left
    list[1]->damageIt(1000, 0, 0);
    EXPECT_TRUE(GameplayScene::st.homeGoing);
    EXPECT_EQ(GameplayScene::st.outcome, gameObjects::scenes::LevelOutcome::LOST);
    // The gun still lives, so it is the loss of the cabins alone that ends the flight.
    EXPECT_GT(list[2]->currentHP, 0);
}

TEST_F(ModulesInPlay, RippingOffKillsThroughTheArmourAndRemoves) {
    // Four armour cabins cut a hit of the module's hit points to a quarter; tearing off does not.
    std::vector<Module*> list = fly("2,1,4,2#2,1,3,2#2,1,5,2#2,1,4,1#5,3,4,3#25,1,4,4");
    EXPECT_EQ(Ship::IMPROVE_SHIELD, 4);
    Module* tank = list[4];
    // Without the armour this hit would be exactly deadly. Cut to a quarter, it leaves the tank
    // alive for the tearing off below.
    tank->damageIt(tank->HP, 0, 0);
    EXPECT_GT(tank->currentHP, 0) << "the armour cut applies to plain hits";
    // Filled up so that the zero below can only come from losing the ship's one tank.
    ship->currentFuel = ship->TOTAL_FUEL;
    tank->ripOff();
    // A module killed by a hit stays as a wreck, but one torn off is removed and must leave both
    // static lists as well.
    EXPECT_TRUE(tank->isInFreeList());
    EXPECT_EQ(std::count(Module::all.begin(), Module::all.end(), tank), 0);
    EXPECT_EQ(std::count(Unit::friends.begin(), Unit::friends.end(), tank), 0);
    EXPECT_EQ(ship->TOTAL_FUEL, 0);
    EXPECT_DOUBLE_EQ(ship->currentFuel, 0);
    for (int i = 0; i < 4; ++i)
        list[i]->ripOff();
    EXPECT_TRUE(GameplayScene::st.homeGoing);
    // The counter is static and follows the living armour cabins. If it did not fall with them,
    // the cut would go on working without armour.
    EXPECT_EQ(Ship::IMPROVE_SHIELD, 0);
}

TEST_F(ModulesInPlay, HitsFlashShieldsAndShakeCabins) {
    std::vector<Module*> list = fly("0,1,4,2#20,3,4,3#5,1,4,4");
    Module* shield = list[1];
    EXPECT_EQ(shield->bounds, shield->range);
    shield->damageIt(3, 0, 0);
    // back() on an empty list is undefined, so the test has to stop here if no flash was added.
    ASSERT_FALSE(ship->guns->childrens.empty());
    MDisplayObject* flash = ship->guns->childrens.back();
    EXPECT_EQ(flash->name, "shield_f");
    EXPECT_DOUBLE_EQ(flash->scale, shield->range / 64.0);
    // Whole-number division picks the frame: 22 of 25 hit points would give 110 / 25 = 4, and only
    // a full module reaches 5.
    EXPECT_EQ(shield->bar->frame, shield->currentHP * 5 / shield->HP);
    list[0]->damageIt(1, 0, 0);
    // A single point of damage to a cabin is enough for this shake.
    EXPECT_DOUBLE_EQ(GameplayScene::st.tryasStrength, 25);
}

TEST_F(ModulesInPlay, AShieldHealsOneHitPointASecondBackToFull) {
    std::vector<Module*> list = fly("0,1,4,2#20,1,4,3#5,1,4,4");
    Module* shield = list[1];
    ASSERT_EQ(shield->HP, 25);
    shield->currentHP = 20;
    // 269 steps can hold four or five one-second beats, depending on where in the second the clock
    // begins. Starting from 0 fixes it at four, which takes the shield from 20 to 24.
    GameplayScene::time = 0;
    step(4 * 60 + 29);
    EXPECT_EQ(shield->currentHP, 24);
    step(60);
    EXPECT_EQ(shield->currentHP, 25);
    // Two more seconds must not lift the shield above its full 25.
    step(120);
    EXPECT_EQ(shield->currentHP, 25);
}

TEST_F(ModulesInPlay, TheRepairWaveGrowsFromItsButtonAndHealsTheLiving) {
    std::vector<Module*> list = fly("0,1,4,2#56,1,4,3#10,5,3,2#5,1,4,4");
    Module* heal = list[1];
    Module* cabin = list[0];
    Module* gun = list[2];
    Module* tank = list[3];
    // Only 2 points are missing, so this cabin shows that healing stops at full HP. The gun starts
    // at a quarter, where half its HP still fits, and so shows the whole amount.
    cabin->currentHP = cabin->HP - 2;
    gun->currentHP = gun->HP / 4;
    tank->damageIt(1000, 0, 0);
    // spawnWave() learns from this pointer which module the wave belongs to, and takes that
    // module's button away.
    engine::MButton::clickedButton = heal->button;
    gameObjects::ShipWave* wave = gameObjects::ShipWave::spawnWave("eff_healWave");
    engine::MButton::clickedButton = nullptr;
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->parent, heal);
    EXPECT_EQ(heal->button, nullptr);
    step(100);
    EXPECT_TRUE(wave->isInFreeList()) << "ends once every module is reached";
    EXPECT_EQ(cabin->currentHP, cabin->HP);
    EXPECT_EQ(gun->currentHP, gun->HP / 4 + gun->HP / 2);
    // The wave passes the wreck too but must not bring it back to life.
    EXPECT_LE(tank->currentHP, 0);
}

TEST_F(ModulesInPlay, GeneratedBodiesShareFramesAndAskAgainAfterARepair) {
    // Starts from an empty set of frames, so that frames taken by earlier tests play no part.
    Player::resetAllFrames();
    Module* a = Module::load("5,1");
    Module* b = Module::load("5,1");
    Module* c = Module::load("5,2");
    Module* plain = Module::load("10,1");
    EXPECT_EQ(a->animation, Module::IMG_GENERATED);
    EXPECT_EQ(a->frame, b->frame) << "one key, one frame";
    EXPECT_NE(a->frame, c->frame);
    EXPECT_EQ(plain->animation, Module::IMG_BODY);
    // A context loss forgets every frame; each holder asks again and the sharing holds.
    Player::resetAllFrames();
    // Has to follow the reset: the modules still hold their old frame numbers until they ask
    // again.
    Module::repairContext();
    EXPECT_EQ(a->frame, b->frame);
    EXPECT_NE(a->frame, c->frame);
    EXPECT_GE(a->frame, 0);
    // A wreck lets go of its frame: a new key may take it.
    const int freed = c->frame;
    c->init(false);
    c->damageIt(1000, 0, 0);
    Module* d = Module::load("5,3");
    EXPECT_EQ(d->frame, freed);
    for (Module* m : {a, b, c, d, plain})
        m->remove();
}

TEST_F(ModulesInPlay, GrabbersGetTheirClawsByLevel) {
    struct Case {
        int level;
        std::vector<std::string> names;
        int takersCount;
    };
    // In each case takersCount is one less than the number of claws. It is what makes a claw of
    // the level 3 pair retire one load early.
    const Case cases[] = {{1, {"gameObjects.Taker"}, 0},
                          {2, {"gameObjects.Taker2"}, 0},
                          {3, {"gameObjects.Taker2", "gameObjects.Taker2"}, 1},
                          {5, {"gameObjects.TakerMagnet"}, 0}};
    for (const Case& c : cases) {
        Module* m = Module::load("25," + std::to_string(c.level));
        ASSERT_EQ(m->claws().size(), c.names.size()) << c.level;
        for (size_t i = 0; i < c.names.size(); ++i) {
            auto* claw = dynamic_cast<gameObjects::Taker*>(m->claws()[i]);
            ASSERT_NE(claw, nullptr);
            EXPECT_EQ(claw->className(), c.names[i]);
            EXPECT_EQ(claw->module.get(), m);
            EXPECT_EQ(claw->takersCount, c.takersCount);
            // The place where the claw is put at loading is also kept as its base.
            EXPECT_EQ(claw->baseX, claw->x);
            EXPECT_EQ(claw->parent, m);
        }
        m->remove();
    }
    Module* three = Module::load("25,3");
    EXPECT_EQ(three->claws()[0]->x, -6);
    EXPECT_EQ(three->claws()[1]->y, -9);
    three->remove();
}

TEST_F(ModulesInPlay, ADyingModuleShedsItsPartsAsDebris) {
    std::vector<Module*> list = fly("0,1,4,2#5,1,4,3");
    Module* tank = list[1]; // carries the engine and both wings
    ASSERT_EQ(tank->childrens.front()->name, "engine");
    const size_t before = layer->childrens.size();
    tank->damageIt(1000, 0, 0);
    size_t debris = 0;
    // Each cast that succeeds adds 1. The check below asks for at least three, so other debris may
    // fly off as well.
    for (MDisplayObject* o : layer->childrens)
        debris += dynamic_cast<gameObjects::LosedDetail*>(o) != nullptr;
    EXPECT_GE(debris, 3u) << "the engine and the two wings fly off";
    EXPECT_GT(layer->childrens.size(), before);
    for (MDisplayObject* o : tank->childrens)
        EXPECT_NE(o->name, "engine");
}
