/*
 * Holds a map of tile numbers and draws it through 8 by 8 blocks that are made on demand. The map
 * is the full record, and setTile copies each change into the block covering the cell. render
 * binds the texture and the sprite program once, then lets each block on the screen draw itself.
 * Blocks come from a shared pool and go back when they turn out empty, when the grid is recycled
 * or in destructor. Code that writes W, H or map directly must call renewAllMap afterwards.
 */
#include "engine/MTileGrid.h"

#include <algorithm>

#include "engine/Context.h"
#include "engine/Lib.h"
#include "engine/TextureAccess.h"
#include "engine/system/Log.h"
#include "platform/RenderContext.h"

namespace engine {

VELLORUM_REFLECT(engine::MTileGrid, "engine.MTileGrid", engine::MDisplayObjectContainer,
                 V_FIELD(W) V_FIELD(H) V_FIELD(tileW) V_FIELD(tileH) V_FIELD(wField) V_FIELD(hField).prop(
                     "image", [](Self& s) { return s.getImage(); }, [](Self& s, int32_t v) { s.setImage(v); })
                     V_METHOD(renewAllMap) V_METHOD(clear))

void MTileGrid::setImage(int32_t id) {
    // The requested number is kept even when the texture falls back to the first one of set 0.
    image_ = id;
    texture_ = nullptr;
    auto set = TextureAccess::set(id);
    if (set.empty() || !set[0]) set = TextureAccess::set(0);
    if (!set.empty()) texture_ = set[0];
    // Blocks made before keep their cells; they take the new sheet's metrics.
    for (auto& row : blocks_)
        for (MTile8x8* b : row)
            if (b) {
                b->currentTexture = texture_;
                b->sheet = texture_ ? TileSheet::of(TextureAccess::halfWidth(texture_),
                                                    TextureAccess::halfHeight(texture_), b->tileW, b->tileH,
                                                    b->wField, b->hField)
                                    : TileSheet{};
                b->clear(); // cells are written again below
            }
    for (size_t x = 0; x < map.size(); ++x)
        for (size_t y = 0; y < map[x].size(); ++y)
            if (x < 128 && y < 128)
                if (MTile8x8* b = blocks_[y / 8][x / 8])
                    b->setTile(static_cast<int>(x % 8), static_cast<int>(y % 8), map[x][y]);
}

// Cells outside the map read as -1, the same as empty ones.
int32_t MTileGrid::getTile(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= map.size() ||
        static_cast<size_t>(y) >= map[static_cast<size_t>(x)].size())
        return -1;
    return map[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

// Writes outside the map are ignored; the map does not grow.
void MTileGrid::setTile(int32_t x, int32_t y, int32_t tile) {
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= map.size() ||
        static_cast<size_t>(y) >= map[static_cast<size_t>(x)].size())
        return;
    map[static_cast<size_t>(x)][static_cast<size_t>(y)] = tile;
    const int bx = x / 8, by = y / 8;
    if (bx >= BLOCKS || by >= BLOCKS) return; // kept in the map, never drawn
    MTile8x8*& b = blocks_[static_cast<size_t>(by)][static_cast<size_t>(bx)];
    // Even -1 creates a block here; drawBlock hands it back if it stays empty.
    if (!b) {
        b = MTile8x8::allocate(this);
        // A block is placed by its middle: column 1 with cells 80 wide gets x = (8 + 4) * 80 =
        // 960.
        b->x = (8 * bx + 4) * tileW;
        b->y = (8 * by + 4) * tileH;
    }
    b->setTile(x % 8, y % 8, tile);
}

// Copies the map, so the caller keeps its own. The height comes from the first column, and
// renewAllMap brings the others to it.
void MTileGrid::setMap(const TileMap* m) {
    if (!m) return;
    map = *m;
    W = static_cast<int32_t>(map.size());
    H = W ? static_cast<int32_t>(map[0].size()) : 0;
    renewAllMap();
}

// Makes the map W by H and sends each cell to its block. Negative sizes count as 0.
void MTileGrid::renewAllMap() {
    const size_t w = static_cast<size_t>(std::max(W, 0));
    const size_t h = static_cast<size_t>(std::max(H, 0));
    bool sized = map.size() == w;
    for (const auto& col : map)
        sized = sized && col.size() == h;
    if (!sized) {
        // Cells in both the old and new size keep their tiles and added ones start at -1: going
        // from 2 by 2 to 3 by 2 adds one empty column.
        TileMap fresh(w, std::vector<int32_t>(h, -1));
        for (size_t x = 0; x < std::min(w, map.size()); ++x)
            for (size_t y = 0; y < std::min(h, map[x].size()); ++y)
                fresh[x][y] = map[x][y];
        map = std::move(fresh);
    }
    for (size_t x = 0; x < w; ++x)
        for (size_t y = 0; y < h; ++y)
            setTile(static_cast<int32_t>(x), static_cast<int32_t>(y), map[x][y]);
}

// Empties the cells but keeps the map's size; the blocks go back to the pool when they are next
// drawn.
void MTileGrid::clear() {
    for (size_t x = 0; x < map.size(); ++x)
        for (size_t y = 0; y < map[x].size(); ++y)
            setTile(static_cast<int32_t>(x), static_cast<int32_t>(y), -1);
}

// Only forgets the pointer. drawBlock calls this and then disposes of the block itself.
void MTileGrid::clearBlockSlot(MTile8x8* b) {
    for (auto& row : blocks_)
        for (MTile8x8*& slot : row)
            if (slot == b) slot = nullptr;
}

void MTileGrid::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    // The blocks go back before the map and sizes are reset, so a recycled grid shows nothing of
    // its former use. The constructor then builds an empty map of the size held in W and H.
    returnBlocks();
    map.clear();
    W = H = 25;
    tileW = tileH = 80;
    wField = hField = 24;
    image_ = -1;
    texture_ = nullptr;
}

