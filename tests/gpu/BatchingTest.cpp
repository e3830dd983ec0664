// Batching inside the render context, seen through the recording back end: which draws become
// one, what their vertices carry, and what ends a batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ProgramTexts.h"
#include "platform/ShaderAssembler.h"
#include "platform/gpu/RecordingContext.h"

using namespace platform;

namespace {

// Pairs the shared sprite vertex program with the given fragment text. The per-draw registers are
// named after the upload, and the program trims them to those its shaders read, as the last test
// checks.
std::shared_ptr<Program> program(RenderContext& c, const std::string& fragment, BatchRegisters perDraw) {
    auto v = ShaderAssembler::assemble(ProgramType::Vertex, gpu_test::kSpriteVertex);
    auto f = ShaderAssembler::assemble(ProgramType::Fragment, fragment);
    auto p = c.createProgram();
    p->upload(v.shader, f.shader);
    p->setBatchRegisters(perDraw);
    return p;
}

// Names vertex registers from 24 on and the fragment registers from 0. The ranges are wider than
// the sprite programs need and rely on that trimming.
const BatchRegisters kObjectRegisters{24, 4, 0, kFragmentConstantRegisters};

std::shared_ptr<Texture> filled(RenderContext& c) {
    auto t = c.createTexture(4, 4);
    std::vector<std::uint32_t> px(16, 0xFFFFFFFFu);
    t->uploadFromPixels(px.data());
    return t;
}

// The shared quad, its indices, two textures, the plain and the tinted sprite programs with the
// placement and colour registers per draw, the projection set, everything bound.
struct Scene {
    // Must stay the first member: the buffers, textures and programs below are created from it
    // during initialisation, and it is destroyed after them.
    RecordingContext c;
    std::shared_ptr<VertexBuffer> quad = c.createVertexBuffer(4, 4);
    std::shared_ptr<IndexBuffer> indices = c.createIndexBuffer(6);
    std::shared_ptr<Texture> texture = filled(c), other = filled(c);
    std::shared_ptr<Program> plain = program(c, gpu_test::kSpriteFragment, kObjectRegisters);
    std::shared_ptr<Program> tinted = program(c, gpu_test::kTintFragment, kObjectRegisters);
    std::array<float, 16> projection{};
    Scene() {
        // Four vertices of x, y, u, v. The corners run from -1 to 1, so the placement constants
        // can scale them by half sizes.
        const float q[16] = {-1, -1, 0, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1};
        quad->uploadFromVector(q, 0, 4);
        const std::uint16_t i[6] = {2, 1, 0, 1, 2, 3};
        indices->uploadFromVector(i, 0, 6);
        // Steps of five hit elements 0, 5, 10 and 15, the diagonal of the identity matrix.
        for (int k = 0; k < 4; ++k)
            projection[static_cast<std::size_t>(k * 5)] = 1;
        c.clear();
        c.setProgram(plain);
        c.setVertexBufferAt(0, quad, 0, VertexFormat::Float2);
        c.setVertexBufferAt(1, quad, 2, VertexFormat::Float2);
        c.setTextureAt(0, texture);
        c.setBlendFactors(BlendFactor::One, BlendFactor::OneMinusSourceAlpha);
        // Sixteen floats fill registers 8 to 11. They lie outside the per-draw range, so they are
        // state that all draws of a batch share.
        c.setProgramConstants(ProgramType::Vertex, 8, projection);
    }
    // One sprite at (x, y) with opacity alpha.
    void sprite(float x, float y, float alpha = 1) {
        // Register 24 holds the position and half sizes; register 25 holds sine and cosine of the
        // turn (0 and 1 for none), then the opacity.
        const float vc[8] = {x, y, 10, 10, 0, 1, alpha, 0};
        c.setProgramConstants(ProgramType::Vertex, 24, vc);
        c.drawTriangles(indices);
    }
};

TEST(Batching, DrawsThatShareTheirStateBecomeOneDrawCarryingEachOnesValues) {
    Scene s;
    s.sprite(100, 50, 1);
    s.sprite(200, 60, 0.5f);
    s.sprite(300, 70, 0.25f);
    // The frame is ended before the records are read, because a batch stays open until something
    // ends it.
    s.c.present();
    ASSERT_EQ(s.c.batches().size(), 1u);
    const BatchRecord& b = s.c.batches()[0];
    EXPECT_TRUE(b.batched);
    EXPECT_EQ(b.draws, 3);
    EXPECT_EQ(b.firstDraw, s.c.draws()[0].ordinal);
    EXPECT_EQ(b.vertices, 12);
    EXPECT_EQ(b.triangles, 6);
    // Per vertex: x, y, u, v, then registers 24 and 25 of its own draw.
    ASSERT_EQ(b.floatsPerVertex, 12);
    // Vertex v belongs to draw v / 4, so vertex 5 is in the second draw and carries x = 200.
    // Floats 4 to 7 are register 24 and 8 to 11 are register 25, which puts the opacity at index
    // 10.
    for (int v = 0; v < 12; ++v) {
        const float* vertex = b.vertexData.data() + v * 12;
        EXPECT_EQ(vertex[4], 100.0f + 100 * (v / 4)) << "vertex " << v;
        EXPECT_EQ(vertex[10], (v < 4 ? 1.0f : v < 8 ? 0.5f : 0.25f)) << "vertex " << v;
    }
    // Each draw's indices point at its own four vertices, in the order drawn.
    EXPECT_EQ(b.indices,
              (std::vector<std::uint16_t>{2, 1, 0, 1, 2, 3, 6, 5, 4, 5, 6, 7, 10, 9, 8, 9, 10, 11}));
    // The logical draws are all still there, with their own constants.
    ASSERT_EQ(s.c.draws().size(), 3u);
    EXPECT_EQ(s.c.draws()[1].vc(24)[0], 200.0f);
    EXPECT_EQ(s.c.lastFrameStats().drawCalls, 3);
    EXPECT_EQ(s.c.lastFrameStats().batches, 1);
    // The streamed text is evaluated only when the check fails, so indexing the list is never
    // reached while it is empty.
    EXPECT_TRUE(s.c.allProblems().empty()) << s.c.allProblems()[0];
}

struct Between {
    // Also serves as the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* what;
    std::function<void(Scene&)> act;
    int batches; // for two sprites with this in between
};

class BatchBoundary : public ::testing::TestWithParam<Between> {};

// Draws a sprite, applies the change, then draws another. The logical draw count stays 2 whichever
// way it goes; the number of batches tells whether the change split them.
TEST_P(BatchBoundary, OnlyAChangeOfWhatTheBatchSharesEndsIt) {
    Scene s;
    s.sprite(100, 100);
    GetParam().act(s);
    s.sprite(200, 100);
    s.c.present();
    EXPECT_EQ(s.c.lastFrameStats().batches, GetParam().batches);
    EXPECT_EQ(s.c.lastFrameStats().drawCalls, 2);
    int drawn = 0;
    // Summing over the batches shows that no sprite was lost or gathered twice at the split.
    for (const BatchRecord& b : s.c.batches())
        drawn += b.draws;
    EXPECT_EQ(drawn, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchBoundary,
    ::testing::Values(
        Between{"nothing", [](Scene&) {}, 1},
        Between{"another_texture", [](Scene& s) { s.c.setTextureAt(0, s.other); }, 2},
        Between{"the_same_texture_again", [](Scene& s) { s.c.setTextureAt(0, s.texture); }, 1},
        Between{"another_program", [](Scene& s) { s.c.setProgram(s.tinted); }, 2},
        Between{"other_blending",
                [](Scene& s) { s.c.setBlendFactors(BlendFactor::SourceAlpha, BlendFactor::One); }, 2},
        Between{"the_same_blending_again",
                [](Scene& s) { s.c.setBlendFactors(BlendFactor::One, BlendFactor::OneMinusSourceAlpha); }, 1},
        Between{"culling", [](Scene& s) { s.c.setCulling(TriangleFace::Back); }, 2},
        Between{"a_new_projection",
                [](Scene& s) {
                    // Works on a copy, so the scene keeps its own projection. One changed element
                    // is enough to end the batch, whereas setting equal values does not.
                    auto p = s.projection;
                    p[0] = 2;
                    s.c.setProgramConstants(ProgramType::Vertex, 8, p);
                },
                2},
        Between{"the_same_projection_again",
                [](Scene& s) { s.c.setProgramConstants(ProgramType::Vertex, 8, s.projection); }, 1},
        Between{"a_register_the_program_never_reads",
                [](Scene& s) {
                    // Register 60 is not read by the program, so its value cannot alter the
                    // picture and the batch may go on.
                    const float x[4] = {9, 9, 9, 9};
                    s.c.setProgramConstants(ProgramType::Vertex, 60, x);
                },
                1},
        Between{"another_buffer_holding_a_quad",
                [](Scene& s) {
                    // Vertices are copied into the batch as each draw is gathered, so the source
                    // buffer is not shared state. This one has eight floats per vertex instead of
                    // four, which also exercises a different stride.
                    auto q = s.c.createVertexBuffer(8, 4);
                    std::vector<float> data(32, 0.5f);
                    q->uploadFromVector(data, 0, 8);
                    s.c.setVertexBufferAt(0, q, 0, VertexFormat::Float2);
                    s.c.setVertexBufferAt(1, q, 2, VertexFormat::Float2);
                },
                1},
        Between{"an_upload_into_the_texture",
                [](Scene& s) {
                    // The first sprite has to be painted with the old pixels, so the waiting batch
                    // must go out before the upload takes effect.
                    std::vector<std::uint32_t> px(16, 0xFF0000FFu);
                    s.texture->uploadFromPixels(px.data());
                },
                2},
        Between{"reading_the_back_buffer", [](Scene& s) { s.c.readBackBuffer(); }, 2},
        Between{"batching_off_and_on",
                [](Scene& s) {
                    // Switching off ends the open batch at once; switching on again before the
                    // next draw does not reopen it.
                    s.c.setBatching(false);
                    s.c.setBatching(true);
                },
                2}),
    [](const ::testing::TestParamInfo<Between>& i) { return std::string(i.param.what); });

// The sprites alternate between able and unable to join: the second lacks an attribute, the fourth
// comes with batching off. A lone draw closes the batch before it, so overlapping sprites keep
// their painting order.
TEST(Batching, ADrawThatCannotJoinGoesAloneInItsPlace) {
    Scene s;
    s.sprite(100, 100);
    s.c.setVertexBufferAt(1, nullptr); // the program reads va1: nothing to gather
    s.sprite(200, 100);
    s.c.setVertexBufferAt(1, s.quad, 2, VertexFormat::Float2);
    s.sprite(300, 100);
    s.c.setBatching(false);
    s.sprite(400, 100);
    s.c.present();
    ASSERT_EQ(s.c.batches().size(), 4u);
    EXPECT_TRUE(s.c.batches()[0].batched);
    EXPECT_FALSE(s.c.batches()[1].batched);
    EXPECT_TRUE(s.c.batches()[2].batched);
    EXPECT_FALSE(s.c.batches()[3].batched);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(s.c.batches()[i].firstDraw, s.c.draws()[i].ordinal) << "in the order drawn";
    // The missing buffer is recorded as a problem and does not stop the frame, so the later
    // sprites still go through.
    const auto problems = s.c.allProblems();
    EXPECT_NE(std::find(problems.begin(), problems.end(), "program reads va1, which has no vertex buffer"),
              problems.end());
}

TEST(Batching, PerDrawRegistersThatWouldNotFitStayConstants) {
    RecordingContext c;
    // The sprite program reads two attributes and passes two varyings: 26 vertex registers per
    // draw would need 28 attributes.
    auto p = program(c, gpu_test::kTintFragment, {0, kVertexConstantRegisters, 0, 1});
    EXPECT_EQ(p->batchRegisters().vertexCount, 0);
    // Refusal covers both kinds: the single fragment register is dropped along with the vertex
    // range, leaving the program with no per-draw registers.
    EXPECT_EQ(p->batchRegisters().fragmentCount, 0);
    // Registers beyond what the program reads are dropped: it reads vc24..25 and fc0.
    p->setBatchRegisters(kObjectRegisters);
    EXPECT_EQ(p->batchRegisters().vertexFirst, 24);
    EXPECT_EQ(p->batchRegisters().vertexCount, 2);
    EXPECT_EQ(p->batchRegisters().fragmentCount, 1);
}

} // namespace
