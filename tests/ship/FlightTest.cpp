/*
 * Flies a whole ship in a play scene and checks what link building, draw order, centring, frame
 * updates, module zones and the trip home do to it. Tests that need a ship build it from a record
 * of modules parted by '#', and the list they get back keeps the record's order, so list[3] is the
 * fourth module. The last two numbers of a module are its column and row, in cells of 50. Keys,
 * Ship and GameplayScene hold static state that tests set directly before an update, and the
 * thrust and drift tests normalize the ship first.
 */
#include "engine/system/Keys.h"
#include "gameObjects/Acceptor.h"
#include "gameObjects/Gun.h"
#include "support/ShipInPlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::MDisplayObject;
using engine::system::Keys;
using gameObjects::Acceptor;

namespace {

class ShipInPlay : public testdata::ShipInPlayTest {
  protected:
    void TearDown() override {
        // The key flags are static, so a key left pressed by one test would steer the ship of the
        // next one.
        Keys::resetAll();
        testdata::ShipInPlayTest::TearDown();
    }
};

} // namespace

TEST_F(ShipInPlay, RebuildingLinksPutsPicturesEnginesAndWingsOnTheShip) {
    std::vector<Module*> list = fly("0,1,2,2#10,1,4,2#5,1,3,3");
    ASSERT_EQ(ship->links->childrens.size(), ship->lastPlan.sprites.size());
    ASSERT_FALSE(ship->links->childrens.empty());
    MDisplayObject* link = ship->links->childrens.front();
    EXPECT_EQ(link->name, "shipLink");
    EXPECT_EQ(link->x, ship->lastPlan.sprites.front().column * 50);
    ASSERT_EQ(ship->engines.size(), ship->lastPlan.engines.size());
    // The plan names engines by their index in the module list. An engine has to be the first
    // child, because children are drawn front to back and the module's own parts must cover it.
    for (int i : ship->lastPlan.engines) {
        MDisplayObject* first = list[static_cast<size_t>(i)]->childrens.front();
        EXPECT_EQ(first->name, "engine") << "an engine is drawn beneath its module";
    }
    EXPECT_EQ(ship->onModuleLinks.size(), 2u);
    ship->rebuildLinks(); // again: nothing is left over from the last build
    EXPECT_EQ(ship->links->childrens.size(), ship->lastPlan.sprites.size());
    EXPECT_EQ(ship->onModuleLinks.size(), 2u);
    // Engines are counted over all modules, since a second build that kept the old ones would give
    // twice the planned number.
    int engines = 0;
    for (Module* m : list)
        for (MDisplayObject* c : m->childrens)
            engines += c->name == "engine";
    EXPECT_EQ(engines, static_cast<int>(ship->lastPlan.engines.size()));
}

TEST_F(ShipInPlay, DrawOrderPutsPlainModulesFirstTurretsByBarrelAndGrabbersLast) {
    fly("25,1,4,4#10,1,3,2#0,1,4,2#15,1,5,2#5,1,4,3");
    Ship::sortModulesByGunLen(ship->modules->childrens);
    std::vector<std::string> order;
    for (MDisplayObject* o : ship->modules->childrens)
        order.push_back(o->name);
    EXPECT_EQ(order, (std::vector<std::string>{"CABIN", "FUEL", "RIFFLE", "LASER", "GRABBER"}));
    auto* riffle = dynamic_cast<Module*>(ship->modules->childrens[2]);
    // The shoot point weighs a thousand times more than y, so y mainly settles the order of
    // turrets with equal barrels.
    EXPECT_EQ(riffle->priority, static_cast<int>(riffle->gun->shootPoint * 1000 + riffle->y));
}

