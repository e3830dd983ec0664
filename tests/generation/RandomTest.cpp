/*
 * Pins the random generator to known values: seeding, raw draws, unit reals, the hash and the step
 * underneath. The whole state is the static Random::r, so tests that draw numbers seed it first.
 * Exact sequences matter because places such as planet names are derived from them.
 */
#include "Random.h"
#include "engine/system/Arith.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> draws(double seed, int n) {
    Random::seed(seed);
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::g());
    return out;
}

} // namespace

TEST(Random, SequencesFromKnownSeeds) {
    struct Case {
        double seed;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {0, {3432, 2422, 568796, 573006, 3032, 479, 2366, 1698}},
        // The third value is 2909 when the step is done in wrapping 32-bit integers.
        {266226, {571877, 570870, 571564, 569319}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(draws(c.seed, static_cast<int>(c.expected.size())), c.expected) << "seed " << c.seed;
}

TEST(Random, UnitRealsAreTwoHundredStepsIncludingOne) {
    Random::seed(0);
    // A unit real is g() mod 200 divided by 199. From seed 0 the first draw is 3432, which leaves
    // 32 and gives 32/199.
    const double expected[] = {32.0 / 199, 22.0 / 199, 196.0 / 199, 6.0 / 199};
    for (double e : expected)
        EXPECT_DOUBLE_EQ(Random::rnd(), e);

    // 1.0 is reachable: somewhere in a long run g() mod 200 hits 199.
    Random::seed(1);
    bool sawOne = false;
    for (int i = 0; i < 20000 && !sawOne; ++i) {
        double v = Random::rnd();
        ASSERT_GE(v, 0.0);
        ASSERT_LE(v, 1.0);
        sawOne = v == 1.0;
    }
    EXPECT_TRUE(sawOne);
}

TEST(Random, HashIsStatelessMix) {
    Random::seed(777);
    const struct {
        int32_t in;
        uint32_t out;
    } cases[] = {
        {0, 3432u},
        {1, 4294964901u},
        {2, 732u},
        {-1, 303u},
    };
    // The hash of 0 equals the first draw from seed 0. Results are unsigned, so the 4294964901 for
    // input 1 is -2395 wrapped.
    for (const auto& c : cases)
        EXPECT_EQ(Random::hash(c.in), c.out) << c.in;
    EXPECT_EQ(Random::r, 777u);
}

TEST(Random, SeedStoresAsUnsigned32) {
    // The fraction is cut toward zero, then the value wraps modulo 2^32: -12345.9 becomes -12345,
    // stored as 4294954951.
    const struct {
        double in;
        uint32_t out;
    } cases[] = {
        {-1, 4294967295u},
        {12345.9, 12345u},
        {-12345.9, 4294954951u},
        {4294967296.0 + 3, 3u},
    };
    for (const auto& c : cases) {
        Random::seed(c.in);
        EXPECT_EQ(Random::r, c.out) << c.in;
    }
}

TEST(Random, StateStaysInTheTwoBands) {
    Random::seed(266226);
    for (int i = 0; i < 5000; ++i) {
        int32_t v = Random::g();
        // The step ends in an arithmetic shift right by 6, so a signed 32-bit value shrinks to
        // -2^25..2^25-1. Stored unsigned, the negative half becomes the upper band.
        ASSERT_TRUE(Random::r <= 33554431u || Random::r >= 4261412864u) << Random::r;
        ASSERT_TRUE((v >= 0 && v <= 4478) || (v >= 568719 && v <= 573197)) << v;
    }
}

TEST(Random, FastStepMatchesTheGeneralStore) {
    // The step's wrap must equal the game-wide store rule for every input range.
    for (double x : {0.0, 1.0, -1.0, 4294967295.0, -2147483648.0, 2147483647.0, 33554431.0, 4261412864.0,
                     123456789.0, -987654321.0}) {
        // The product is formed in double and can pass 2^53, so its rounding is part of the
        // sequence; integer arithmetic would give other numbers.
        const double v = x * 1500130885.0 + 1645853339.0;
        EXPECT_EQ(Random::step(x), arith::toInt(v) >> 6) << x;
    }
}
