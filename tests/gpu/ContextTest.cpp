/*
 * Exercises the static drawing context against a recording context that logs calls and runs the
 * vertex program in software. Hooks registered at static initialisation run during
 * Context::init(), after which the shared quad is created and the 2D state is set. Later tests
 * draw through that quad and compare the results with the projection worked out by hand. Because
 * Context keeps a raw pointer to the current context, it must be reset before that object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ProgramTexts.h"
#include "engine/Context.h"
#include "engine/MEngine.h"
#include "platform/gpu/RecordingContext.h"

using engine::Context;
using namespace platform;

namespace {

// Drawing classes join the rebuild list from anywhere; these record when they run.
std::vector<int> g_initCalls;
// Registered out of order on purpose: tile comes first here but must run last, so the rebuild
// order has to come from the INIT_ value and not from registration.
const Context::InitContextHook g_late(Context::INIT_TILE8X8,
                                      [] { g_initCalls.push_back(Context::INIT_TILE8X8); });
const Context::InitContextHook g_first(Context::INIT_SPRITE, [] {
    // The context is already stored when the classes rebuild, so they can make their buffers.
    ASSERT_NE(Context::context, nullptr);
    Context::createIndexBuffer(6);
    g_initCalls.push_back(Context::INIT_SPRITE);
});
const Context::InitContextHook g_middle(Context::INIT_TEXT_FIELD,
                                        [] { g_initCalls.push_back(Context::INIT_TEXT_FIELD); });

// Applies the matrix row by row to a point with z = 0, which is why the third column is skipped,
// then divides by w.
std::array<double, 2> toClip(double x, double y) {
    const auto& p = Context::projection;
    const double cx = p[0] * x + p[1] * y + p[3], cy = p[4] * x + p[5] * y + p[7],
                 w = p[12] * x + p[13] * y + p[15];
    return {cx / w, cy / w};
}

class ContextFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        g_initCalls.clear();
        Context::init(&rec);
    }
    // Runs before the rec member is destroyed, so Context doesn't keep a pointer to a dead object.
    void TearDown() override { Context::reset(); }
    RecordingContext rec;
};

TEST_F(ContextFixture, ProjectionMapsTheLogicalScreenOntoClipSpace) {
    struct Case {
        double x, y, cx, cy;
    };
    // The logical screen is 750 x 480 with y pointing down, while clip space points up. For
    // (187.5, 360), x is 2 * 187.5 / 750 - 1 = -0.5 and y is 1 - 2 * 360 / 480 = -0.5.
    for (Case k : {Case{0, 0, -1, 1}, Case{750, 480, 1, -1}, Case{375, 240, 0, 0}, Case{750, 0, 1, 1},
                   Case{0, 480, -1, -1}, Case{187.5, 360, -0.5, -0.5}}) {
        auto c = toClip(k.x, k.y);
        EXPECT_NEAR(c[0], k.cx, 1e-12) << k.x << "," << k.y;
        EXPECT_NEAR(c[1], k.cy, 1e-12) << k.x << "," << k.y;
    }
    EXPECT_DOUBLE_EQ(Context::projection[10], 0.01);
}

TEST_F(ContextFixture, InitRebuildsTheDrawingClassesInOrderThenSets2dState) {
    // Registration order was tile, sprite, text; rebuilding goes sprite, text, tile.
    EXPECT_EQ(g_initCalls,
              (std::vector<int>{Context::INIT_SPRITE, Context::INIT_TEXT_FIELD, Context::INIT_TILE8X8}));
    EXPECT_EQ(Context::context, &rec);
    EXPECT_EQ(Context::currentVB, Context::D_SPRITE_BUFFER);
    ASSERT_TRUE(Context::quad);
    EXPECT_EQ(Context::quad->numVertices(), 4);

    // The classes rebuilt before the quad was made, and set2dBuffers came after it.
    const auto& calls = rec.calls();
    // Gives the index of the first logged call that starts with the prefix, or calls.size() when
    // there is none.
    auto at = [&](const std::string& prefix) {
        return std::find_if(calls.begin(), calls.end(),
                            [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }) -
               calls.begin();
    };
    EXPECT_LT(at("createIndexBuffer"), at("createVertexBuffer 4 4"));
    EXPECT_LT(at("createVertexBuffer 4 4"), at("setBlendFactors One OneMinusSourceAlpha"));
    EXPECT_LT(at("createVertexBuffer 4 4"), at("setVertexBufferAt 1"));

    // A second context (after a loss) runs every class again and replaces the quad.
    auto oldQuad = Context::quad;
    rec.dispose();
    RecordingContext next;
    g_initCalls.clear();
    // Planted as a leftover from the old context. If init() kept it, later code could take the
    // program for already set and skip binding it on the new context.
    Context::currentPROGRAMM = Context::D_TEXT_PROGRAMM;
    Context::init(&next);
    EXPECT_EQ(g_initCalls.size(), 3u);
    EXPECT_FALSE(oldQuad->alive());
    EXPECT_TRUE(Context::quad->alive());
    EXPECT_NE(Context::currentPROGRAMM, Context::D_TEXT_PROGRAMM); // nothing of the old context is current
    // The local context dies at the end of this body, before TearDown runs, so Context has to let
    // go of it here.
    Context::reset();
}

TEST_F(ContextFixture, SharedQuadAndProjectionPlaceASprite) {
    // The sprite vertex program over the shared quad, run by the recording context: a sprite at
    // (100, 50), half sizes 20 x 10, turned by a quarter turn at scale 2.
    auto program = Context::createProgramm(gpu_test::kSpriteVertex, gpu_test::kSpriteFragment);
    auto indices = Context::createIndexBuffer(6);
    // Two triangles share the edge between corners 1 and 2, so the four quad vertices are fetched
    // six times.
    const std::uint16_t quadIndices[6] = {2, 1, 0, 1, 2, 3};
    indices->uploadFromVector(quadIndices, 0, 6);
    auto texture = rec.createTexture(2, 2);
    const std::uint32_t px[4] = {};
    texture->uploadFromPixels(px);

    rec.clear();
    rec.setProgram(program);
    Context::set2dBuffers();
    // Two four-float registers starting at 24: the first holds centre and half sizes, the second
    // begins with sine and cosine already multiplied by the scale, here 2 and about 0.
    const float c[8] = {100,
                        50,
                        20,
                        10,
                        static_cast<float>(2 * std::sin(M_PI / 2)),
                        static_cast<float>(2 * std::cos(M_PI / 2)),
                        1,
                        0};
    rec.setProgramConstants(ProgramType::Vertex, 24, c);
    rec.setTextureAt(0, texture);
    rec.drawTriangles(indices);

    const DrawRecord& d = rec.draws().back();
    ASSERT_TRUE(d.problems.empty()) << d.problems[0];
    EXPECT_EQ(d.blendSource, BlendFactor::One);
    EXPECT_EQ(d.blendDestination, BlendFactor::OneMinusSourceAlpha);
    EXPECT_EQ(d.culling, TriangleFace::None);
    EXPECT_EQ(d.attributes[0].format, VertexFormat::Float2);
    // The offset counts floats: two for the position come first, then the texture coordinates,
    // filling the four values per vertex.
    EXPECT_EQ(d.attributes[1].offset, 2);
    ASSERT_EQ(d.vertices.size(), 6u);
    // Quad corner (qx, qy) lands at (100, 50) + 2 * turn90(qx * 20, qy * 10) = (100 - 20 qy, 50 + 40 qx).
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int k = 0; k < 6; ++k) {
        const int q = quadIndices[k];
        // For corner 3, (1, 1), the point is (100 - 20, 50 + 40) = (80, 90), which projects to
        // about (-0.787, 0.625).
        auto expect = toClip(100 - 20 * corners[q][1], 50 + 40 * corners[q][0]);
        EXPECT_NEAR(d.vertices[k].position[0], expect[0], 1e-5) << "corner " << q;
        EXPECT_NEAR(d.vertices[k].position[1], expect[1], 1e-5) << "corner " << q;
        EXPECT_FLOAT_EQ(d.vertices[k].position[3], 1.0f);
        // Texture coordinates: (-1, -1) takes the top-left texel.
        EXPECT_EQ(d.vertices[k].varyings[0][0], (corners[q][0] + 1) / 2);
        EXPECT_EQ(d.vertices[k].varyings[0][1], (corners[q][1] + 1) / 2);
    }
}

TEST_F(ContextFixture, CreateProgrammFailsWithTheAssemblersMessage) {
    try {
        Context::createProgramm(gpu_test::kSpriteVertex,
                                "tex ft0, v0.xy, fs0 <2d,clamp,linear>\nmad oc, ft0, v1");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message must carry the line number and source text, so the faulty instruction can be
        // found in a longer program.
        EXPECT_STREQ(e.what(), "line 2 (mad oc, ft0, v1): unknown opcode \"mad\"");
    }
    EXPECT_THROW(Context::createProgramm("mov op, vq0", gpu_test::kSpriteFragment), std::runtime_error);
}

TEST(ContextWithout, CreatingWithoutAContextFails) {
    Context::reset();
    try {
        Context::createVertexBuffer(4, 4);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "context missing");
    }
    EXPECT_THROW(Context::set2dBuffers(), std::runtime_error);
    // With no context, -1 stands for no current program or buffer.
    EXPECT_EQ(Context::currentPROGRAMM, -1);
    EXPECT_EQ(Context::currentVB, -1);
}

} // namespace

TEST(ContextFiltering, TheEngineSettingIsWrittenIntoTheSamplerFlags) {
    struct Case {
        const char* mode;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"linear", "tex ft0, v0.xy, fs0 <2d,clamp,linear>\nmov oc, ft0",
         "tex ft0, v0.xy, fs0 <2d,clamp,linear>\nmov oc, ft0"},
        {"nearest", "tex ft0, v0.xy, fs0 <2d,clamp,linear>\nmov oc, ft0",
         "tex ft0, v0.xy, fs0 <2d,clamp,nearest>\nmov oc, ft0"},
        {"nearest", "tex ft0, v0.xy, fs0 <2d,repeat,linear>", "tex ft0, v0.xy, fs0 <2d,repeat,nearest>"},
        // Only the flag word inside the brackets changes, and an unclosed bracket is left alone.
        {"nearest", "mov ft1, fc0 // linear\ntex ft0, v0, fs0 <linear,2d>",
         "mov ft1, fc0 // linear\ntex ft0, v0, fs0 <nearest,2d>"},
        {"nearest", "tex ft0, v0, fs0 <2d,linear", "tex ft0, v0, fs0 <2d,linear"},
    };
    // The setting is a shared static, so it is put back afterwards. EXPECT rather than ASSERT in
    // the loop lets a failing case still reach the restore.
    const std::string saved = engine::MEngine::filtring;
    for (const Case& c : cases) {
        engine::MEngine::filtring = c.mode;
        EXPECT_EQ(Context::withFiltering(c.in), c.out) << c.mode << ": " << c.in;
    }
    engine::MEngine::filtring = saved;
}