TEST_F(ShipInPlay, NormalizeCentresTheShipAndTakesTurretsToTheTurretLayer) {
    std::vector<Module*> list = fly("5,1,4,4#25,1,4,3#0,1,4,2#10,1,3,2");
    Module* riffle = list[3];
    ASSERT_NE(riffle->gun, nullptr);
    layer->recalcGlobalsRecursive();
    const double gunX = riffle->gun->x_Global, gunY = riffle->gun->y_Global;
    ship->normalize();
    // Columns 3 to 4 and rows 2 to 4 span x 150..200 and y 100..200, so the middle at (175, 150)
    // moves to the origin. Links and guns lie in layers of their own and need the same shift, or
    // they would come apart from the modules.
    EXPECT_EQ(ship->modules->x, -175);
    EXPECT_EQ(ship->modules->y, -150);
    EXPECT_EQ(ship->links->x, ship->modules->x);
    EXPECT_EQ(ship->guns->y, ship->modules->y);
    EXPECT_DOUBLE_EQ(ship->width, 50);
    EXPECT_DOUBLE_EQ(ship->height, 75);
    EXPECT_DOUBLE_EQ(ship->currentFuel, ship->TOTAL_FUEL);
    EXPECT_EQ(riffle->gun->parent, ship->guns);
    // Global positions are stored and go stale after a move. Although the gun now has another
    // parent, it may shift by just (-175, -150), which keeps it in place on its module.
    layer->recalcGlobalsRecursive();
    EXPECT_NEAR(riffle->gun->x_Global, gunX - 175, 1e-9);
    EXPECT_NEAR(riffle->gun->y_Global, gunY - 150, 1e-9);
}

TEST_F(ShipInPlay, ThrustBurnsFuelAndDampingSlowsTheShip) {
    fly("5,1,4,4#25,1,4,3#0,1,4,2");
    ship->normalize();
    const double fuel = ship->currentFuel;
    Keys::is_up = true;
    ship->update();
    EXPECT_TRUE(Ship::fuelIsGo);
    // Thrust is added before damping: from rest the speed becomes -SPEED, then loses one percent.
    // Up is negative y.
    EXPECT_DOUBLE_EQ(ship->ySpeed, -Ship::SPEED * 0.99);
    EXPECT_NEAR(ship->currentFuel, fuel - 0.0065, 1e-12);
    EXPECT_TRUE(ship->engines.front()->visible);
    Keys::is_up = false;
    ship->update();
    EXPECT_FALSE(Ship::fuelIsGo);
    EXPECT_FALSE(ship->engines.front()->visible);
    // Each frame costs 0.0015 and thrust adds 0.005, so the first frame took 0.0065 and the idle
    // one brings the total to 0.008.
    EXPECT_NEAR(ship->currentFuel, fuel - 0.008, 1e-12);
    GameplayScene::lockScreenCounter = 5;
    Keys::is_right = true;
    const double before = ship->currentFuel;
    ship->update();
    EXPECT_NEAR(ship->currentFuel, before - 0.0015, 1e-12) << "a held camera costs no thrust fuel";
    EXPECT_GT(ship->rSpeed, 0);
}

TEST_F(ShipInPlay, AnEmptyTankShowsTheAlertOnceAndTheShipDrifts) {
    fly("5,1,4,4#25,1,4,3#0,1,4,2");
    ship->normalize();
    ship->currentFuel = 0;
    ship->xSpeed = 1;
    Keys::is_left = true;
    ship->update();
    EXPECT_TRUE(ship->fuelAlertShowed);
    EXPECT_FALSE(Ship::fuelIsGo);
    // The left key adds no speed without fuel, and the drifting ship loses half a percent a frame
    // instead of the one percent seen under power.
    EXPECT_DOUBLE_EQ(ship->xSpeed, 0.995);
    ship->fuelAlertShowed = false;
    GameplayScene::st.gameIsEnded = true; // after the end the ship only coasts
    ship->update();
    EXPECT_FALSE(ship->fuelAlertShowed);
    EXPECT_DOUBLE_EQ(ship->xSpeed, 0.995 * 0.995);
}

TEST_F(ShipInPlay, NearlyEmptyEnginesSputterWhileTheThrustStillApplies) {
    fly("5,1,4,4#25,1,4,3#0,1,4,2");
    ship->normalize();
    Keys::is_down = true;
    int out = 0;
    const int steps = 2000;
    for (int i = 0; i < steps; ++i) {
        // Fuel and speed are put back before each update, so all 2000 frames start alike and the
        // speed check sees the thrust of a single frame.
        ship->currentFuel = 0.5;
        ship->ySpeed = 0;
        ship->update();
        EXPECT_DOUBLE_EQ(ship->ySpeed, Ship::SPEED * 0.99);
        out += Ship::fuelIsGo ? 0 : 1;
    }
    // For an even chance per frame the share has a standard deviation of about 0.011, so 0.05
    // leaves ample room for randomness.
    EXPECT_NEAR(out / static_cast<double>(steps), 0.5, 0.05);
}

