#pragma once
// A recording render context set up the way the engine does it, and texture
// store entries filled with plain textures of a chosen size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Context.h"
#include "engine/MSprite.h"
#include "engine/MTexture.h"
#include "engine/system/MT.h"
#include "platform/gpu/RecordingContext.h"

namespace testgpu {

class GpuTest : public ::testing::Test {
  protected:
    std::unique_ptr<platform::RecordingContext> ctx;
    std::vector<engine::MTexture*> textures;

    void SetUp() override { newContext(); }
    void TearDown() override {
        engine::system::MT::textures.clear();
        engine::Context::reset();
    }
    // A new context, as after a loss: the old one is disposed first and every
    // texture is refilled in place, as the texture store does.
    void newContext() {
        if (ctx) ctx->dispose();
        auto next = std::make_unique<platform::RecordingContext>();
        engine::Context::init(next.get());
        next->clear();
        for (engine::MTexture* t : textures)
            t->t = filledTexture(*next);
        old_.push_back(std::move(ctx));
        ctx = std::move(next);
    }
    // A texture of the given half-size appended to the set of registry id `id`.
    engine::MTexture* addTexture(int32_t id, double halfW, double halfH) {
        auto& sets = engine::system::MT::textures;
        if (sets.size() <= static_cast<size_t>(id)) sets.resize(static_cast<size_t>(id) + 1);
        auto& set = sets[static_cast<size_t>(id)];
        if (!set) set = std::make_shared<engine::TextureSet>();
        engine::MTexture* t = engine::MTexture::create();
        t->textureW = halfW;
        t->textureH = halfH;
        t->t = filledTexture(*ctx);
        set->push_back(t);
        textures.push_back(t);
        return t;
    }
    std::vector<const platform::DrawRecord*> drawsSince(size_t first) const {
        std::vector<const platform::DrawRecord*> out;
        for (size_t i = first; i < ctx->draws().size(); ++i)
            out.push_back(&ctx->draws()[i]);
        return out;
    }

  private:
    static std::shared_ptr<platform::Texture> filledTexture(platform::RenderContext& c) {
        auto t = c.createTexture(64, 64);
        std::vector<uint32_t> px(64 * 64, 0xFFFF0000u);
        t->uploadFromPixels(px.data());
        return t;
    }
    std::vector<std::unique_ptr<platform::RecordingContext>> old_;
};

} // namespace testgpu
