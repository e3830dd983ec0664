/*
 * Checks how a ship is put together from its text record, without flying it: the plan of links,
 * engines and wings, the totals and speed taken from its modules, and writing the record back.
 * Each test turns a record into modules and hands that list to the static planner or to a Ship
 * made for its totals. Plans refer to modules by list index, with -1 for none. The fixture
 * remembers the last list built and removes it at the end.
 */
#include "gameObjects/Ship.h"
#include "Node.h"
#include "gameObjects/Module.h"
#include "support/LibraryData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using gameObjects::Module;
using gameObjects::Ship;

namespace {

class ShipAssembly : public testdata::LibraryTest {
  protected:
    std::vector<Module*> built;
    void TearDown() override {
        // Tests may remove modules themselves, so those already in the free list are passed over.
        for (Module* m : built)
            if (!m->isInFreeList()) m->remove();
        testdata::LibraryTest::TearDown();
    }
    std::vector<Module*> ship(const std::string& record) {
        // This replaces the remembered list, so a test that builds several ships must remove the
        // earlier modules first.
        built = Ship::modulesOfRecord(record);
        return built;
    }
};

struct SpriteCase {
    int column, row, code, frame;
    bool operator==(const Ship::LinkPlan::Sprite& s) const {
        return column == s.column && row == s.row && code == s.code && frame == s.frame;
    }
};

} // namespace

TEST_F(ShipAssembly, LinksEnginesAndWingsOfTheListedShips) {
    struct Case {
        const char* what;
        const char* record;
        std::vector<SpriteCase> sprites;
        // Engines and wings are indexes into the record's modules, and the order of the engines is
        // compared too.
        std::vector<int> engines;
        int leftWing, rightWing;
    };
    const Case cases[] = {
        {"the new-game ship", "5,1,4,4#25,1,4,3#0,1,4,2", {}, {0}, 0, 0},
        {"a cabin alone", "0,1,4,2", {}, {0}, 0, 0},
        {"two modules beside the cabin in the bottom row", "0,1,4,4#10,1,3,4#10,1,5,4", {}, {2, 1}, 1, 2},
        {"a module two cells right of the cabin", "0,1,2,2#10,1,4,2", {{3, 2, 5, 2}}, {1, 0}, 0, 1},
        {"a module one down and one right of the cabin", "0,1,2,2#10,1,3,3", {{3, 2, 12, 1}}, {1, 0}, 0, 1},
        {"a module out of reach of the cabin", "0,1,0,0#10,1,8,4", {}, {1, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        const Ship::LinkPlan plan = Ship::planLinks(ship(c.record), 0, 0);
        // The cabin is first when the record begins with "0,1", otherwise it is third. Position 0
        // matters because "10,1" also contains that text.
        EXPECT_EQ(plan.cabin, std::string(c.record).find("0,1") == 0 ? 0 : 2) << c.what;
        ASSERT_EQ(plan.sprites.size(), c.sprites.size()) << c.what;
        for (size_t i = 0; i < c.sprites.size(); ++i)
            EXPECT_TRUE(c.sprites[i] == plan.sprites[i]) << c.what << ": sprite " << i;
        EXPECT_EQ(plan.engines, c.engines) << c.what;
        EXPECT_EQ(plan.leftWing, c.leftWing) << c.what;
        EXPECT_EQ(plan.rightWing, c.rightWing) << c.what;
        for (Module* m : built)
            m->remove();
        // Clearing the list keeps TearDown from touching modules already removed. If an ASSERT
        // ends the test earlier, the list is still full and TearDown removes them.
        built.clear();
    }
}

TEST_F(ShipAssembly, AModuleOutOfReachStaysUnlinkedButCounts) {
    std::vector<Module*> list = ship("0,1,0,0#10,1,8,4");
    const Ship::LinkPlan plan = Ship::planLinks(list, 0, 0);
    // The cabin's own cell counts as linked, so a lone entry means the search from the cabin
    // reached nothing else.
    EXPECT_EQ(plan.linkedCells, (std::vector<std::pair<int, int>>{{0, 0}}));
    auto* s = engine::system::ClassTable::make<Ship>();
    s->reclacStats(list);
    EXPECT_EQ(s->TOTAL_CABINS, 1);
    s->remove();
}

TEST_F(ShipAssembly, ShipWithoutCabinGetsNothing) {
    const Ship::LinkPlan plan = Ship::planLinks(ship("5,1,4,4#25,1,4,3"), 0, 0);
    EXPECT_EQ(plan.cabin, -1);
    EXPECT_TRUE(plan.linkedCells.empty());
    EXPECT_TRUE(plan.engines.empty());
    EXPECT_EQ(plan.leftWing, -1);
}

TEST_F(ShipAssembly, ModulesOutsideTheGridTakeNoPartInLinks) {
    // Column 9 and row -3 have no node; a grid field of -1 lies in node 0.
    std::vector<Module*> list = ship("0,1,4,2#10,1,9,2#10,1,4,-3#10,1,-1,2");
    const Ship::LinkPlan plan = Ship::planLinks(list, 0, 0);
    EXPECT_EQ(plan.cabin, 0);
    EXPECT_EQ(Node::getNode(0, 2)->module, list[3]);
    // Engines may go only to the cabin or to list[3], the two modules that sit in nodes. Module 1
    // has the highest column, yet it must not become the right wing.
    for (int e : plan.engines)
        EXPECT_TRUE(e == 0 || e == 3) << e;
    EXPECT_NE(plan.rightWing, 1);
}

TEST_F(ShipAssembly, SpeedFollowsTheLivingSpeedCabins) {
    std::vector<Module*> list = ship("3,1,4,2#3,1,3,2#5,1,4,3");
    auto* s = engine::system::ClassTable::make<Ship>();
    s->reclacStats(list);
    // Each living module of type 3 multiplies the base speed by 1.3: two give 0.015 * 1.69 =
    // 0.02535.
    EXPECT_DOUBLE_EQ(Ship::SPEED, 0.015 * 1.3 * 1.3);
    EXPECT_EQ(s->TOTAL_CABINS, 2);
    list[1]->currentHP = 0;
    s->reclacStats(list);
    // SPEED is static, so it must be worked out from the base again. Multiplying the previous
    // value would raise it although a cabin was lost.
    EXPECT_DOUBLE_EQ(Ship::SPEED, 0.015 * 1.3);
    EXPECT_EQ(s->TOTAL_CABINS, 1);
    s->remove();
}

TEST_F(ShipAssembly, ShipRecordsRoundTrip) {
    for (const char* record : {"5,1,4,4#25,1,4,3#0,1,4,2", "50,4,3,145,2,17,24,4,2#0,3,3,1", ""}) {
        std::vector<Module*> list = ship(record);
        EXPECT_EQ(Ship::record(list, 0, 0), record);
        for (Module* m : list)
            m->remove();
        built.clear();
    }
}

TEST_F(ShipAssembly, LoadingSkipsEmptyPiecesAndUnknownTypes) {
    // Of the five pieces one is empty in the middle, one is empty after the last '#', and type 4
    // is unknown, which leaves two modules.
    std::vector<Module*> list = ship("0,1,4,2##4,1,3,2#10,1,4,3#");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->type, Module::CABIN);
    EXPECT_EQ(list[1]->type, Module::RIFFLE);
    // Module::all is checked as well, so a skipped piece may not leave a module behind that the
    // list doesn't show.
    EXPECT_EQ(Module::all.size(), 2u);
}
