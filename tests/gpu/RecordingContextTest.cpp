/*
 * Checks a render context that logs its work, so that state, misuse and counters can be read back
 * after a draw. The tests start from Scene, which is bound and cleared so that a draw raises no
 * problem, then change something, draw, and look at the draw records, call lines, problem list or
 * frame counters. Wrong state is recorded as a problem and the draw call still returns, while
 * sizes and ranges that cannot fit throw at once. A frame runs from clear to present, and present
 * moves the current counters to the last-frame ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ProgramTexts.h"
#include "engine/Context.h"
#include "platform/ShaderAssembler.h"
#include "platform/gpu/RecordingContext.h"

using namespace platform;

namespace {

// Matches part of an entry, so a test can name the fixed words of a message and leave out the
// rest. An empty list gives false.
bool has(const std::vector<std::string>& list, const std::string& part) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

std::shared_ptr<Program> spriteProgram(RenderContext& c) {
    // Both stages are assembled first because upload takes assembled shaders, not text.
    auto v = ShaderAssembler::assemble(ProgramType::Vertex, gpu_test::kSpriteVertex);
    auto f = ShaderAssembler::assemble(ProgramType::Fragment, gpu_test::kSpriteFragment);
    auto p = c.createProgram();
    p->upload(v.shader, f.shader);
    return p;
}

// A context with a filled quad, quad indices, a 4x4 texture and the sprite program, everything bound.
struct Scene {
    // Must stay the first member: the initialisers below call it in declaration order. Destruction
    // runs the other way, so the handles go before the context.
    RecordingContext c;
    // Four vertices of four floats each: x, y, then u, v.
    std::shared_ptr<VertexBuffer> quad = c.createVertexBuffer(4, 4);
    std::shared_ptr<IndexBuffer> indices = c.createIndexBuffer(6);
    std::shared_ptr<Texture> texture = c.createTexture(4, 4);
    std::shared_ptr<Program> program = spriteProgram(c);
    Scene() {
        const float q[16] = {-1, -1, 0, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1};
        quad->uploadFromVector(q, 0, 4);
        // The two triangles share the edge between vertices 1 and 2, so four vertices serve six
        // indices.
        const std::uint16_t i[6] = {2, 1, 0, 1, 2, 3};
        indices->uploadFromVector(i, 0, 6);
        // The texture has to be filled, since drawing with one that never was is itself a recorded
        // problem.
        std::vector<std::uint32_t> px(16, 0xFFFFFFFFu);
        texture->uploadFromPixels(px.data());
        bindAll();
    }
    // Kept apart from the constructor so that a test can bind and clear again after a present.
    // Offsets count floats: position starts at 0 and texture coordinates at 2, and those two
    // floats end exactly at the vertex size of 4. Starting at 3 would read a fifth float.
    void bindAll() {
        c.setProgram(program);
        c.setVertexBufferAt(0, quad, 0, VertexFormat::Float2);
        c.setVertexBufferAt(1, quad, 2, VertexFormat::Float2);
        c.setTextureAt(0, texture);
        c.clear();
    }
};

TEST(RecordingContext, RecordsStateAtEachDraw) {
    Scene s;
    // Eight floats fill two registers from 24 on: centre (100, 50) and half sizes (20, 10) in
    // vc24, then sine 0, cosine 1 (no turn) and alpha 0.5 in vc25.
    const float placement[8] = {100, 50, 20, 10, 0, 1, 0.5f, 0};
    s.c.setProgramConstants(ProgramType::Vertex, 24, placement);
    s.c.setBlendFactors(BlendFactor::One, BlendFactor::OneMinusSourceAlpha);
    s.c.drawTriangles(s.indices);
    ASSERT_EQ(s.c.draws().size(), 1u);
    const DrawRecord& d = s.c.draws()[0];
    // The streamed text is evaluated only when the check fails, so problems[0] is never read from
    // an empty list.
    EXPECT_TRUE(d.problems.empty()) << d.problems[0];
    EXPECT_EQ(d.program, RecordingContext::idOf(s.program.get()));
    EXPECT_EQ(d.textures[0], RecordingContext::idOf(s.texture.get()));
    EXPECT_EQ(d.attributes[1].buffer, RecordingContext::idOf(s.quad.get()));
    EXPECT_EQ(d.attributes[1].offset, 2);
    EXPECT_EQ(d.vc(24), (std::array<float, 4>{100, 50, 20, 10}));
    EXPECT_EQ(d.vc(25)[2], 0.5f);
    EXPECT_EQ(d.blendDestination, BlendFactor::OneMinusSourceAlpha);
    // With no range given the whole buffer is drawn: 6 indices make 2 triangles, which the call
    // line below shows as first index 0 and count 2.
    EXPECT_EQ(d.numTriangles, 2);
    // The vertex program ran: v1 carries register 25 to the fragment program (alpha in z).
    ASSERT_EQ(d.vertices.size(), 6u);
    EXPECT_EQ(d.vertices[0].varyings[1][2], 0.5f);
    // Index 2 is the corner (1, -1) with texture coordinates (1, 0).
    EXPECT_EQ(d.vertices[0].varyings[0][0], 1.0f);
    EXPECT_EQ(d.vertices[0].varyings[0][1], 0.0f);
    EXPECT_TRUE(has(s.c.calls(),
                    "drawTriangles " + std::to_string(RecordingContext::idOf(s.indices.get())) + " 0 2"));
}

// One way to spoil a good Scene. The lambdas capture nothing, so they convert to the plain
// function pointer in act.
struct Misuse {
    // Used unchanged as the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    void (*act)(Scene&);
    const char* problem;
};

class RecordingFlags : public ::testing::TestWithParam<Misuse> {};

// The draw follows the misuse because some problems, such as a missing texture, show only when the
// state is used. The search covers the problems of the whole context, so it does not matter which
// of the two calls raised it.
TEST_P(RecordingFlags, FlagsWhatAGpuWouldReject) {
    Scene s;
    GetParam().act(s);
    s.c.drawTriangles(s.indices);
    EXPECT_TRUE(has(s.c.allProblems(), GetParam().problem))
        << (s.c.allProblems().empty() ? "no problem" : s.c.allProblems()[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingFlags,
    ::testing::Values(
        Misuse{"no_program", [](Scene& s) { s.c.setProgram(nullptr); }, "draw without a program"},
        Misuse{"unbound_attribute", [](Scene& s) { s.c.setVertexBufferAt(1, nullptr); },
               "program reads va1, which has no vertex buffer"},
        Misuse{"no_texture", [](Scene& s) { s.c.setTextureAt(0, nullptr); },
               "program samples fs0, which has no texture"},
        Misuse{"empty_texture", [](Scene& s) { s.c.setTextureAt(0, s.c.createTexture(8, 8)); },
               "never filled"},
        Misuse{"program_not_uploaded", [](Scene& s) { s.c.setProgram(s.c.createProgram()); },
               "never uploaded"},
        Misuse{"disposed_texture", [](Scene& s) { s.texture->dispose(); }, "fs0 is bound to a dead texture"},
        Misuse{"attribute_past_vertex",
               [](Scene& s) { s.c.setVertexBufferAt(1, s.quad, 3, VertexFormat::Float2); },
               "reads past the end of a vertex"},
        Misuse{"index_past_buffer",
               [](Scene& s) {
                   // The quad has 4 vertices, so 3 is the highest index that fits.
                   const std::uint16_t bad[6] = {0, 1, 9, 0, 1, 2};
                   s.indices->uploadFromVector(bad, 0, 6);
               },
               "index 9 is past the end of a vertex buffer"},
        Misuse{"not_cleared",
               [](Scene& s) {
                   // This ends the frame that the Scene constructor cleared. bindAll then clears a
                   // second frame and the next present ends that one too, so the test's draw falls
                   // into a frame with no clear, though everything is still bound.
                   s.c.present();
                   s.bindAll();
                   s.c.present();
               },
               "draw before the back buffer was cleared"}),
    [](const ::testing::TestParamInfo<Misuse>& i) { return std::string(i.param.what); });

TEST(RecordingContext, CountsPerFrame) {
    Scene s;
    auto other = s.c.createTexture(4, 4);
    std::vector<std::uint32_t> px(16, 0);
    other->uploadFromPixels(px.data());
    s.c.present(); // start a clean frame
    // A clear holds only until the next present. Without this one the draws below would be
    // recorded as problems and the last check would fail.
    s.c.clear();
    s.c.setTextureAt(0, s.texture); // already bound: no bind
    s.c.drawTriangles(s.indices);
    s.c.setTextureAt(0, other);
    s.c.drawTriangles(s.indices, 0, 1);
    s.c.setTextureAt(0, s.texture);
    s.c.setProgram(s.program); // already current
    // Starting at index 3 leaves 3 of the 6 indices, so one triangle. The three draws add up to 2
    // + 1 + 1 = 4.
    s.c.drawTriangles(s.indices, 3);
    EXPECT_EQ(s.c.frameStats().drawCalls, 3);
    EXPECT_EQ(s.c.frameStats().triangles, 4);
    // Only real changes count: to the other texture and back again.
    EXPECT_EQ(s.c.frameStats().textureBinds, 2);
    EXPECT_EQ(s.c.frameStats().programChanges, 0);
    s.c.present();
    EXPECT_EQ(s.c.lastFrameStats().drawCalls, 3);
    EXPECT_EQ(s.c.frameStats().drawCalls, 0);
    EXPECT_TRUE(s.c.allProblems().empty()) << s.c.allProblems()[0];
}

TEST(RecordingContext, LongRunsKeepOnlyTheRecentRecords) {
    Scene s;
    s.c.setRecordLimit(4);
    for (int n = 1; n <= 2; ++n)
        s.c.drawTriangles(s.indices, 0, n);
    for (int i = 0; i < 10; ++i)
        s.c.drawTriangles(s.indices, 0, 1);
    // First index 3 sets this draw apart from the earlier ones, which start at 0, so the checks
    // below can tell that the newest record was kept.
    s.c.drawTriangles(s.indices, 3, 1);
    // Only an upper bound is required, so the context may drop several old records at a time.
    ASSERT_LE(s.c.draws().size(), 4u);
    EXPECT_EQ(s.c.draws().back().firstIndex, 3);
    EXPECT_LE(s.c.calls().size(), 40u);
    EXPECT_EQ(s.c.calls().back(),
              "drawTriangles " + std::to_string(RecordingContext::idOf(s.indices.get())) + " 3 1");
    // 2 + 10 + 1 draws, far above the record limit of 4.
    EXPECT_EQ(s.c.frameStats().drawCalls, 13); // the counters still see every draw
    // Registers never set read as zeros.
    EXPECT_EQ(s.c.draws().back().vc(100), (std::array<float, 4>{0, 0, 0, 0}));
}

TEST(RecordingContext, RejectsSizesNoGpuTakes) {
    RecordingContext c;
    struct Case {
        int w, h;
        bool ok;
    };
    // Sides need not be equal, as 2048 x 16 shows, but 100 is refused for not being a power of
    // two, and 4096, zero and negative sides are refused as well.
    for (Case k : {Case{1, 1, true}, Case{2048, 16, true}, Case{100, 64, false}, Case{64, 0, false},
                   Case{4096, 4096, false}, Case{-4, 4, false}}) {
        if (k.ok)
            EXPECT_NO_THROW(c.createTexture(k.w, k.h)) << k.w << "x" << k.h;
        else
            EXPECT_THROW(c.createTexture(k.w, k.h), std::invalid_argument) << k.w << "x" << k.h;
    }
    EXPECT_THROW(c.createVertexBuffer(0, 4), std::invalid_argument);
    EXPECT_THROW(c.createVertexBuffer(65536, 4), std::invalid_argument);
    EXPECT_THROW(c.createIndexBuffer(0), std::invalid_argument);
    auto vb = c.createVertexBuffer(4, 4);
    const float data[20] = {};
    // Vertices 2 to 4 would be written into a buffer that ends at vertex 3. The 20 floats are more
    // than the 12 needed, so only the range can be at fault.
    EXPECT_THROW(vb->uploadFromVector(data, 2, 3), std::invalid_argument);
    // Here the range fits, but 4 vertices of 4 floats need 16 values and the span holds 8.
    EXPECT_THROW(vb->uploadFromVector(std::span<const float>(data, 8), 0, 4), std::invalid_argument);
    // Fragment registers end at 27, so two registers from there run one past the end. The next
    // check has room for its registers but gives 4 floats where 8 are needed.
    EXPECT_THROW(c.setProgramConstants(ProgramType::Fragment, 27, data, 2), std::invalid_argument);
    EXPECT_THROW(c.setProgramConstants(ProgramType::Vertex, 0, std::span<const float>(data, 4), 2),
                 std::invalid_argument);
    // Two triangles from index 3 need indices up to 8, and the buffer has 6.
    EXPECT_THROW(c.drawTriangles(c.createIndexBuffer(6), 3, 2), std::invalid_argument);
}

TEST(RecordingContext, DisposeKillsEveryResource) {
    Scene s;
    EXPECT_EQ(s.c.driverInfo(), "Recording");
    // The quad, the index buffer, the texture and the program.
    EXPECT_EQ(s.c.resourcesAlive(), 4);
    s.quad->dispose();
    s.quad->dispose(); // freeing twice frees once
    EXPECT_EQ(s.c.gpuFrees(), 1);
    s.c.dispose();
    // One free from the quad above plus three for what was still alive; the quad is not counted
    // again.
    EXPECT_EQ(s.c.gpuFrees(), 4);
    // Handles of a lost context never free anything again (the names belong to the next one).
    s.texture->dispose();
    s.program->dispose();
    EXPECT_EQ(s.c.gpuFrees(), 4);
    EXPECT_TRUE(s.c.disposed());
    EXPECT_EQ(s.c.driverInfo(), "Disposed");
    EXPECT_EQ(s.c.resourcesAlive(), 0);
    EXPECT_FALSE(s.indices->alive());
    EXPECT_THROW(s.c.createTexture(4, 4), std::runtime_error);
    // Empties the log so that the check below proves the draw and the present left no trace.
    // Creating a resource after dispose throws, but these calls return quietly.
    s.c.clearLog();
    s.c.drawTriangles(s.indices); // ignored
    s.c.present();
    EXPECT_TRUE(s.c.calls().empty());

    // A new context ignores the old one's resources and says so.
    RecordingContext fresh;
    fresh.clear();
    // A foreign program or texture is reported when it is set, a foreign index buffer only when it
    // is drawn with.
    fresh.setProgram(s.program);
    fresh.setTextureAt(0, s.texture);
    EXPECT_TRUE(has(fresh.allProblems(), "setProgram with a dead or foreign program"));
    EXPECT_TRUE(has(fresh.allProblems(), "setTextureAt with a dead or foreign texture"));
    fresh.drawTriangles(s.indices);
    EXPECT_TRUE(has(fresh.allProblems(), "draw with a dead or foreign index buffer"));
}

TEST(RecordingContext, CapturesTheNextPresentOnce) {
    RecordingContext c;
    c.configureBackBuffer(8, 4);
    int captured = 0;
    PixelImage got;
    c.captureNextPresent([&](PixelImage&& img) { ++captured, got = std::move(img); });
    // The clear alone supplies the picture. Red and alpha at 1 become 0xFFFF0000, with alpha in
    // the top byte, and (7, 3) is the last pixel of the 8 x 4 buffer.
    c.clear(1, 0, 0, 1);
    c.present();
    c.present();
    // The second present must not call the callback again: a request is used up by the first one.
    EXPECT_EQ(captured, 1);
    EXPECT_EQ(got.width, 8);
    EXPECT_EQ(got.height, 4);
    EXPECT_EQ(got.at(7, 3), 0xFFFF0000u);
}

} // namespace
