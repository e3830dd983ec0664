#include "Player.h"
#include "Random.h"
#include "gameObjects/Module.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

using gameObjects::Module;

namespace {

// Type and level go in first because setModuleParameters reads them to choose the numbers.
Module made(int type, int level) {
    Module m;
    m.type = type;
    m.level = level;
    Player::setModuleParameters(m);
    return m;
}

class Catalogue : public ::testing::Test {
  protected:
    // A fresh table for each test keeps results cached by one test out of the next; the cache test
    // needs its first LASER 4 to be a miss.
    void SetUp() override { Player::initModilesTable(); }
};

} // namespace

TEST_F(Catalogue, CheckValues) {
    struct Case {
        int type, level, price, HP, damage, range, delay, bullets, fuel, capacity;
    };
    const Case cases[] = {
        {Module::RIFFLE, 1, 3, 12, 1, 135, 90, 2, 0, 0},
        {Module::RIFFLE, 2, 5, 12, 1, 135, 59, 2, 0, 0},
        {Module::RIFFLE, 5, 14, 23, 1, 165, 25, 3, 0, 0},
        {Module::RIFFLE, 10, 49, 47, 3, 165, 8, 5, 0, 0},
        {Module::RIFFLE, 20, 194, 1458, 21, 225, 8, 8, 0, 0},
        {Module::LASER, 2, 8, 5, 1, 240, 90, 0, 0, 0},
        {Module::LASER, 5, 23, 5, 1, 330, 39, 0, 0, 0},
        {Module::LASER, 10, 81, 13, 5, 390, 17, 0, 0, 0},
        {Module::LASER, 20, 323, 55, 43, 630, 8, 0, 0, 0},
        {Module::ROCKET, 2, 11, 7, 8, 150, 250, 0, 0, 0},
        {Module::ROCKET, 10, 114, 77, 93, 210, 250, 0, 0, 0},
        {Module::ROCKET, 20, 452, 607, 2040, 330, 195, 0, 0, 0},
        {Module::ALIENGUN, 5, 65, 19, 2, 180, 25, 4, 0, 0},
        {Module::PLASMA, 10, 228, 437, 55, 310, 46, 2, 0, 0},
        {Module::FUEL, 5, 14, 7, 0, 0, 0, 0, 39, 0},
        {Module::SHIELD, 10, 81, 574, 0, 120, 0, 0, 0, 0},
        {Module::SHIELD2, 2, 150, 600, 0, 100, 0, 0, 0, 0},
        {Module::GRABBER, 3, 18, 5, 0, 230, 0, 0, 0, 24},
        {Module::GRABBER, 2, 13, 5, 0, 160, 0, 0, 0, 12},
        {Module::CABIN, 1, 45, 25, 0, 0, 0, 0, 0, 0},
        {Module::CABIN, 2, 75, 49, 0, 0, 0, 0, 0, 0},
        {Module::CABIN_1, 5, 23, 108, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Module m = made(c.type, c.level);
        const std::string at = Module::typeToName(c.type) + " " + std::to_string(c.level);
        EXPECT_EQ(m.price, c.price) << at;
        EXPECT_EQ(m.HP, c.HP) << at;
        EXPECT_EQ(m.damage, c.damage) << at;
        EXPECT_EQ(m.range, c.range) << at;
        EXPECT_EQ(m.delay, c.delay) << at;
        EXPECT_EQ(m.bulletsCount, c.bullets) << at;
        EXPECT_EQ(m.fuel, c.fuel) << at;
        EXPECT_EQ(m.capacity, c.capacity) << at;
    }
}

TEST_F(Catalogue, RiffleDelayReachesItsFloorAtLevelEight) {
    const int expected[] = {90, 59, 39, 25, 25, 17, 11, 8, 8, 8, 8};
    for (int level = 1; level <= 11; ++level)
        EXPECT_EQ(made(Module::RIFFLE, level).delay, expected[level - 1]) << level;
}

TEST_F(Catalogue, ValuesDoNotDependOnWhatWasComputedBefore) {
    // Fresh catalogue, level 20 first; then a fresh one filled from level 1 up.
    std::map<int, Module> first;
    for (int type : {Module::RIFFLE, Module::LASER, Module::ROCKET, Module::PLASMA})
        first[type] = made(type, 20);
    Player::initModilesTable();
    for (int type : {Module::RIFFLE, Module::LASER, Module::ROCKET, Module::PLASMA}) {
        for (int level = 1; level < 20; ++level)
            made(type, level);
        Random::seed(99); // unrelated draws in between
        Random::g();
        Module again = made(type, 20);
        EXPECT_EQ(again.HP, first[type].HP);
        EXPECT_EQ(again.delay, first[type].delay);
        EXPECT_EQ(again.damage, first[type].damage);
        EXPECT_EQ(again.range, first[type].range);
        EXPECT_EQ(again.price, first[type].price);
    }
}

TEST_F(Catalogue, CacheMissesLeaveTheSharedGeneratorAsItWas) {
    // A sequence that asks the catalogue in the middle (as the reward panel builds offer 1's
    // module before drawing offer 2) draws what it would draw without it.
    Random::seed(5);
    const int32_t first = Random::g(), second = Random::g();
    Random::seed(5);
    EXPECT_EQ(Random::g(), first);
    const Module miss = made(Module::LASER, 4);
    const Module hit = made(Module::LASER, 4);
    EXPECT_EQ(Random::g(), second);
    EXPECT_EQ(miss.range, hit.range);
    EXPECT_EQ(miss.delay, hit.delay);
}

TEST_F(Catalogue, NumbersBeyondTheIntegerRangeSaturate) {
    // Boxes reach level 43; a wrapped capacity or hit-point count would turn negative.
    EXPECT_EQ(made(Module::GRABBER, 29).capacity, 2147483647);
    EXPECT_EQ(made(Module::CABIN, 28).HP, 2147483647);
    EXPECT_EQ(made(Module::CABIN, 40).HP, 2147483647);
    EXPECT_EQ(made(Module::GRABBER, 28).capacity, 1089285112); // small values are unchanged
    EXPECT_EQ(made(Module::CABIN, 2).HP, 49);
}

TEST_F(Catalogue, TypesWithoutEntryUseTheirPriceRule) {
    struct Case {
        int type, level, price;
    };
    const Case cases[] = {{Module::NUKE, 2, 80}, {Module::CALL, 3, 60}, {Module::HEAL, 1, 50}};
    for (const Case& c : cases) {
        Module m = made(c.type, c.level);
        EXPECT_EQ(m.price, c.price) << c.type;
        EXPECT_EQ(m.damage, 0);
    }
    Module crafted;
    crafted.type = Module::CRAFTED;
    crafted.price = 12;
    Player::setModuleParameters(crafted);
    EXPECT_EQ(crafted.price, 12); // crafted numbers are its own
}

TEST(ModuleTypes, NamesPremiumAndUnknownIds) {
    EXPECT_EQ(Module::typeToName(10), "RIFFLE");
    EXPECT_EQ(Module::typeToName(57), "CALL");
    EXPECT_EQ(Module::nameToType("SHIELD2"), 40);
    for (int bad : {4, -1, 58, 100}) {
        try {
            Module::typeToName(bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Unknown module type");
        }
    }
    for (int t : {1, 2, 3, 36})
        EXPECT_TRUE(Module::isPremiumType(t)) << t;
    for (int t : {0, 5, 10, 35, 50, 55})
        EXPECT_FALSE(Module::isPremiumType(t)) << t;
}
