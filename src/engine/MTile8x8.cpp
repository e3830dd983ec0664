/*
 * Keeps the cells of one 8 by 8 block and turns them into a vertex buffer that is rebuilt only
 * after a change. A grid takes a block from allocate, writes cells with setTile, and on drawing
 * calls recalcGlobals and then drawBlock, which rebuilds if needed. A block found empty at that
 * point leaves its grid and returns to the shared pool. After a context change, initContext makes
 * the shared index buffer and new vertex buffers for the blocks in use.
 */
#include "engine/MTile8x8.h"

#include "engine/Context.h"
#include "engine/MTileGrid.h"
#include "engine/TextureAccess.h"
#include "platform/RenderContext.h"

namespace engine {

VELLORUM_REFLECT(engine::MTile8x8, "engine.MTile8x8", engine::MSprite,
                 V_FIELD(tileW) V_FIELD(tileH) V_FIELD(wField) V_FIELD(hField))

namespace {

constexpr int VERTICES = 256;

struct Shared {
    std::vector<MTile8x8*> all;  // every block ever made
    std::vector<MTile8x8*> pool; // free blocks
    std::shared_ptr<platform::IndexBuffer> indices;
    // Room for a full block of 64 quads, reused by each rebuild.
    std::vector<float> staging = std::vector<float>(VERTICES * 4);
};
Shared& shared() {
    static auto* s = new Shared(); // lives for the whole run, like the blocks it lists
    return *s;
}

bool contextUsable() {
    return Context::context && !Context::context->disposed();
}

const Context::InitContextHook kInit(Context::INIT_TILE8X8, &MTile8x8::initContext);

} // namespace

// Cells are indexed by x first, and -1 marks an empty one.
MTile8x8::MTile8x8() {
    for (auto& col : map)
        for (int32_t& t : col)
            t = -1;
    shared().all.push_back(this);
}

size_t MTile8x8::pooled() {
    return shared().pool.size();
}

void MTile8x8::newPreConstruction() {
    MSprite::newPreConstruction();
    tileW = tileH = 80;
    wField = hField = 24;
}

// The cells are not reset here: a new block is emptied by its constructor and a pooled one by
// dispose.
MTile8x8* MTile8x8::allocate(MTileGrid* g) {
    auto& pool = shared().pool;
    MTile8x8* b;
    if (!pool.empty()) {
        b = pool.back();
        pool.pop_back();
    } else {
        b = new MTile8x8(); // blocks live for the whole run, like every pooled object
    }
    b->newPreConstruction();
    b->grid = g;
    b->parent = g;
    b->tileW = g->tileW;
    b->tileH = g->tileH;
    b->wField = g->wField;
    b->hField = g->hField;
    b->currentTexture = g->currentTexture();
    // The sheet metrics depend on the cell sizes and margins, so these are copied from the grid
    // first.
    b->sheet = b->currentTexture ? TileSheet::of(TextureAccess::halfWidth(b->currentTexture),
                                                 TextureAccess::halfHeight(b->currentTexture), b->tileW,
                                                 b->tileH, b->wField, b->hField)
                                 : TileSheet{};
    b->needsRebuild_ = true;
    b->triangles_ = 0;
    return b;
}

void MTile8x8::setTile(int x, int y, int32_t t) {
    if (map[x][y] == t) return;
    map[x][y] = t;
    needsRebuild_ = true;
}

void MTile8x8::clear() {
    for (auto& col : map)
        for (int32_t& t : col)
            t = -1;
    needsRebuild_ = true;
}

// Unlinks the block and pools it with empty cells. The grid's slot is not touched, so the caller
// has to clear it, or the grid would share the block with its next user.
void MTile8x8::dispose() {
    grid = nullptr;
    parent = nullptr;
    currentTexture = nullptr;
    shared().pool.push_back(this);
    clear();
}

void MTile8x8::recalcGlobals() {
    MSprite::recalcGlobals();
    currentTexture = grid ? grid->currentTexture() : nullptr;
    // Half the block's size: eight cells of 80 reach 320 to each side of the middle.
    w_Global = 4 * tileW;
    h_Global = 4 * tileH;
}

void MTile8x8::updateView() {
    triangles_ = 0;
    if (!vertexBuffer_) {
        // needsRebuild_ stays true here, which keeps drawBlock from taking the zero triangle count
        // for an empty block.
        if (!contextUsable()) return;
        vertexBuffer_ = Context::createVertexBuffer(VERTICES, 4);
    }
    auto& v = shared().staging;
    const int tiles = buildBlockQuads(map, tileW, tileH, wField, hField, sheet, v.data());
    triangles_ = tiles * 2;
    if (tiles > 0)
        vertexBuffer_->uploadFromVector(std::span<const float>(v.data(), static_cast<size_t>(tiles) * 16), 0,
                                        tiles * 4);
    needsRebuild_ = false;
}

bool MTile8x8::drawBlock() {
    if (needsRebuild_ || !vertexBuffer_) updateView();
    // Zero triangles mean an empty block only after a finished rebuild. The grid is told first,
    // since dispose forgets it.
    if (triangles_ == 0 && !needsRebuild_) {
        MTileGrid* g = grid;
        if (g) g->clearBlockSlot(this);
        dispose();
        return false;
    }
    if (!vertexBuffer_) return true;
    platform::RenderContext& c = *Context::context;
    const float vc[8] = {static_cast<float>(x_Global),
                         static_cast<float>(y_Global),
                         1,
                         -1,
                         static_cast<float>(sin_Global),
                         static_cast<float>(cos_Global),
                         static_cast<float>(alpha_Global),
                         0};
    c.setProgramConstants(platform::ProgramType::Vertex, 24, vc, 2);
    c.setVertexBufferAt(0, vertexBuffer_, 0, platform::VertexFormat::Float2);
    c.setVertexBufferAt(1, vertexBuffer_, 2, platform::VertexFormat::Float2);
    c.drawTriangles(shared().indices, 0, triangles_);
    // The streams now hold this block's own buffer, so the recorded number is voided.
    Context::currentVB = -1;
    return true;
}

void MTile8x8::initContext() {
    Shared& s = shared();
    std::vector<uint16_t> list(64 * 6);
    for (int k = 0; k < 64; ++k) {
        const uint16_t b = static_cast<uint16_t>(4 * k);
        const uint16_t q[6] = {
            static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1), b,
            static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
        std::copy(q, q + 6, list.begin() + k * 6);
    }
    s.indices = Context::createIndexBuffer(static_cast<int>(list.size()));
    s.indices->uploadFromVector(list, 0, static_cast<int>(list.size()));
    // Blocks waiting in the pool have no grid; they get a buffer when handed out and drawn.
    for (MTile8x8* b : s.pool)
        b->vertexBuffer_.reset();
    s.pool.clear();
    static const std::vector<float> zeros(VERTICES * 4, 0.0f);
    for (MTile8x8* b : s.all) {
        // Only blocks in use get a buffer at once; it is filled with zeros until the rebuild at
        // the next drawing.
        if (!b->grid) continue;
        b->vertexBuffer_ = Context::createVertexBuffer(VERTICES, 4);
        b->vertexBuffer_->uploadFromVector(zeros, 0, VERTICES);
        b->needsRebuild_ = true;
    }
}

} // namespace engine
