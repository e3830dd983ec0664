/*
 * Runs drawing code against a context that records its draws, with small structs owned by the
 * fixture passing as engine textures. SetUp installs the texture hooks, which turn each engine
 * pointer back into such a struct, and then makes the first context. A test adds textures under an
 * id, draws, and reads the new records from the index it noted beforehand. Replacing the context
 * in mid-test gives every added texture fresh GPU storage. The texture sets and the sprite program
 * are static and outlive a fixture, so TearDown has to empty them.
 */
#pragma once
// A recording render context set up the way the engine does it, and stand-in
// textures handed to the drawing classes through their texture hooks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/Context.h"
#include "engine/TextureAccess.h"
#include "platform/gpu/RecordingContext.h"

namespace testgpu {

struct FakeTexture {
    double halfW = 0, halfH = 0;
    std::shared_ptr<platform::Texture> gpu;
};

// Only the pointer type changes and no engine texture is built, so the pointer must go back
// through fake() before it is read.
inline engine::MTexture* asTexture(FakeTexture* f) { return reinterpret_cast<engine::MTexture*>(f); }
inline const FakeTexture* fake(const engine::MTexture* t) { return reinterpret_cast<const FakeTexture*>(t); }

// Texture sets by registry id.
inline std::map<int32_t, std::vector<FakeTexture*>>& sets() {
    // A static in an inline function is one object for the whole program, so every source that
    // includes this header sees the same map.
    static std::map<int32_t, std::vector<FakeTexture*>> s;
    return s;
}

class GpuTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::RecordingContext> ctx;
    // Owns the structs while sets() holds bare pointers to them; keeping each behind its own
    // unique_ptr means growth of the vector does not move them.
    std::vector<std::unique_ptr<FakeTexture>> textures;

    void SetUp() override {
        engine::TextureAccess::set = [](int32_t id) {
            std::vector<engine::MTexture*> out;
            // Indexing the map creates an empty entry for an unknown id, so such an id yields an
            // empty set and not an error.
            for (FakeTexture* f : sets()[id]) out.push_back(asTexture(f));
            return out;
        };
        engine::TextureAccess::halfWidth = [](const engine::MTexture* t) { return fake(t)->halfW; };
        engine::TextureAccess::halfHeight = [](const engine::MTexture* t) { return fake(t)->halfH; };
        engine::TextureAccess::gpu = [](const engine::MTexture* t) { return fake(t)->gpu; };
        engine::TextureAccess::setSpriteProgramm = [] {
            engine::Context::context->setProgram(spriteProgram());
            engine::Context::currentPROGRAMM = engine::Context::D_SPRITE_PROGRAMM;
        };
        newContext();
    }
    void TearDown() override {
        sets().clear();
        spriteProgram().reset();
        engine::Context::reset();
    }
    // A new context, as after a loss: the old one is disposed first.
    void newContext() {
        if (ctx) ctx->dispose();
        auto next = std::make_unique<platform::RecordingContext>();
        // Must come before the program is created, which goes through the engine's current
        // context.
        engine::Context::init(next.get());
        next->clear();
        // the plain sprite program, as the sprites make it
        spriteProgram() = engine::Context::createProgramm(
            "mov v0, va1\nmov vt0, va0\nmov v1, vc25\nmul vt0.xy, va0.xy, vc24.zw\n"
            "mul vt1.xyz, vt0.xxy, vc25.yxx\nneg vt1.z, vt1.z\nmul vt1.w, vt0.y, vc25.y\n"
            "add vt0.xy, vt1.xy, vt1.zw\nadd vt0.xy, vt0.xy, vc24.xy\nm44 op, vt0, vc8",
            "tex ft0, v0.xy, fs0 <2d,clamp,linear>\nmul oc.xyzw ft0.xyzw, v1.zzzz");
        // The structs stay where they are and only their GPU side is replaced, so pointers taken
        // before the loss remain usable. The first call finds no textures yet.
        for (auto& t : textures) t->gpu = filledTexture(*next);
        // Disposed contexts are kept until the fixture ends instead of being freed here. On the
        // first call this stores an empty pointer.
        old_.push_back(std::move(ctx));
        ctx = std::move(next);
    }
    // A texture of the given half-size in the set of `id` (appended as its next member).
    FakeTexture* addTexture(int32_t id, double halfW, double halfH) {
        textures.push_back(std::make_unique<FakeTexture>());
        FakeTexture* f = textures.back().get();
        f->halfW = halfW;
        f->halfH = halfH;
        f->gpu = filledTexture(*ctx);
        sets()[id].push_back(f);
        return f;
    }
    // Returns pointers into the context's own records. Take the starting index from the context
    // that will draw: a replaced one has its own list.
    std::vector<const platform::DrawRecord*> drawsSince(size_t first) const {
        std::vector<const platform::DrawRecord*> out;
        for (size_t i = first; i < ctx->draws().size(); ++i) out.push_back(&ctx->draws()[i]);
        return out;
    }

private:
    static std::shared_ptr<platform::Program>& spriteProgram() {
        static std::shared_ptr<platform::Program> p;
        return p;
    }
    static std::shared_ptr<platform::Texture> filledTexture(platform::RenderContext& c) {
        auto t = c.createTexture(64, 64);
        // The upload gets only a pointer, so the buffer must cover the full 64 by 64 texture.
        std::vector<uint32_t> px(64 * 64, 0xFFFF0000u);
        t->uploadFromPixels(px.data());
        return t;
    }
    std::vector<std::unique_ptr<platform::RecordingContext>> old_;
};

} // namespace testgpu
