// The sprite benchmark: N moving, bouncing, tinted 32-pixel sprites on OpenGL ES 2 (offscreen),
// drawn by the engine (MSprite objects in a display tree, through the render context) and, in the
// same run, by the limit of this GPU path (platform::DirectSprites: the same sprites hand-filled
// into one vertex buffer and drawn with one call, with the same texture, blending and colour
// arithmetic). For each it finds how many sprites it holds at 60 frames a second and the time
// of a frame of 10,000 sprites; the two are measured in turn, so that the machine's load falls
// on both alike.
//
//     build/release/bench_moving_sprites [--benchmark_counters_tabular=true]
//
// A frame: the sprites' steps (move, bounce off the screen's edges), clear, draw, present. Time
// is wall time over runs of frames with the GPU waited for at the end of each run (so drawing
// may overlap the next frame's steps, as in a game).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/Context.h"
#include "engine/MSprite.h"
#include "engine/TextureCreator.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"
#include "platform/gpu/DirectSprites.h"
#include "platform/gpu/Gles2Context.h"
#include "platform/gpu/OffscreenGl.h"

using engine::Context;
using engine::MSprite;
using engine::system::ClassTable;
using engine::system::MT;

namespace {

constexpr int kSize = 32;          // sprite side in pixels (and logical units: the screen is 750 x 480)
constexpr int kMaxSprites = 16384; // what one batch's 16-bit indices reach (4 vertices a sprite)
constexpr double kFrameBudget = 1000.0 / 60;

// A round, soft-edged 32 x 32 picture (premultiplied).
platform::Bitmap ball() {
    platform::Bitmap b(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double d = std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0);
            const double a = std::clamp(kSize / 2.0 - d, 0.0, 1.0);
            const auto c = [&](double v) { return static_cast<std::uint32_t>(std::lround(v * a * 255)); };
            b.setPixel32(x, y, c(1) << 24 | c(0.9) << 16 | c(0.5 + 0.5 * y / kSize) << 8 | c(0.3));
        }
    return b;
}

// One sprite's motion and look, the same in both drawings.
struct Body {
    float x, y, vx, vy, tint, alpha;
};

std::vector<Body> bodies(int n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<Body> out(static_cast<std::size_t>(n));
    for (Body& b : out)
        b = {16 + u(rng) * 718,   16 + u(rng) * 448,     (u(rng) - 0.5f) * 8,
             (u(rng) - 0.5f) * 8, 0.05f + 0.5f * u(rng), 0.6f + 0.4f * u(rng)};
    return out;
}

void bounce(float& p, float& v, float lo, float hi) {
    if (p < lo) p = lo, v = -v;
    if (p > hi) p = hi, v = -v;
}

class Drawing {
  public:
    virtual ~Drawing() = default;
    virtual void resize(int n) = 0;
    virtual void frame() = 0;
};

// The engine: a display tree of MSprite, stepped and drawn as the stage does it.
class EngineDrawing final : public Drawing {
  public:
    explicit EngineDrawing(platform::Gles2Context& c) : ctx_(c) {
        root_ = ClassTable::make<engine::MDisplayObjectContainer>();
    }
    ~EngineDrawing() override { root_->remove(); }
    void resize(int n) override {
        const std::vector<Body> all = bodies(n);
        while (static_cast<int>(root_->childrens.size()) > n)
            root_->childrens.back()->remove();
        for (int i = static_cast<int>(root_->childrens.size()); i < n; ++i) {
            MSprite* s = ClassTable::make<MSprite>();
            const Body& b = all[static_cast<std::size_t>(i)];
            s->animation = 1;
            s->x = b.x, s->y = b.y, s->xSpeed = b.vx, s->ySpeed = b.vy;
            s->tint = b.tint;
            s->alpha = b.alpha;
            root_->addChild(s);
        }
        root_->recalcGlobalsRecursive();
    }
    void frame() override {
        for (engine::MDisplayObject* c : root_->childrens) {
            auto* s = static_cast<MSprite*>(c);
            s->updateInner();
            float x = static_cast<float>(s->x), y = static_cast<float>(s->y);
            float vx = static_cast<float>(s->xSpeed), vy = static_cast<float>(s->ySpeed);
            bounce(x, vx, kSize / 2.0f, 750 - kSize / 2.0f);
            bounce(y, vy, kSize / 2.0f, 480 - kSize / 2.0f);
            s->x = x, s->y = y, s->xSpeed = vx, s->ySpeed = vy;
        }
        ctx_.clear(0.05, 0.07, 0.12, 1);
        root_->renderInner();
        ctx_.present();
    }

