/*
 * Pins the arith helpers: doubles stored as 32-bit integers drop their fraction and wrap modulo
 * 2^32, remainders follow the dividend, and halves round upward.
 */
#include "engine/system/Arith.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Arith, IntegerStoreTruncatesAndWraps) {
    struct Case {
        double in;
        int32_t out;
    };
    // -2147483649 wraps past the lowest value to 2147483647; NaN and infinity have no remainder
    // and give 0.
    const Case cases[] = {
        {1.9, 1},
        {-1.9, -1},
        {2147483647.0, 2147483647},
        {2147483648.0, -2147483647 - 1},
        {4294967296.0 + 5.5, 5},
        {-4294967296.0 - 7.2, -7},
        {-2147483649.0, 2147483647},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {1e20, static_cast<int32_t>(static_cast<uint32_t>(1661992960u))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arith::toInt(c.in), c.out) << c.in;
}

TEST(Arith, RemainderKeepsDividendSignAndRoundingGoesUpOnHalves) {
    EXPECT_DOUBLE_EQ(arith::rem(-7.0, 3.0), -1.0);
    EXPECT_DOUBLE_EQ(arith::rem(7.0, -3.0), 1.0);
    EXPECT_DOUBLE_EQ(arith::roundHalfUp(2.5), 3.0);
    // floor(x + 0.5) gives -2 here, where std::round would give -3.
    EXPECT_DOUBLE_EQ(arith::roundHalfUp(-2.5), -2.0);
    EXPECT_DOUBLE_EQ(arith::roundHalfUp(-2.51), -3.0);
}
