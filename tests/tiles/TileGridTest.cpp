// Tile grids: cells into 8x8 blocks, block removal, out-of-range writes,
// growth, drawing per block, context loss.
#include <gtest/gtest.h>

#include "engine/MTileGrid.h"
#include "support/GpuFixture.h"

using engine::MTile8x8;
using engine::MTileGrid;
using engine::system::ClassTable;

namespace {

class TileGridTest : public testgpu::GpuTest {
  protected:
    // A 50-unit tile with 7-unit margins takes 64 pixels, so this sheet holds 8 by 2 cells, tiles
    // 0 to 15. The tests keep to these numbers.
    void SetUp() override {
        GpuTest::SetUp();
        addTexture(26, 256, 64); // 512 by 128 sheet
    }
    // The fields are filled in before constructorInner runs. A later change of W or H needs
    // renewAllMap, and a change of x or y needs recalcGlobals. The caller gives the grid back with
    // remove().
    MTileGrid* grid(int w, int h) {
        auto* g = ClassTable::make<MTileGrid>();
        g->tileW = g->tileH = 50;
        g->wField = g->hField = 7;
        g->setImage(26);
        g->W = w;
        g->H = h;
        g->constructorInner();
        g->recalcGlobals();
        return g;
    }
};

} // namespace

TEST_F(TileGridTest, CellsGoIntoTheirBlocks) {
    MTileGrid* g = grid(25, 25);
    EXPECT_EQ(g->block(0, 0), g->block(0, 0));
    g->setTile(9, 17, 5);
    EXPECT_EQ(g->getTile(9, 17), 5);
    // Cell (9, 17) falls into block (9 / 8, 17 / 8) = (1, 2) at inner cell (1, 1). A block is
    // placed by its centre, four cells in: 8 + 4 = 12 and 16 + 4 = 20 cells.
    MTile8x8* b = g->block(1, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTile(1, 1), 5);
    EXPECT_DOUBLE_EQ(b->x, 12 * 50);
    EXPECT_DOUBLE_EQ(b->y, 20 * 50);
    EXPECT_EQ(b->sheet.perRow, 8);
    g->remove();
}

TEST_F(TileGridTest, OutOfRangeWritesChangeNothing) {
    MTileGrid* g = grid(25, 25);
    // The whole map is compared as text, so a write that landed in some other cell would show up
    // too.
    const std::string before = MTileGrid::mapToXML(g->map);
    g->setTile(200, 3, 5);
    g->setTile(-1, 0, 5);
    g->setTile(3, 25, 5);
    EXPECT_EQ(MTileGrid::mapToXML(g->map), before);
    // Reading outside the map gives -1, the same value as an empty cell.
    EXPECT_EQ(g->getTile(200, 3), -1);
    g->remove();
}

TEST_F(TileGridTest, GrowingKeepsTilesAndAddsEmptyColumns) {
    MTileGrid* g = grid(25, 25);
    // 7 and 25 share no factor, so each column gets a row of its own: column 4 has tile 4 in row
    // 28 % 25 = 3. The % 16 keeps the tiles within the sheet.
    for (int x = 0; x < 25; ++x)
        g->setTile(x, (x * 7) % 25, x % 16);
    g->W = 30;
    g->renewAllMap();
    ASSERT_EQ(g->map.size(), 30u);
    for (int x = 0; x < 25; ++x)
        EXPECT_EQ(g->getTile(x, (x * 7) % 25), x % 16);
    for (int x = 25; x < 30; ++x)
        for (int y = 0; y < 25; ++y)
            EXPECT_EQ(g->getTile(x, y), -1);
    // a map bigger than the block area keeps its far cells in the map only
    g->W = 140;
    g->renewAllMap();
    // Column 135 would belong to block column 135 / 8 = 16. getTile still finds the tile because
    // it is kept in the map.
    g->setTile(135, 1, 3);
    EXPECT_EQ(g->getTile(135, 1), 3);
    g->remove();
}

TEST_F(TileGridTest, EmptiedBlockVanishesAtTheNextDrawing) {
    MTileGrid* g = grid(16, 8);
    g->setTile(2, 2, 1);
    g->setTile(12, 2, 4);
    // The context goes on collecting draws, so the count taken here marks where this render's
    // calls begin.
    const size_t before = ctx->draws().size();
    g->render();
    auto draws = drawsSince(before);
    ASSERT_EQ(draws.size(), 2u); // one call per block with tiles
    for (auto* d : draws)
        EXPECT_TRUE(d->problems.empty()) << d->problems.front();
    EXPECT_EQ(draws[0]->numTriangles, 2);
    MTile8x8* b = g->block(0, 0);
    ASSERT_NE(b, nullptr);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            g->setTile(x, y, -1);
    EXPECT_EQ(g->block(0, 0), b); // still there until drawn
    // The pool is counted after the cells are cleared and before the render, so the one extra
    // block can be put down to the render.
    const size_t pooled = MTile8x8::pooled();
    g->render();
    EXPECT_EQ(g->block(0, 0), nullptr);
    EXPECT_EQ(MTile8x8::pooled(), pooled + 1);
    EXPECT_NE(g->block(1, 0), nullptr);
    g->remove();
}

