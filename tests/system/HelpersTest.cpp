// Shared numeric and text helpers.
#include "engine/system/Helpers.h"
#include "engine/system/StringBuilder.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace engine::system;

namespace {

TEST(Helpers, StepToAndStepToR) {
    struct Case {
        double v, t, s, want;
    };
    // A step never passes its target: 0.95 + 0.1 would be 1.05 and gives 1, and 0 - 2 towards -1
    // gives -1.
    const Case step[] = {{0.95, 1, 0.1, 1}, {0, 1, 0.3, 0.3}, {1, 0, 0.3, 0.7}, {5, 5, 0, 5}, {0, -1, 2, -1}};
    for (const auto& c : step)
        EXPECT_DOUBLE_EQ(stepTo(c.v, c.t, c.s), c.want) << c.v << "->" << c.t;
    const double PI2 = 2 * std::numbers::pi;
    // Angles take the shorter way round: from 6.2 to 0.1 it is about 0.18 up through a full turn,
    // not 6.1 down. The result is shifted by a turn and may leave 0..2π, here about -0.033.
    EXPECT_DOUBLE_EQ(stepToR(6.2, 0.1, 0.05), 6.2 - PI2 + 0.05);
    EXPECT_NEAR(stepToR(6.2, 0.1, 0.05), -0.0332, 1e-4);
    EXPECT_DOUBLE_EQ(stepToR(0.1, 6.2, 0.05), 0.1 + PI2 - 0.05);
    EXPECT_DOUBLE_EQ(stepToR(1, 2, 0.5), 1.5);
}

TEST(Helpers, FormatTimeAndPoints) {
    // Hours are neither padded nor wrapped at a day: 3725 is 1 h, 2 min, 5 s.
    const std::pair<int, const char*> times[] = {{3725, "1:02:05"},
                                                 {0, "0:00:00"},
                                                 {59, "0:00:59"},
                                                 {36000, "10:00:00"},
                                                 {3600 * 100 + 61, "100:01:01"}};
    for (auto [n, want] : times)
        EXPECT_EQ(formatTime(n), want) << n;
    struct Case {
        int n;
        const char* prefix;
        const char* want;
    };
    // Zero gives dashes whatever the prefix, and the minus sign goes before the prefix. The last
    // case is the smallest int, whose negation does not fit an int.
    const Case pts[] = {
        {1234567, "$", "$1,234,567"},
        {-1500, "", "-1,500"},
        {0, "$", "- - -"},
        {0, "", "- - -"},
        {999, "$", "$999"},
        {1000, "$", "$1,000"},
        {100000, "x", "x100,000"},
        {-7, "$", "-$7"},
        {-2147483647 - 1, "", "-2,147,483,648"},
    };
    for (const auto& c : pts)
        EXPECT_EQ(formatPoints(c.n, c.prefix), c.want) << c.n;
    EXPECT_EQ(formatPoints(42), "$42");
}

TEST(Helpers, NextPowerOfTwo) {
    const std::pair<int, int> cases[] = {
        {-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {90, 128}, {128, 128}, {129, 256}, {1 << 30, 1 << 30}};
    for (auto [n, want] : cases)
        EXPECT_EQ(getNextPowerOfTwo(n), want) << n;
    // The next power would be 2^31, beyond int, so it throws.
    EXPECT_THROW(getNextPowerOfTwo((1 << 30) + 1), std::out_of_range);
}

TEST(Helpers, StringBuilderJoinsPiecesAndFormats) {
    StringBuilder b;
    // Placeholders may repeat; {2} has no argument and {x} no index, so both stay as text.
    b.append("<node ").append("").appendFormat("a=\"{0}\" b=\"{1}\" a2=\"{0}\" keep={2} {x}", "1", 2.5);
    b.appendLine("/>").appendLine();
    EXPECT_EQ(b.toString(), "<node a=\"1\" b=\"2.5\" a2=\"1\" keep={2} {x}/>\n\n");
    b.replaceIn0("node", "objects");
    EXPECT_EQ(b.toString().rfind("<objects a=", 0), 0u);
    StringBuilder u;
    u.append("ё→").appendLine("x");
    // Length counts characters, not UTF-8 bytes: two symbols, "x" and the line end make 4.
    EXPECT_EQ(u.length(), 4u);
    u.replaceIn0("ё", "ab");
    EXPECT_EQ(u.length(), 5u);
    u.clear();
    EXPECT_EQ(u.length(), 0u);
    EXPECT_EQ(u.toString(), "");
}

} // namespace
