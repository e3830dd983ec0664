// The tile map text both ways and the tile sheet addressing.
#include <gtest/gtest.h>

#include "engine/MTileGridMap.h"

using engine::TileMap;
using engine::TileMapFormatError;
using engine::tileMapFromText;
using engine::tileMapToText;
using engine::TileSheet;

TEST(TileMapText, ReadsColumnByColumnAndWritesBackIdentically) {
    TileMap m = tileMapFromText("2,2,,6,,,");
    ASSERT_EQ(m.size(), 2u);
    ASSERT_EQ(m[0].size(), 2u);
    EXPECT_EQ(m[0][0], -1);
    EXPECT_EQ(m[0][1], 6); // column 0, row 1
    EXPECT_EQ(m[1][0], -1);
    EXPECT_EQ(m[1][1], -1);
    for (const char* s : {"2,2,,6,,,", "3,1,0,15,7,", "0,0,", "1,2,-5,123456,"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(tileMapToText(tileMapFromText(s)), s);
    }
    // a 25 by 25 map with a tile in every corner
    TileMap big(25, std::vector<int32_t>(25, -1));
    big[0][0] = 1;
    big[24][0] = 2;
    big[0][24] = 3;
    big[24][24] = 4;
    EXPECT_EQ(tileMapFromText(tileMapToText(big)), big);
}

TEST(TileMapText, ExtraValuesAreIgnoredAndBadTextsRefused) {
    EXPECT_EQ(tileMapFromText("1,1,4,9,9"), (TileMap{{4}}));
    const char* bad[] = {"", "2", "a,2,", "2,2,,6,", "2,2,,x,,,", "-1,2,", "2,2,1.5,,,,", "100000,100000,",
                         // a side beyond the limit, even of an empty map (millions of empty columns)
                         "6666666,0,", "0,6666666,"};
    for (const char* s : bad)
        EXPECT_THROW(tileMapFromText(s), TileMapFormatError) << s;
}

TEST(TileSheetTest, AddressesCellsWithMargins) {
    // 512 by 128 sheet (half sizes 256 by 64), 50-unit tiles with 7-unit margins
    TileSheet s = TileSheet::of(256, 64, 50, 50, 7, 7);
    EXPECT_EQ(s.perRow, 8);
    EXPECT_DOUBLE_EQ(s.cellU, 0.125);
    EXPECT_DOUBLE_EQ(s.cellV, 0.5);
    struct Case {
        int t;
        double u, v;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{7, 0.875, 0}, Case{9, 0.125, 0.5}, Case{15, 0.875, 0.5}}) {
        double u, v;
        s.corner(c.t, u, v);
        EXPECT_DOUBLE_EQ(u, c.u) << c.t;
        EXPECT_DOUBLE_EQ(v, c.v) << c.t;
    }
    // default grid cells (80 + 2 x 24 = 128) on the same sheet: 4 per row
    EXPECT_EQ(TileSheet::of(256, 64, 80, 80, 24, 24).perRow, 4);
    // no texture: no cells, and addressing stays harmless
    TileSheet none = TileSheet::of(0, 0, 50, 50, 7, 7);
    double u = 1, v = 1;
    none.corner(3, u, v);
    EXPECT_EQ(none.perRow, 0);
    EXPECT_EQ(u, 0);
}

TEST(TileBlockQuads, CoverCellsWidenedByTheMargins) {
    int32_t map8[8][8];
    for (auto& col : map8)
        for (int32_t& t : col)
            t = -1;
    map8[0][0] = 9;  // top-left cell
    map8[7][7] = 0;  // bottom-right cell
    map8[3][0] = -1; // empty stays out
    TileSheet sheet = TileSheet::of(256, 64, 50, 50, 7, 7);
    float v[256 * 4];
    int n = engine::buildBlockQuads(map8, 50, 50, 7, 7, sheet, v);
    ASSERT_EQ(n, 2);
    // block (0,0) sits at (200, 200) of its grid; y is flipped when drawn
    const double blockX = 4 * 50, blockY = 4 * 50;
    EXPECT_DOUBLE_EQ(blockX + v[0], -7); // left edge of tile (0, 0)
    EXPECT_DOUBLE_EQ(blockX + v[8], 57); // right edge
    EXPECT_DOUBLE_EQ(blockY - v[1], -7); // top edge (y up in the buffer)
    EXPECT_DOUBLE_EQ(blockY - v[5], 57); // bottom edge
    // tile 9: sheet column 1, row 1
    EXPECT_FLOAT_EQ(v[2], 0.125f);
    EXPECT_FLOAT_EQ(v[3], 0.5f);
    EXPECT_FLOAT_EQ(v[14], 0.25f);
    EXPECT_FLOAT_EQ(v[15], 1.0f);
    // second quad: cell (7, 7) from 343 to 407 in the grid
    EXPECT_DOUBLE_EQ(blockX + v[16], 343);
    EXPECT_DOUBLE_EQ(blockY - v[17], 343);
    EXPECT_DOUBLE_EQ(blockX + v[24], 407);
}

TEST(TileMapCheck, FindsTilesBeyondTheSheet) {
    struct Case {
        const char* tm;
        int cells;
        bool found;
        int x, y, tile;
    };
    const Case cases[] = {
        {"2,2,0,15,,3,", 16, false, 0, 0, 0},
        {"2,2,0,15,,16,", 16, true, 1, 1, 16},
        {"2,2,,,-2,,", 16, true, 1, 0, -2},
        {"1,1,4,", 4, true, 0, 0, 4},
    };
    for (const auto& c : cases) {
        auto b = engine::firstTileBeyond(tileMapFromText(c.tm), c.cells);
        ASSERT_EQ(b.has_value(), c.found) << c.tm;
        if (!b) continue;
        EXPECT_EQ(b->x, c.x) << c.tm;
        EXPECT_EQ(b->y, c.y) << c.tm;
        EXPECT_EQ(b->tile, c.tile) << c.tm;
    }
}