  private:
    platform::Gles2Context& ctx_;
    engine::MDisplayObjectContainer* root_;
};

// The limit: the same bodies hand-filled into one buffer, one draw.
class DirectDrawing final : public Drawing {
  public:
    DirectDrawing(platform::Gles2Context& c, const platform::Texture& t)
        : ctx_(c), texture_(t), direct_(c, kMaxSprites) {}
    void resize(int n) override {
        bodies_ = bodies(n);
        sprites_.resize(static_cast<std::size_t>(n));
    }
    void frame() override {
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            Body& b = bodies_[i];
            b.x += b.vx, b.y += b.vy;
            bounce(b.x, b.vx, kSize / 2.0f, 750 - kSize / 2.0f);
            bounce(b.y, b.vy, kSize / 2.0f, 480 - kSize / 2.0f);
            sprites_[i] = {b.x, b.y, kSize / 2.0f, kSize / 2.0f, b.tint, b.alpha};
        }
        ctx_.clear(0.05, 0.07, 0.12, 1);
        direct_.draw(texture_, sprites_);
        ctx_.present();
    }

  private:
    platform::Gles2Context& ctx_;
    const platform::Texture& texture_;
    platform::DirectSprites direct_;
    std::vector<Body> bodies_;
    std::vector<platform::DirectSprites::Sprite> sprites_;
};

// Milliseconds per frame of `d` at n sprites: the median of runs of eight frames.
double frameTime(Drawing& d, platform::Gles2Context& c, int n) {
    d.resize(n);
    for (int i = 0; i < 4; ++i)
        d.frame();
    c.finish();
    std::vector<double> runs;
    for (int r = 0; r < 5; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 8; ++i)
            d.frame();
        c.finish();
        runs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 8);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The most sprites each drawing holds within a 60 Hz frame, found by bisection, the two
// drawings measured in turn at every step.
void heldAt60(std::vector<Drawing*> drawings, platform::Gles2Context& c, std::vector<int>& held) {
    const std::size_t k = drawings.size();
    std::vector<int> lo(k, 0), hi(k, kMaxSprites);
    held.assign(k, 0);
    for (int step = 0; step < 12; ++step) {
        for (std::size_t i = 0; i < k; ++i) {
            if (hi[i] - lo[i] <= 64) continue;
            const int mid = (lo[i] + hi[i]) / 2;
            (frameTime(*drawings[i], c, mid) <= kFrameBudget ? lo[i] : hi[i]) = mid;
        }
    }
    held = lo;
}

void BM_MovingSprites(benchmark::State& state) {
    std::unique_ptr<platform::OffscreenGl> gl;
    try {
        gl = std::make_unique<platform::OffscreenGl>(750, 480);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    platform::OffscreenGl* window = gl.get();
    platform::Gles2Context ctx({}, [window] { window->swap(); });
    ctx.configureBackBuffer(750, 480);
    Context::init(&ctx);
    MT::textures.assign(2, nullptr);
    MT::supplantedSuites.assign(2, "");
    auto set = std::make_shared<engine::TextureSet>();
    set->push_back(engine::TextureCreator::fromBitmapData(nullptr, ball()));
    MT::textures[1] = set;
    {
        EngineDrawing engineDrawing(ctx);
        DirectDrawing direct(ctx, *set->front()->t);
        for (auto _ : state) {
            std::vector<int> held;
            heldAt60({&engineDrawing, &direct}, ctx, held);
            state.counters["engine_held_at_60fps"] = held[0];
            state.counters["limit_held_at_60fps"] = held[1];
            state.counters["engine_share_of_limit"] = held[1] ? static_cast<double>(held[0]) / held[1] : 0;
            double engineMs = 0, limitMs = 0;
            for (int r = 0; r < 3; ++r) {
                engineMs += frameTime(engineDrawing, ctx, 10000) / 3;
                limitMs += frameTime(direct, ctx, 10000) / 3;
            }
            state.counters["engine_ms_at_10000"] = engineMs;
            state.counters["limit_ms_at_10000"] = limitMs;
            engineDrawing.resize(100);
            engineDrawing.frame();
            state.counters["engine_batches"] = ctx.lastFrameStats().batches;
        }
    }
    MT::reset();
    Context::reset();
}
BENCHMARK(BM_MovingSprites)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
