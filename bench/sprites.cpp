// Sprite drawing cost (1000 sprites of a few textures per frame, through the recording context
// and through real GL offscreen) and the start-up build of every texture from the content.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/Context.h"
#include "engine/MSprite.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"
#include "platform/gpu/Gles2Context.h"
#include "platform/gpu/OffscreenGl.h"
#include "platform/gpu/RecordingContext.h"

using engine::Context;
using engine::MSprite;
using engine::system::ClassTable;
using engine::system::MT;

namespace {

// Three texture entries of different sizes and a tree of n sprites spread over the screen,
// some of them tinted, turned and faded.
engine::MDisplayObjectContainer* scene(int n) {
    MT::textures.assign(4, nullptr);
    MT::supplantedSuites.assign(4, "");
    const int sizes[3] = {32, 64, 128};
    for (int i = 0; i < 3; ++i) {
        auto set = std::make_shared<engine::TextureSet>();
        set->push_back(engine::TextureCreator::fromBitmapData(
            nullptr, platform::Bitmap(sizes[i], sizes[i], 0xFF8080FF)));
        MT::textures[size_t(i + 1)] = set;
    }
    auto* root = ClassTable::make<engine::MDisplayObjectContainer>();
    for (int i = 0; i < n; ++i) {
        MSprite* s = ClassTable::make<MSprite>();
        s->animation = 1 + i % 3;
        s->x = (i * 37) % 750;
        s->y = (i * 53) % 480;
        s->rSpeed = 0.01 * (i % 7);
        s->tint = i % 10 == 0 ? 0.5 : 0;
        s->alpha = 0.5 + 0.5 * ((i % 5) / 4.0);
        root->addChild(s);
    }
    root->recalcGlobals();
    return root;
}

void frame(platform::RenderContext& ctx, engine::MDisplayObjectContainer* root) {
    for (engine::MDisplayObject* c : root->childrens)
        c->updateInner();
    ctx.clear(0.05, 0.07, 0.12, 1);
    root->renderInner();
    ctx.present();
}

void report(benchmark::State& state, const platform::RenderContext& ctx) {
    state.counters["drawCalls/frame"] = ctx.lastFrameStats().drawCalls;
    state.counters["programChanges/frame"] = ctx.lastFrameStats().programChanges;
    state.counters["textureBinds/frame"] = ctx.lastFrameStats().textureBinds;
}

void BM_SpritesRecording(benchmark::State& state) {
    platform::RecordingContext ctx;
    ctx.setRecording(false);
    Context::init(&ctx);
    auto* root = scene(int(state.range(0)));
    for (auto _ : state)
        frame(ctx, root);
    report(state, ctx);
    root->remove();
    MT::reset();
    Context::reset();
}
BENCHMARK(BM_SpritesRecording)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SpritesGles2(benchmark::State& state) {
    std::unique_ptr<platform::OffscreenGl> gl;
    try {
        gl = std::make_unique<platform::OffscreenGl>(750, 480);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    platform::Gles2Context ctx;
    ctx.configureBackBuffer(750, 480);
    Context::init(&ctx);
    auto* root = scene(int(state.range(0)));
    for (auto _ : state) {
        frame(ctx, root);
        ctx.readBackBuffer(); // wait for the GPU, so the time is the frame's real cost
    }
    report(state, ctx);
    root->remove();
    MT::reset();
    Context::reset();
}
BENCHMARK(BM_SpritesGles2)->Arg(1000)->Unit(benchmark::kMillisecond);

// Every texture of the shipped registry from the content pictures, as at start-up.
void BM_TextureStoreBuild(benchmark::State& state) {
    std::ifstream in(std::string(VELLORUM_SOURCE_ASSETS) + "/data/textures.xml");
    std::stringstream text;
    text << in.rdbuf();
    engine::reest::Reests::reset();
    engine::reest::Reests::greest.fromXML(text.str());
    engine::reest::Reests::greest.initTextureRectangleData(engine::TextureCreator::resolvePicture);
    platform::RecordingContext ctx;
    ctx.setRecording(false);
    Context::context = &ctx;
    for (auto _ : state) {
        MT::reset();
        MT::initAll();
    }
    int textures = 0;
    for (const auto& set : MT::textures)
        if (set) textures += int(set->size());
    state.counters["textures"] = textures;
    MT::reset();
    Context::reset();
    engine::reest::Reests::reset();
}
BENCHMARK(BM_TextureStoreBuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
