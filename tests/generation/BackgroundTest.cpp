/*
 * Checks that a sky seed alone fixes the colour, planets and drift, and that the painter hook runs
 * only for a new seed or a forced repaint. Background keeps its colour and hook in static members,
 * so what one test sets stays for the next.
 */
#include "gameObjects/Background.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <cmath>

using gameObjects::Background;

namespace {
int paints = 0;
Background::SpaceTextures lastPaint;
void countPaint(const Background::SpaceTextures& t) {
    ++paints;
    lastPaint = t;
}
} // namespace

TEST(Background, SeedFixesSkyAndRepaintsOnlyForANewSeed) {
    Background::painter = countPaint;
    // Clears the remembered seed, so 5934 counts as new whatever ran before.
    Background::currentTextures = -1;
    paints = 0;
    const auto a = Background::seed(5934, {1.0, 0.5, 2.0});
    const double r = Background::spaceR, g = Background::spaceG, b = Background::spaceB;
    EXPECT_EQ(paints, 1);
    ASSERT_EQ(a.planets.size(), 3u);
    for (size_t i = 0; i < a.planets.size(); ++i) {
        // The size limit grows with the index: the third planet may reach 0.3 + 0.99 * 1.5 =
        // 1.785.
        const double grow = 0.5 * static_cast<double>(i + 1);
        EXPECT_GE(a.planets[i].scale, 0.3);
        EXPECT_LE(a.planets[i].scale, 0.3 + 0.99 * grow);
        EXPECT_GE(a.planets[i].x, 0);
        EXPECT_LT(a.planets[i].x, 750);
        EXPECT_LT(a.planets[i].y, 480);
    }
    EXPECT_DOUBLE_EQ(a.planets[1].vx, a.drift.sx * 0.5 * 0.04);
    const double k = std::hypot(a.drift.sx, a.drift.sy);
    EXPECT_GE(k, 1.0 - 1e-12);
    EXPECT_LE(k, 1.99 + 1e-12);

    // Disturbs the shared generator, so equal results can come only from the seed passed in.
    Random::seed(1);
    const auto again = Background::seed(5934, {1.0, 0.5, 2.0});
    EXPECT_EQ(paints, 1); // same seed: laid out again, nothing painted
    EXPECT_DOUBLE_EQ(again.drift.sx, a.drift.sx);
    EXPECT_DOUBLE_EQ(again.planets[2].scale, a.planets[2].scale);

    Background::createBGtextures(); // after a context loss: forced, same seed
    EXPECT_EQ(paints, 2);
    EXPECT_DOUBLE_EQ(Background::spaceR, r);
    EXPECT_DOUBLE_EQ(Background::spaceG, g);
    EXPECT_DOUBLE_EQ(Background::spaceB, b);
    EXPECT_DOUBLE_EQ(lastPaint.stars[2], r);
    EXPECT_DOUBLE_EQ(lastPaint.planets[1][12], b);
    // The hook is static and would otherwise keep counting in later tests.
    Background::painter = nullptr;
}

TEST(Background, SpaceColourRanges) {
    for (int s = 0; s < 300; ++s) {
        Background::createBGtextures(s * 7 + 1);
        ASSERT_GE(Background::spaceR * 255, 20 - 1e-9);
        ASSERT_LE(Background::spaceR * 255, 59 + 1e-9);
        ASSERT_GE(Background::spaceG * 255, 12 - 1e-9);
        ASSERT_LE(Background::spaceG * 255, 35 + 1e-9);
        ASSERT_LE(Background::spaceB * 255, 59 + 1e-9);
    }
}
