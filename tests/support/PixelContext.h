#pragma once
// A render context that keeps the pixels of every texture it makes, so tests can look at what
// was uploaded (painted frames, refilled textures). It draws nothing.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/MTexture.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"
#include "platform/RenderContext.h"

namespace testgpu {

// A context that keeps every texture's pixels, so tests can look at what was uploaded.
class PixelContext final : public platform::RenderContext {
  public:
    struct Tex final : platform::Texture {
        Tex(const void* o, std::shared_ptr<bool> a, int w, int h, int* frees)
            : Texture(o, std::move(a), w, h), frees_(frees) {}
        void uploadFromPixels(const uint32_t* px, int stride) override {
            if (stride == 0) stride = width();
            pixels.assign(size_t(width()) * size_t(height()), 0);
            for (int y = 0; y < height(); ++y)
                for (int x = 0; x < width(); ++x)
                    pixels[size_t(y * width() + x)] = px[size_t(y * stride + x)];
        }
        uint32_t at(int x, int y) const { return pixels[size_t(y * width() + x)]; }
        std::vector<uint32_t> pixels;

      protected:
        void release() override { ++*frees_; }

      private:
        int* frees_;
    };

    int created = 0;
    int frees = 0;

    std::shared_ptr<platform::VertexBuffer> createVertexBuffer(int, int) override {
        throw std::logic_error("unused");
    }
    std::shared_ptr<platform::IndexBuffer> createIndexBuffer(int) override {
        throw std::logic_error("unused");
    }
    std::shared_ptr<platform::Texture> createTexture(int w, int h) override {
        if (disposed()) throw std::runtime_error("context disposed");
        ++created;
        return std::make_shared<Tex>(self(), aliveFlag(), w, h, &frees);
    }
    std::shared_ptr<platform::Program> createProgram() override { throw std::logic_error("unused"); }

  protected:
    std::string doDriverInfo() const override { return "pixels"; }
    void doDispose() override {}
    void doConfigureBackBuffer(int, int, bool, bool) override {}
    void doClear(double, double, double, double) override {}
    void doDrawTriangles(const std::shared_ptr<platform::IndexBuffer>&, int, int) override {}
    void doDrawBatch(const platform::Batch&) override {}
    void doPresent() override {}
    platform::PixelImage doReadBackBuffer() override { return {}; }
};

inline const PixelContext::Tex& pixelsOf(const engine::MTexture* t) {
    return *static_cast<const PixelContext::Tex*>(t->t.get());
}

// A texture store on a PixelContext, built from a test registry whose pictures are in `dir`.
class PixelStore {
  public:
    PixelStore(const std::string& dir, const char* registry) {
        platform::Picture::setSearchDirs({dir});
        engine::reest::Reests::reset();
        engine::reest::Reests::greest.fromXML(registry);
        engine::reest::Reests::greest.initTextureRectangleData(engine::TextureCreator::resolvePicture);
        engine::system::MT::reset();
        engine::TextureCreator::textureSizing = 1;
        newContext();
    }
    ~PixelStore() {
        engine::system::MT::reset();
        engine::Context::context = nullptr;
        engine::TextureCreator::textureSizing = 1;
        engine::reest::Reests::reset();
        platform::Picture::setSearchDirs({});
    }
    PixelStore(const PixelStore&) = delete;
    PixelStore& operator=(const PixelStore&) = delete;
    // A new context, as after a loss: the store rebuilds every set from its picture.
    void newContext() {
        ctx = std::make_unique<PixelContext>();
        engine::Context::context = ctx.get();
        engine::system::MT::initAll();
    }
    std::unique_ptr<PixelContext> ctx;
};

} // namespace testgpu
