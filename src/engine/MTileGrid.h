#pragma once
// A planet's terrain: a map of tile numbers (-1 empty), each naming a cell of
// one tile sheet, drawn in blocks of 8 by 8 tiles that each hold one vertex
// buffer and cost one draw call. Blocks that hold no tile go back to a pool.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/MDisplayObjectContainer.h"
#include "engine/MTile8x8.h"
#include "engine/MTileGridMap.h"

namespace engine {

class MTexture;

class MTileGrid : public MDisplayObjectContainer {
    VELLORUM_CLASS(MTileGrid)

    static constexpr int BLOCKS = 16; // per side: at most 128 by 128 tiles drawn

    TileMap map; // map[x][y]
    int32_t W = 25;
    int32_t H = 25;
    double tileW = 80;
    double tileH = 80;
    double wField = 24;
    double hField = 24;

    int32_t getImage() const { return image_; }
    void setImage(int32_t id);
    MTexture* currentTexture() const { return texture_; }

    int32_t getTile(int32_t x, int32_t y) const;
    void setTile(int32_t x, int32_t y, int32_t tile);
    void setMap(const TileMap* m);
    void renewAllMap();
    void clear();

    static std::string mapToXML(const TileMap& m) { return tileMapToText(m); }
    static TileMap mapFromXML(const std::string& s) { return tileMapFromText(s); }
    static TileMap cloneMap(const TileMap& m) { return m; }

    MTile8x8* block(int bx, int by) const {
        return blocks_[static_cast<size_t>(by)][static_cast<size_t>(bx)];
    }
    void clearBlockSlot(MTile8x8* b);

    void newPreConstruction() override;
    void constructor() override;
    void destructor() override;
    void render() override;

  private:
    void returnBlocks();
    int32_t image_ = -1;
    MTexture* texture_ = nullptr;
    std::array<std::array<MTile8x8*, BLOCKS>, BLOCKS> blocks_{};
};

} // namespace engine