TEST_F(ShipInPlay, StoreZonesLayTheirModulesOutInRows) {
    struct Case {
        double w, h;
        int count;
        double hStep, vStep;
        int perRow;
    };
    // Modules keep 25 from the zone's edges, and steps shrink when space runs short: in height 140
    // three rows share 90, giving 45. There module 7 is in column 2 of row 1, so its target is
    // 100+25+100 = 225 and 60+25+45 = 130.
    for (const Case& c :
         {Case{250, 100, 10, 20, 0, 10}, Case{250, 200, 12, 50, 50, 5}, Case{250, 140, 12, 50, 45, 5}}) {
        auto* zone = engine::system::ClassTable::make<Acceptor>();
        zone->rect = {0, 0, c.w, c.h};
        zone->x = 100;
        zone->y = 60;
        layer->addChild(zone);
        // Module targets are global coordinates, so the zone's own globals must be current before
        // it takes modules in.
        zone->recalcGlobals();
        std::vector<Module*> held;
        for (int i = 0; i < c.count; ++i) {
            Module* m = Module::getNew(Module::RIFFLE, 1, i, 0);
            layer->addChild(m);
            zone->accept(m, true);
            held.push_back(m);
        }
        zone->realignAll();
        for (int i = 0; i < c.count; ++i) {
            const Module* m = zone->modules[static_cast<size_t>(i)];
            EXPECT_EQ(m->toX, std::trunc(100 + 25 + (i % c.perRow) * c.hStep))
                << c.w << "x" << c.h << " #" << i;
            EXPECT_EQ(m->toY, std::trunc(60 + 25 + (i / c.perRow) * c.vStep))
                << c.w << "x" << c.h << " #" << i;
        }
        if (c.hStep < 49 || c.vStep < 49) { // overlapping: each drawn above the one before
            EXPECT_EQ(layer->childrens.back(), zone->modules.back());
        }
        zone->clear();
        EXPECT_TRUE(held.front()->isInFreeList());
        zone->remove();
    }
}

TEST_F(ShipInPlay, APortPullsItsModuleOntoItselfAndLetsItGo) {
    auto* port = engine::system::ClassTable::make<Acceptor>();
    port->isSingle = true;
    port->x = 200;
    port->y = 150;
    layer->addChild(port);
    layer->recalcGlobalsRecursive();
    Module* m = Module::getNew(Module::FUEL, 1, 10, 10);
    layer->addChild(m);
    port->accept(m);
    EXPECT_EQ(m->toX, port->x_Global);
    EXPECT_EQ(m->toY, port->y_Global);
    EXPECT_EQ(m->x, 10) << "only the target moves at once";
    EXPECT_EQ(port->currentModule, m);
    EXPECT_EQ(m->acceptor, port);
    m->remove(); // a module taken apart leaves its acceptor
    EXPECT_TRUE(port->modules.empty());
    port->remove();
}

TEST_F(ShipInPlay, GoingHomeFadesTheShipOutFromItsCabin) {
    std::vector<Module*> list = fly("5,1,4,4#25,1,4,3#0,1,4,2#10,1,4,1");
    GameplayScene::ship = ship;
    GameplayScene::goHome();
    // The wave hangs on the cabin as its last child. Cells are 50 apart, so the neighbour lies 50
    // away and the tank 100, on either side of the radius checked next.
    MDisplayObject* wave = list[2]->childrens.back();
    EXPECT_EQ(wave->name, "eff_hideWave");
    step(12); // a radius of 60: the cabin and its neighbours, not the tank two cells down
    EXPECT_LT(list[2]->alpha, 1);
    EXPECT_LT(list[3]->alpha, 1);
    EXPECT_DOUBLE_EQ(list[0]->alpha, 1);
    step(400);
    for (Module* m : list)
        EXPECT_DOUBLE_EQ(m->alpha, 0);
    EXPECT_FALSE(wave->isInFreeList()) << "a hider never ends by itself";
    // This pointer is static and must not outlive the ship of this test.
    GameplayScene::ship = nullptr;
}
