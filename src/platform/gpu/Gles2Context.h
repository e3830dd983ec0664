// The render context on OpenGL ES 2.0. It draws on whatever GL ES 2 context is current when it
// is made (the window code makes that context); it never creates or destroys the GL context.
//
// The back buffer (configureBackBuffer) is a rectangle of the window's drawable, placed by the
// window code: `placement` gives its top-left corner in drawable pixels and the drawable's size,
// so the logical screen can sit between bars. clear() paints the bars black.
#pragma once

#include <array>
#include <functional>
#include <unordered_set>

#include "platform/RenderContext.h"

namespace platform {

struct SamplerFlags; // platform/ShaderAssembler.h

struct Gles2Placement {
    int x = 0;              // back buffer's left edge in drawable pixels
    int y = 0;              // back buffer's top edge in drawable pixels (from the top)
    int drawableWidth = 0;  // 0: the same as the back buffer
    int drawableHeight = 0; // 0: the same as the back buffer
};

class Gles2Context final : public RenderContext {
  public:
    // `swap` shows the finished frame (for example SDL_GL_SwapWindow); it may be empty.
    explicit Gles2Context(Gles2Placement placement = {}, std::function<void()> swap = {});
    ~Gles2Context() override;

    void setPlacement(Gles2Placement placement);
    const Gles2Placement& placement() const { return placement_; }

    std::shared_ptr<VertexBuffer> createVertexBuffer(int numVertices, int data32PerVertex) override;
    std::shared_ptr<IndexBuffer> createIndexBuffer(int numIndices) override;
    std::shared_ptr<Texture> createTexture(int width, int height) override;
    std::shared_ptr<Program> createProgram() override;

    // Waits until the GPU has finished everything drawn so far (for measuring).
    void finish();
    // Waits for each frame at its presentation. Without a display nothing paces an offscreen
    // driver: it keeps queueing frames, and a long headless run grows without bound.
    void setFinishAfterPresent(bool on) { finishAfterPresent_ = on; }

    // Number of GL objects this context holds now (buffers, textures, programs).
    int liveObjects() const { return static_cast<int>(objects_.size()); }

    // Internal bookkeeping shared with the resource classes.
    struct Object;
    void forget(Object* object) { objects_.erase(object); }
    // Drops the cached GL bindings (after GL objects were made or freed behind the cache's back).
    void forgetNames();
    // After GL was used behind this context's back (its gathered draws are issued first, by the
    // caller's flush()): forgets everything it knows of GL's state and starts from a known one.
    void forgetGlState();
    // The GL name of a live texture of this context; 0 for anything else.
    unsigned textureName(const Texture& texture) const;

  protected:
    std::string doDriverInfo() const override;
    void doDispose() override;
    void doConfigureBackBuffer(int width, int height, bool antiAlias, bool depthAndStencil) override;
    void doSetVertexBufferAt(int index) override;
    void doClear(double red, double green, double blue, double alpha) override;
    void doDrawTriangles(const std::shared_ptr<IndexBuffer>& indices, int firstIndex,
                         int numTriangles) override;
    void doDrawBatch(const Batch& batch) override;
    void doPresent() override;
    PixelImage doReadBackBuffer() override;

  private:
    bool finishAfterPresent_ = false;
    int presentsSinceFinish_ = 0;
    void applyViewport();
    void resetGlState();
    void applyBlendAndCulling(BlendFactor source, BlendFactor destination, TriangleFace culling);
    void useProgram(unsigned name);
    void enableAttributes(unsigned mask);
    bool bindTextures(const std::array<std::shared_ptr<Texture>, kSamplers>& textures, unsigned samplers,
                      const SamplerFlags* flags);

    Gles2Placement placement_;
    std::function<void()> swap_;
    std::unordered_set<Object*> objects_;

    struct Attribute {
        bool dirty = true; // the GL pointer no longer matches the bound buffer
        bool enabled = false;
    };
    Attribute attributes_[kVertexAttributes];
    unsigned glTextures_[kSamplers] = {}; // names bound to each texture unit
    unsigned glProgram_ = 0;              // program in use
    // Blending and culling as GL has them (set when a draw needs them).
    bool glStateKnown_ = false;
    BlendFactor glBlendSource_ = BlendFactor::One, glBlendDestination_ = BlendFactor::Zero;
    TriangleFace glCulling_ = TriangleFace::None;
};

} // namespace platform
