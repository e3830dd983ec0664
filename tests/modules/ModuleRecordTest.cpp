/*
 * Checks the text form of modules: type and level, then a crafted module's own five numbers, then
 * an optional column and row. Records are loaded, compared field by field and saved back, and
 * parsing is also tried alone with bad input. A loaded module stays in the static Module::all
 * until remove(), so the tests take apart what they load.
 */
#include "gameObjects/Module.h"
#include "support/LibraryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

using gameObjects::Module;

namespace {

class ModuleRecords : public testdata::LibraryTest {};

} // namespace

TEST_F(ModuleRecords, LoadReadsTypeLevelCraftedNumbersAndGrid) {
    struct Case {
        const char* record;
        int type, level;
        double x, y;
        int damage, range, bullets, HP, price;
    };
    // A cell is 50 units wide and high, so column 4 and row 2 give 200 and 100. Damage -1 marks a
    // row whose combat numbers are not compared.
    const Case cases[] = {
        {"10,3", Module::RIFFLE, 3, 0, 0, -1, 0, 0, 0, 7},
        {"10,3,4,2", Module::RIFFLE, 3, 200, 100, -1, 0, 0, 0, 7},
        {"10,3,4", Module::RIFFLE, 3, 0, 0, -1, 0, 0, 0, 7}, // one trailing field: no position
        {"50,4,3,145,2,17,24", Module::CRAFTED, 4, 0, 0, 3, 145, 2, 17, 24},
        {"50,4,3,145,2,17,24,4,2", Module::CRAFTED, 4, 200, 100, 3, 145, 2, 17, 24},
    };
    for (const Case& c : cases) {
        Module* m = Module::load(c.record);
        EXPECT_EQ(m->type, c.type) << c.record;
        EXPECT_EQ(m->level, c.level) << c.record;
        EXPECT_EQ(m->x, c.x) << c.record;
        EXPECT_EQ(m->toY, c.y) << c.record;
        EXPECT_EQ(m->price, c.price) << c.record;
        if (c.damage >= 0) { // a crafted module's own numbers
            EXPECT_EQ(m->damage, c.damage) << c.record;
            EXPECT_EQ(m->range, c.range) << c.record;
            EXPECT_EQ(m->bulletsCount, c.bullets) << c.record;
            EXPECT_EQ(m->HP, c.HP) << c.record;
            // The record has no field for the delay; both crafted modules get 90.
            EXPECT_EQ(m->delay, 90) << c.record;
        }
        EXPECT_EQ(m->r, Module::UPRIGHT);
        m->remove();
    }
}

TEST_F(ModuleRecords, SaveWritesTheSameTextBack) {
    for (const char* record : {"10,3", "0,1", "56,1", "57,3", "50,4,3,145,2,17,24"}) {
        Module* m = Module::load(record);
        EXPECT_EQ(m->save(), record);
        m->remove();
    }
    for (const char* record : {"10,3,4,2", "50,4,3,145,2,17,24,4,2", "5,1,0,0"}) {
        Module* m = Module::load(record);
        // With an origin given, save() adds the grid fields, even when both are 0; without one it
        // leaves them out.
        EXPECT_EQ(m->save(0, 0), record);
        m->remove();
    }
}

TEST_F(ModuleRecords, GridFieldsRoundToTheNearestCell) {
    Module* m = Module::getNew(Module::RIFFLE, 1, 300, 150);
    // The origin is taken off first: (300 - 200) / 50 = 2 and (150 - 100) / 50 = 1.
    EXPECT_EQ(m->save(200, 100), "10,1,2,1");
    m->toX = 274;
    // save() goes by toX: 74 / 50 = 1.48 rounds to 1, while 76 / 50 = 1.52 below rounds to 2.
    EXPECT_EQ(m->save(200, 100), "10,1,1,1");
    m->toX = 276;
    EXPECT_EQ(m->save(200, 100), "10,1,2,1");
    m->remove();
}

TEST_F(ModuleRecords, FieldsThatAreNotIntegersReadAsZero) {
    EXPECT_EQ(Module::parseField("42"), 42);
    EXPECT_EQ(Module::parseField("-7"), -7);
    // The whole field has to be an integer. strtol would accept several of these, skipping the
    // space or stopping at the point.
    for (const char* bad : {"", " 3", "+3", "3.5", "x", "-"})
        EXPECT_EQ(Module::parseField(bad), 0) << bad;
    EXPECT_EQ(Module::parseField("4294967297"), 1); // wraps at 32 bits
}

TEST_F(ModuleRecords, CraftedRecordsAreClampedToSaneNumbers) {
    // Each field is pulled to its nearest bound. HP stops at 1 rather than 0.
    const Module::Record r = Module::parseRecord("50,2000000000,-5,999999999,-1,0,-3");
    EXPECT_EQ(r.level, Module::MAX_LEVEL);
    EXPECT_EQ(r.damage, 0);
    EXPECT_EQ(r.range, 100000);
    EXPECT_EQ(r.bulletsCount, 0);
    EXPECT_EQ(r.HP, 1);
    EXPECT_EQ(r.price, 0);
    EXPECT_EQ(Module::parseRecord("10,-4").level, 0);
}

TEST_F(ModuleRecords, AnUnknownTypeLeavesNoHalfMadeModule) {
    EXPECT_THROW(Module::load("4,1"), std::invalid_argument);
    // The failed load must not leave an entry behind in the static list.
    EXPECT_TRUE(Module::all.empty());
}

TEST_F(ModuleRecords, AModuleIsInAllOnceUntilTakenApart) {
    Module* a = Module::load("10,1");
    Module* b = Module::getNew(Module::FUEL, 2);
    // Updating the view again must not list the module a second time.
    b->updateView();
    EXPECT_EQ(std::count(Module::all.begin(), Module::all.end(), b), 1);
    EXPECT_EQ(Module::all.size(), 2u);
    a->remove();
    EXPECT_EQ(Module::all, std::vector<Module*>{b});
    b->remove();
    EXPECT_TRUE(Module::all.empty());
}
