/*
 * Checks three separate pieces of map building: the edge masks of a tile grid, the grey noise and
 * the placing of resources. The grid is indexed x first, with -1 for an empty cell. A ground cell
 * holds the sum of its open sides: 1 right, 2 above, 4 left, 8 below.
 */
#include "Random.h"
#include "TileGridProcessor.h"
#include "generators/MapGenerator.h"
#include "platform/Noise.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(TileGridProcessor, EditRecomputesCellAndNeighbours) {
    engine::TileMap grid(3, std::vector<int32_t>(3, -1));
    TileGridProcessor::onTileEditCallback(grid, 1, 1, TileGridProcessor::GROUND);
    EXPECT_EQ(grid[1][1], 15); // alone: open on all sides (no removal here)
    TileGridProcessor::onTileEditCallback(grid, 2, 1, TileGridProcessor::GROUND);
    EXPECT_EQ(grid[2][1], 2 + 4 * 0 + 8 + 1); // left is ground now
    EXPECT_EQ(grid[1][1], 2 + 4 + 8);         // neighbour updated: right is ground
    TileGridProcessor::onTileEditCallback(grid, 1, 0, TileGridProcessor::GROUND);
    EXPECT_EQ(grid[1][0], 1 + 2 + 4); // outside above counts as open
    EXPECT_EQ(grid[1][1], 4 + 8);
    // Clearing the middle gives its neighbours their open side back: the cell above regains 8 and
    // the one to the right regains 4.
    TileGridProcessor::onTileEditCallback(grid, 1, 1, 0);
    EXPECT_EQ(grid[1][1], -1);
    EXPECT_EQ(grid[1][0], 1 + 2 + 4 + 8);
    EXPECT_EQ(grid[2][1], 1 + 2 + 4 + 8);
    // Edits outside the grid change nothing and do not fail.
    engine::TileMap before = grid;
    TileGridProcessor::onTileEditCallback(grid, -1, 5, TileGridProcessor::GROUND);
    EXPECT_EQ(grid, before);
    EXPECT_EQ(TileGridProcessor::typeNames()[TileGridProcessor::GROUND], "ground");
}

TEST(Noise, DeterministicRangeAndSeeded) {
    // The last argument is the seed; the third call differs from the first two in nothing else.
    const auto a = platform::fractalNoise(26, 128, 7, 9, 10, 1234);
    const auto b = platform::fractalNoise(26, 128, 7, 9, 10, 1234);
    const auto c = platform::fractalNoise(26, 128, 7, 9, 10, 1235);
    ASSERT_EQ(a.size(), 26u * 128u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Starting at the opposite extremes lets the first value replace both.
    int lo = 255, hi = 0;
    long sum = 0;
    for (uint8_t v : a) {
        lo = std::min<int>(lo, v);
        hi = std::max<int>(hi, v);
        sum += v;
    }
    // A usable spread around the middle grey: caves need both low and high values.
    EXPECT_LT(lo, 80);
    EXPECT_GT(hi, 176);
    EXPECT_NEAR(static_cast<double>(sum) / a.size(), 128, 30);
    EXPECT_THROW(platform::fractalNoise(0, 5, 5, 5, 10, 1), std::invalid_argument);
    EXPECT_THROW(platform::fractalNoise(5, 5, 0, 5, 10, 1), std::invalid_argument);
}

TEST(PlaceResource, InsideTheShaftRows) {
    generators::MapGenerator gen;
    // Width and height must be set before placing. Cells are 50 units wide, so W = 20 puts the
    // centre at x = 500 and the allowed x values are 400, 450, 550 and 600. With H = 100, y runs
    // from 600 to 4600.
    gen.W = 20;
    gen.H = 100;
    Random::seed(77);
    for (int i = 0; i < 2000; ++i) {
        const generators::ResourceSpot s = gen.placeResource();
        ASSERT_GE(s.y, 12 * 50);
        ASSERT_LE(s.y, (gen.H - 8) * 50);
        const double side = s.x - gen.W * 25;
        ASSERT_TRUE(side == 50 || side == -50 || side == 100 || side == -100) << side;
    }
}
