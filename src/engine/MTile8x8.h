#pragma once
// One 8 by 8 block of a tile grid with its own vertex buffer of quads. Never a
// child in the tree: it only points at its grid as parent, so its screen
// values follow the grid's.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/MSprite.h"
#include "engine/MTileGridMap.h"

namespace platform {
class VertexBuffer;
class IndexBuffer;
} // namespace platform

namespace engine {

class MTileGrid;
class MTexture;

class MTile8x8 : public MSprite {
    VELLORUM_CLASS(MTile8x8)

    MTile8x8();

    int32_t map[8][8];
    double tileW = 80, tileH = 80, wField = 24, hField = 24;
    MTileGrid* grid = nullptr;
    TileSheet sheet;

    // A block from the pool (or a new one), linked to the grid, with its cell
    // sizes, margins and texture metrics.
    static MTile8x8* allocate(MTileGrid* grid);
    int32_t getTile(int x, int y) const { return map[x][y]; }
    void setTile(int x, int y, int32_t t);
    void clear();
    void dispose();

    bool needsRebuild() const { return needsRebuild_; }
    int triangleCount() const { return triangles_; }
    bool hasVertexBuffer() const { return vertexBuffer_ != nullptr; }

    void newPreConstruction() override; // cell sizes and margins back to their defaults
    void recalcGlobals() override;
    void render() override {} // drawn by its grid
    // Draws the block; returns false when it turned out empty and went back to the pool.
    bool drawBlock();
    void updateView();

    static void initContext();
    static size_t pooled();

  private:
    bool needsRebuild_ = true;
    int triangles_ = 0;
    std::shared_ptr<platform::VertexBuffer> vertexBuffer_;
};

} // namespace engine