void MTileGrid::returnBlocks() {
    for (auto& row : blocks_)
        for (MTile8x8*& b : row)
            if (b) {
                b->dispose();
                // dispose leaves the slot alone, and a pointer kept here would reach a block that
                // another grid may have taken.
                b = nullptr;
            }
}

void MTileGrid::constructor() {
    renewAllMap();
}

void MTileGrid::destructor() {
    returnBlocks();
}

void MTileGrid::render() {
    if (!texture_ || !Context::context || Context::context->disposed()) return;
    auto gpu = textureOf(texture_);
    if (!gpu) return;
    platform::RenderContext& c = *Context::context;
    // The blocks share one texture, so drawBlock does not bind it and relies on this call.
    c.setTextureAt(0, gpu);
    if (Context::currentPROGRAMM != Context::D_SPRITE_PROGRAMM) TextureAccess::setSpriteProgramm();
    for (int by = 0; by < BLOCKS; ++by)
        for (int bx = 0; bx < BLOCKS; ++bx) {
            MTile8x8* b = blocks_[static_cast<size_t>(by)][static_cast<size_t>(bx)];
            if (!b) continue;
            // The blocks are not children, so their screen values are refreshed here, before the
            // off-screen test reads them.
            b->recalcGlobals();
            if (b->outOfScreen()) continue;
            // This may pool the block and clear its slot, so b must not be used afterwards.
            b->drawBlock();
        }
}

namespace {

// The library hands each grid its prototype's map text.
const bool kLibraryHandler = [] {
    // Registered during static initialisation: the first handler reads a map from text, the second
    // writes it back, giving nothing for an empty map.
    Lib::setTileMapHandler(
        MTileGrid::staticClass(),
        {[](system::Reflected* o, const std::string* text) {
             if (!text) return;
             auto* grid = static_cast<MTileGrid*>(o);
             try {
                 // The whole text is parsed before setMap runs, so a failure leaves the grid's map
                 // as it was.
                 const TileMap m = tileMapFromText(*text);
                 grid->setMap(&m);
             } catch (const std::exception& e) {
                 // The data check reports it; the grid keeps its own size.
                 system::log(std::string("Tile map error: the grid's tile map does not read: ") + e.what());
             }
         },
         [](system::Reflected* o) -> std::optional<std::string> {
             auto* grid = static_cast<MTileGrid*>(o);
             if (grid->map.empty()) return std::nullopt;
             return MTileGrid::mapToXML(grid->map);
         }});
    return true;
}();

} // namespace

} // namespace engine