TEST_F(TileGridTest, TileIsDrawnOverItsCellWidenedByTheMargins) {
    MTileGrid* g = grid(8, 8);
    g->x = 100;
    g->y = 50;
    g->recalcGlobals();
    g->setTile(0, 0, 9);
    const size_t before = ctx->draws().size();
    g->render();
    auto draws = drawsSince(before);
    ASSERT_EQ(draws.size(), 1u);
    // The starting values lie outside the clip range of -1 to 1, so the first vertex replaces them
    // all.
    float minX = 10, maxX = -10, minY = 10, maxY = -10;
    for (const auto& v : draws[0]->vertices) {
        minX = std::min(minX, v.position[0]);
        maxX = std::max(maxX, v.position[0]);
        minY = std::min(minY, v.position[1]);
        maxY = std::max(maxY, v.position[1]);
        // tile 9: sheet column 1, row 1 (u 0.125 to 0.25, v 0.5 to 1)
        EXPECT_TRUE(v.varyings[0][0] >= 0.125f - 1e-6f && v.varyings[0][0] <= 0.25f + 1e-6f);
        EXPECT_TRUE(v.varyings[0][1] >= 0.5f - 1e-6f && v.varyings[0][1] <= 1.0f + 1e-6f);
    }
    // x from 100 - 7 to 100 + 57, y from 50 - 7 to 50 + 57 (clip y points up)
    EXPECT_NEAR((minX + 1) * 375, 93, 1e-3);
    EXPECT_NEAR((maxX + 1) * 375, 157, 1e-3);
    EXPECT_NEAR((1 - maxY) * 240, 43, 1e-3);
    EXPECT_NEAR((1 - minY) * 240, 107, 1e-3);
    g->remove();
}

TEST_F(TileGridTest, BlocksRebuildAfterAContextLossAndReturnOnDestroy) {
    MTileGrid* g = grid(25, 25);
    g->setTile(1, 1, 0);
    g->setTile(10, 5, 15);
    g->render();
    // The first render has drawn both blocks on the old context. The count below is taken after
    // the change because ctx now stands for the new one.
    newContext();
    const size_t before = ctx->draws().size();
    g->render();
    EXPECT_EQ(ctx->draws().size(), before + 2);
    EXPECT_TRUE(ctx->allProblems().empty()) << ctx->allProblems().front();
    const size_t pooled = MTile8x8::pooled();
    g->remove();
    EXPECT_GE(MTile8x8::pooled(), pooled + 2);
}

// The grid helper is not used, because setMap brings the size with it. The text gives width,
// height and then the cells column by column, with an empty entry for no tile, so 6 is column 0,
// row 1.
TEST_F(TileGridTest, MapFromTheLibraryTextFillsTheBlocks) {
    auto* g = ClassTable::make<MTileGrid>();
    g->setImage(26);
    const auto m = MTileGrid::mapFromXML("2,2,,6,,,");
    g->setMap(&m);
    EXPECT_EQ(g->W, 2);
    EXPECT_EQ(g->H, 2);
    EXPECT_EQ(g->getTile(0, 1), 6);
    ASSERT_NE(g->block(0, 0), nullptr);
    EXPECT_EQ(g->block(0, 0)->getTile(0, 1), 6);
    EXPECT_EQ(MTileGrid::mapToXML(g->map), "2,2,,6,,,");
    g->remove();
}

TEST_F(TileGridTest, OnlyBlocksOnScreenAreDrawnAndShrinkingKeepsBlocks) {
    MTileGrid* g = grid(40, 40);
    g->setTile(1, 1, 2);   // block (0, 0), on screen
    g->setTile(35, 35, 3); // block (4, 4): centre (1800, 1800), far off screen
    size_t before = ctx->draws().size();
    g->render();
    EXPECT_EQ(ctx->draws().size(), before + 1);
    // Shifting by -1600 brings block (4, 4), which spans 1600 to 2000, to 0 to 400 on the screen
    // and pushes block (0, 0) off it.
    g->x = -1600;
    g->y = -1600;
    g->recalcGlobals();
    before = ctx->draws().size();
    g->render();
    EXPECT_EQ(ctx->draws().size(), before + 1); // now only the far block
    // a smaller size leaves the blocks beyond it as they are: game code empties first
    g->W = g->H = 10;
    g->renewAllMap();
    EXPECT_EQ(g->map.size(), 10u);
    ASSERT_NE(g->block(4, 4), nullptr);
    // Cell (35, 35) is inner cell (3, 3), as 35 - 32 = 3. The map has been cut to 10 columns, so
    // here the block holds a tile that the map no longer has.
    EXPECT_EQ(g->block(4, 4)->getTile(3, 3), 3);
    g->remove();
}
