// 1000 textured quads per frame through the engine's sprite path (shared quad, one program,
// per-quad placement constants, a few textures), on real OpenGL ES 2 offscreen and on the
// recording context. Reports time per frame and the frame's draw calls, texture binds and
// program changes, so batching work inside the context can be measured against it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Context.h"
#include "platform/gpu/Gles2Context.h"
#include "platform/gpu/OffscreenGl.h"
#include "platform/gpu/RecordingContext.h"

using engine::Context;
using namespace platform;

namespace {

// Constant vc24 carries the position in xy and the size in zw; vc25 carries the sine, the cosine
// and a colour factor. The corner is scaled, turned to (x cos - y sin, x sin + y cos), then moved,
// and m44 applies the matrix at vc8. Turning after the move would swing the quad round the origin
// instead of its own centre point.
const char* kVertex =
    "mov v0, va1\nmov vt0, va0\nmov v1, vc25\nmul vt0.xy, va0.xy, vc24.zw\nmul vt1.xyz, vt0.xxy, vc25.yxx\n"
    "neg vt1.z, vt1.z\nmul vt1.w, vt0.y, vc25.y\nadd vt0.xy, vt1.xy, vt1.zw\nadd vt0.xy, vt0.xy, vc24.xy\n"
    "m44 op, vt0, vc8";
// v1.z is the third value of vc25, so every channel, alpha included, is scaled by the same 0.9.
const char* kFragment = "tex ft0, v0.xy, fs0 <2d,clamp,linear>\nmul oc.xyzw ft0.xyzw, v1.zzzz";

struct Quads {
    std::shared_ptr<Program> program;
    std::shared_ptr<IndexBuffer> indices;
    std::vector<std::shared_ptr<Texture>> textures;

    explicit Quads(RenderContext& c) {
        // createProgramm and createIndexBuffer are static and take no context, so the one to use
        // must be set first.
        Context::init(&c);
        program = Context::createProgramm(kVertex, kFragment);
        indices = Context::createIndexBuffer(6);
        // Two triangles over four corners, sharing the edge between 1 and 2.
        const std::uint16_t q[6] = {2, 1, 0, 1, 2, 3};
        indices->uploadFromVector(q, 0, 6);
        std::vector<std::uint32_t> px(64 * 64);
        for (int t = 0; t < 4; ++t) {
            for (std::size_t i = 0; i < px.size(); ++i)
                px[i] = 0xFF000000u | (0x3F3F3Fu * (t + 1)) | static_cast<std::uint32_t>(i);
            textures.push_back(c.createTexture(64, 64));
            textures.back()->uploadFromPixels(px.data());
        }
    }

    // One frame: clear, n quads over a grid, texture changing every `run` quads, present.
    void frame(RenderContext& c, int n, int run, long long step) {
        c.clear(0, 0, 0, 1);
        c.setProgram(program);
        for (int i = 0; i < n; ++i) {
            if (Context::currentVB != Context::D_SPRITE_BUFFER) Context::set2dBuffers();
            // The step moves the angle by 0.01 radians a frame, so the constants change each time
            // while the positions stay put.
            const double r = 0.01 * static_cast<double>(i + step);
            const float vc[8] = {
                static_cast<float>((i * 37) % 750), static_cast<float>((i * 53) % 480), 16,   16,
                static_cast<float>(std::sin(r)),    static_cast<float>(std::cos(r)),    0.9f, 0};
            c.setProgramConstants(ProgramType::Vertex, 24, vc);
            // With run 1 the texture changes on every quad; with run 50 the 1000 quads fall into
            // 20 runs cycling through the four textures.
            c.setTextureAt(0, textures[static_cast<std::size_t>((i / run) % 4)]);
            c.drawTriangles(indices);
        }
        c.present();
    }
};

void report(benchmark::State& state, const RenderContext& c) {
    // These are the counts of the last presented frame, not sums over the run.
    const FrameStats& s = c.lastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["texture_binds"] = s.textureBinds;
    state.counters["program_changes"] = s.programChanges;
    state.counters["triangles"] = s.triangles;
}

void BM_Gles2Quads(benchmark::State& state) {
    std::unique_ptr<OffscreenGl> gl;
    try {
        gl = std::make_unique<OffscreenGl>(750, 480);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    {
        // The swap callback keeps this raw pointer, so gl has to outlive the context; being
        // declared first, it is destroyed last.
        OffscreenGl* window = gl.get();
        Gles2Context c({}, [window] { window->swap(); });
        c.configureBackBuffer(750, 480);
        Quads q(c);
        long long step = 0;
        for (auto _ : state)
            q.frame(c, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), step++);
        report(state, c);
        // Clears the static Context while c, which it was given, still exists.
        Context::reset();
    }
}
BENCHMARK(BM_Gles2Quads)->Args({1000, 1})->Args({1000, 50})->Unit(benchmark::kMillisecond);

void BM_RecordingQuads(benchmark::State& state) {
    RecordingContext c;
    c.setRecording(false);
    Quads q(c);
    long long step = 0;
    for (auto _ : state)
        q.frame(c, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), step++);
    report(state, c);
    Context::reset();
}
BENCHMARK(BM_RecordingQuads)->Args({1000, 1})->Args({1000, 50})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
