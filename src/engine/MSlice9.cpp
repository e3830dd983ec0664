/*
 * Draws panels whose corners keep their size, each from a vertex buffer rebuilt when its scale
 * changes. recalcGlobals picks the texture from animation and frame, and render takes a buffer if
 * needed, refills stale geometry and draws with the ordinary sprite program. Buffers go back to a
 * shared pool when a scene hides or a panel is recycled. A new context drops them all, and each
 * panel builds its own again at its next draw.
 */
#include "engine/MSlice9.h"

#include "engine/Context.h"
#include "engine/TextureAccess.h"
#include "platform/RenderContext.h"

namespace engine {

VELLORUM_REFLECT(engine::MSlice9, "engine.MSlice9", engine::MDisplayObjectContainer,
                 V_FIELD(animation) V_FIELD(frame) V_METHOD(checkBuffersAndUpdateView))

namespace {

// One staging array serves all panels because updateView fills and uploads it within a single
// call.
struct Shared {
    std::vector<MSlice9*> all;
    std::vector<std::shared_ptr<platform::VertexBuffer>> pool;
    std::shared_ptr<platform::IndexBuffer> indices;
    std::array<float, 64> staging{};
};
Shared& shared() {
    static auto* s = new Shared(); // lives for the whole run, like the panels it lists
    return *s;
}

bool contextUsable() {
    return Context::context && !Context::context->disposed();
}

const Context::InitContextHook kInit(Context::INIT_SLICE9, &MSlice9::initContext);

} // namespace

MSlice9::MSlice9() {
    shared().all.push_back(this);
}

void MSlice9::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    giveBackBuffer();
    animation = 0;
    frame = 0;
    set_.clear();
    texture_ = nullptr;
    takenAnimation_ = -1;
    takenFrame_ = -1;
    geometryStale_ = true;
}

void MSlice9::onSceneShow() {
    // Forgetting what was taken makes the next recalcGlobals fetch the texture set again, even if
    // animation is unchanged.
    takenAnimation_ = -1;
    takenFrame_ = -1;
}

void MSlice9::recalcGlobals() {
    MDisplayObjectContainer::recalcGlobals();
    if (animation != takenAnimation_) {
        texture_ = nullptr;
        takenAnimation_ = animation;
        set_ = TextureAccess::set(animation);
        // Forces the frame step below to choose from the new set although frame itself may be the
        // same.
        takenFrame_ = -1;
        geometryStale_ = true;
    }
    if (frame != takenFrame_) {
        takenFrame_ = frame;
        if (!set_.empty()) {
            // A frame past the end shows the last texture: with three textures, frame 7 gives
            // index 2.
            size_t i = frame < 0 ? 0 : static_cast<size_t>(frame);
            texture_ = set_[std::min(i, set_.size() - 1)];
        }
    }
    if (texture_) {
        w_Global = scaleX * TextureAccess::halfWidth(texture_);
        h_Global = scaleY * TextureAccess::halfHeight(texture_);
    } else {
        w_Global = h_Global = 0;
    }
}

bool MSlice9::takeBuffer() {
    if (vertexBuffer_) return true;
    if (!contextUsable()) return false;
    auto& pool = shared().pool;
    if (!pool.empty()) {
        // A pooled buffer still holds another panel's geometry, so taking one must be followed by
        // updateView.
        vertexBuffer_ = std::move(pool.back());
        pool.pop_back();
    } else {
        vertexBuffer_ = Context::createVertexBuffer(SLICE9_VERTICES, 4);
    }
    return true;
}

void MSlice9::giveBackBuffer() {
    if (!vertexBuffer_) return;
    // Only a living buffer is worth pooling; a dead one is simply released.
    if (vertexBuffer_->alive()) shared().pool.push_back(std::move(vertexBuffer_));
    vertexBuffer_.reset();
}

void MSlice9::updateView() {
    builtScaleX_ = scaleX;
    builtScaleY_ = scaleY;
    geometryStale_ = false;
    auto& g = shared().staging;
    slice9Grid(scaleX, scaleY, g);
    ++rebuilds_;
    if (vertexBuffer_) vertexBuffer_->uploadFromVector(g, 0, SLICE9_VERTICES);
}

void MSlice9::checkBuffersAndUpdateView() {
    takeBuffer();
    updateView();
}

void MSlice9::render() {
    if (outOfScreen()) return;
    if (!contextUsable()) return;
    // A new scale changes the grid itself, not just the overall size, so the vertices must be
    // computed again.
    if (scaleX != builtScaleX_ || scaleY != builtScaleY_ || geometryStale_) checkBuffersAndUpdateView();
    if (!texture_) return;
    auto texture = textureOf(texture_);
    if (!texture) return;
    if (Context::currentPROGRAMM != Context::D_SPRITE_PROGRAMM) TextureAccess::setSpriteProgramm();
    // After onSceneHide the scale can be unchanged and the geometry not stale while the buffer is
    // gone; it is taken and filled here.
    if (!vertexBuffer_) checkBuffersAndUpdateView();
    platform::RenderContext& c = *Context::context;
    // The pivot offset is turned with the panel: at 90 degrees, midX 10 and midY 0 move the centre
    // by 10 in y.
    const double cx = x_Global + cos_Global * midX - sin_Global * midY;
    const double cy = y_Global + sin_Global * midX + cos_Global * midY;
    // The panel binds its own buffer, so the shared record is invalidated; otherwise the next
    // sprite would skip binding the common quad.
    Context::currentVB = -1;
    c.setVertexBufferAt(0, vertexBuffer_, 0, platform::VertexFormat::Float2);
    c.setVertexBufferAt(1, vertexBuffer_, 2, platform::VertexFormat::Float2);
    const float vc[8] = {static_cast<float>(cx),           static_cast<float>(cy),
                         static_cast<float>(w_Global),     static_cast<float>(h_Global),
                         static_cast<float>(sin_Global),   static_cast<float>(cos_Global),
                         static_cast<float>(alpha_Global), 0};
    c.setProgramConstants(platform::ProgramType::Vertex, 24, vc, 2);
    c.setTextureAt(0, texture);
    c.drawTriangles(shared().indices, 0, SLICE9_TRIANGLES);
}

void MSlice9::onSceneHide() {
    // Covers every panel, not just those of the hidden scene; one that is still drawn takes a
    // buffer again in render.
    for (MSlice9* p : shared().all)
        p->giveBackBuffer();
}

void MSlice9::initContext() {
    Shared& s = shared();
    const auto& idx = slice9Indices();
    s.indices = Context::createIndexBuffer(static_cast<int>(idx.size()));
    s.indices->uploadFromVector(idx, 0, static_cast<int>(idx.size()));
    // Buffers of the previous context are dropped, not pooled, and the stale mark makes every
    // panel upload afresh.
    s.pool.clear();
    for (MSlice9* p : s.all) {
        p->vertexBuffer_.reset();
        p->geometryStale_ = true;
    }
}

} // namespace engine
