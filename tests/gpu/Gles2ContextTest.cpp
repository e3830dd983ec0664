// Real OpenGL ES 2 through an offscreen window: the engine's programs compile, a textured quad
// lands where the projection says with premultiplied blending, and a lost context leaves nothing
// behind that could touch the next one.
//
// Sections: the fixture · programs, drawing and a lost context · the instruction set · batched
// draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "ProgramTexts.h"
#include "engine/Context.h"
#include "platform/ShaderAssembler.h"
#include "platform/gpu/DirectSprites.h"
#include "platform/gpu/Gles2Context.h"
#include "platform/gpu/OffscreenGl.h"

using engine::Context;
using namespace platform;

// ---- the fixture

namespace {

constexpr std::uint32_t RED = 0xFFFF0000u, GREEN = 0xFF00FF00u, WHITE = 0xFFFFFFFFu,
                        HALF_BLUE = 0x80000080u; // premultiplied

class Gles2Fixture : public ::testing::Test {
  protected:
    // One window for the whole run.
    static void SetUpTestSuite() {
        if (gl || !reason.empty()) return;
        try {
            gl = new OffscreenGl(750, 480);
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }

    void SetUp() override {
        if (!gl) {
            if (std::getenv("VELLORUM_REQUIRE_GPU")) FAIL() << "no OpenGL ES 2: " << reason;
            GTEST_SKIP() << "no OpenGL ES 2: " << reason;
        }
        gl->makeCurrent(); // another suite of the run may have used or closed a window of its own
        makeContext();
    }
    void TearDown() override {
        Context::reset();
        ctx.reset();
    }

    void makeContext() {
        ctx = std::make_unique<Gles2Context>();
        ctx->configureBackBuffer(750, 480);
        Context::init(ctx.get());
        sprite = Context::createProgramm(gpu_test::kSpriteVertex, gpu_test::kSpriteFragment);
        tinted = Context::createProgramm(gpu_test::kSpriteVertex, gpu_test::kTintFragment);
        indices = Context::createIndexBuffer(6);
        const std::uint16_t q[6] = {2, 1, 0, 1, 2, 3};
        indices->uploadFromVector(q, 0, 6);
        texture = quadrants();
    }

    // 4 x 4 texels: red top-left, green top-right, half-transparent blue bottom-left, white bottom-right.
    std::shared_ptr<Texture> quadrants() {
        auto t = ctx->createTexture(4, 4);
        std::uint32_t px[16];
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                px[y * 4 + x] = y < 2 ? (x < 2 ? RED : GREEN) : (x < 2 ? HALF_BLUE : WHITE);
        t->uploadFromPixels(px);
        return t;
    }

    // Draws the quad centred at (x, y), half sizes w x h, turned by r, with opacity alpha.
    void draw(const std::shared_ptr<Program>& program, const std::shared_ptr<Texture>& tex, float x, float y,
              float w, float h, double r = 0, float alpha = 1, float tint = 0) {
        ctx->setProgram(program);
        if (Context::currentVB != Context::D_SPRITE_BUFFER) Context::set2dBuffers();
        const float vc[8] = {x,     y, w, h, static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r)),
                             alpha, 0};
        ctx->setProgramConstants(ProgramType::Vertex, 24, vc);
        const float fc[4] = {1, 1, 1, tint};
        ctx->setProgramConstants(ProgramType::Fragment, 0, fc);
        ctx->setTextureAt(0, tex);
        ctx->drawTriangles(indices);
    }

    static std::uint32_t px(const PixelImage& img, int x, int y) { return img.at(x, y); }

    static inline OffscreenGl* gl = nullptr;
    static inline std::string reason;
    std::unique_ptr<Gles2Context> ctx;
    std::shared_ptr<Program> sprite, tinted;
    std::shared_ptr<IndexBuffer> indices;
    std::shared_ptr<Texture> texture;
};

// Channels within one step of 255 of each other.
::testing::AssertionResult near(std::uint32_t got, std::uint32_t want) {
    for (int s = 0; s < 32; s += 8) {
        int a = static_cast<int>((got >> s) & 0xFF), b = static_cast<int>((want >> s) & 0xFF);
        if (std::abs(a - b) > 2)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
    }
    return ::testing::AssertionSuccess();
}

// ---- programs, drawing and a lost context

TEST_F(Gles2Fixture, EveryEngineProgramCompilesAndLinks) {
    EXPECT_NE(ctx->driverInfo(), "Disposed");
    for (const auto& p : gpu_test::kAllPrograms) {
        SCOPED_TRACE(p.name);
        EXPECT_NO_THROW(Context::createProgramm(*p.vertex, *p.fragment));
    }
}

TEST_F(Gles2Fixture, TexturedQuadLandsWhereTheProjectionSays) {
    ctx->clear(0, 0, 0, 1);
    // Unturned, 200 x 100 units around (200, 150): top-left texel at the top left of the screen.
    draw(sprite, texture, 200, 150, 100, 50);
    // Turned clockwise by a quarter: the top-left corner goes to the top right.
    draw(sprite, texture, 550, 150, 100, 50, M_PI / 2);
    // Half faded, over the red quadrant of a third quad.
    draw(sprite, texture, 200, 360, 100, 50);
    draw(sprite, texture, 200, 360, 100, 50, 0, 0.5f);
    // Tinted white: opaque texels turn white; the half-transparent one lightens only by its alpha.
    draw(tinted, texture, 550, 360, 100, 50, 0, 1, 1);
    const PixelImage img = ctx->readBackBuffer();
    ASSERT_EQ(img.width, 750);
    ASSERT_EQ(img.height, 480);

    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t want;
    };
    const Probe probes[] = {
        {"outside", 10, 10, 0xFF000000u},
        {"top left", 150, 125, RED},
        {"top right", 250, 125, GREEN},
        {"bottom left over black", 150, 175, 0xFF000080u},
        {"bottom right", 250, 175, WHITE},
        {"just outside the right edge", 302, 150, 0xFF000000u},
        // Turned: half sizes become 50 wide and 100 high; top-left texel now at the top right.
        {"turned top right", 575, 75, RED},
        {"turned bottom right", 575, 225, GREEN},
        {"turned top left", 525, 75, 0xFF000080u},
        {"turned wider than tall is gone", 640, 150, 0xFF000000u},
        // Red (1,0,0,1) at half opacity over red: 0.5 + 1 * (1 - 0.5) = 1 red.
        {"faded red over red", 150, 335, RED},
        // Green at half over green drawn first: still green; white half over white: white.
        {"faded green over green", 250, 335, GREEN},
        {"tinted red", 500, 335, WHITE},
        {"tinted half blue", 500, 385, 0xFF8080BFu},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(px(img, p.x, p.y), p.want)) << p.what;
    EXPECT_EQ(ctx->frameStats().drawCalls, 5);
    EXPECT_EQ(ctx->frameStats().triangles, 10);
}

TEST_F(Gles2Fixture, FadeBlendsPremultiplied) {
    ctx->clear(0, 0, 1, 1);
    draw(sprite, texture, 375, 240, 100, 100, 0, 0.5f);
    const PixelImage img = ctx->readBackBuffer();
    // Half red over blue: (0.5, 0, 0 + 1 * (1 - 0.5)).
    EXPECT_TRUE(near(px(img, 325, 190), 0xFF800080u));
    // The half-transparent blue texel at half opacity: 0.25 coverage of blue over blue.
    EXPECT_TRUE(near(px(img, 325, 290), 0xFF0000FFu));
}

TEST_F(Gles2Fixture, CapturedFrameIsTheLastOneDrawn) {
    PixelImage shot;
    ctx->captureNextPresent([&](PixelImage&& img) { shot = std::move(img); });
    ctx->clear(0, 1, 0, 1);
    draw(sprite, texture, 375, 240, 50, 50);
    ctx->present();
    ASSERT_EQ(shot.width, 750);
    EXPECT_TRUE(near(shot.at(0, 0), GREEN));
    EXPECT_TRUE(near(shot.at(340, 210), RED));
    EXPECT_EQ(ctx->lastFrameStats().drawCalls, 1);
}

TEST_F(Gles2Fixture, AfterALossNothingOfTheOldContextSurvives) {
    ctx->clear(0, 0, 0, 1);
    draw(sprite, texture, 375, 240, 100, 100);
    const PixelImage before = ctx->readBackBuffer();

    auto oldTexture = texture;
    auto oldSprite = sprite;
    ctx->dispose();
    EXPECT_EQ(ctx->driverInfo(), "Disposed");
    EXPECT_EQ(ctx->liveObjects(), 0);
    EXPECT_FALSE(oldTexture->alive());
    EXPECT_FALSE(Context::quad->alive());
    EXPECT_THROW(ctx->createTexture(4, 4), std::runtime_error);

    // The frame loop makes a new context on the same GL context; GL hands out the same names again.
    auto lost = std::move(ctx);
    makeContext();
    // Freeing a dead handle must not free the new object that now has its GL name.
    oldTexture->dispose();
    oldSprite->dispose();
    std::uint32_t junk[16] = {};
    oldTexture->uploadFromPixels(junk);

    ctx->clear(0, 0, 0, 1);
    draw(sprite, texture, 375, 240, 100, 100);
    const PixelImage after = ctx->readBackBuffer();
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    EXPECT_TRUE(after.pixels == before.pixels) << "the same scene drew differently after the loss";

    // The old handles are ignored by the new context: nothing is drawn with them.
    ctx->clear(0, 0, 0, 1);
    draw(oldSprite, texture, 375, 240, 100, 100);
    draw(sprite, oldTexture, 375, 240, 100, 100);
    EXPECT_TRUE(near(ctx->readBackBuffer().at(375, 240), 0xFF000000u));
}

TEST_F(Gles2Fixture, TextAndFillProgramsComputeTheirColours) {
    // Text: its own vertex buffer in local units; red texels are fill, green ones outline.
    auto text = Context::createProgramm(gpu_test::kTextVertex, gpu_test::kTextFragment);
    auto glyphs = ctx->createVertexBuffer(4, 4);
    const float v[16] = {-100, -50, 0, 0, -100, 50, 0, 1, 100, -50, 1, 0, 100, 50, 1, 1};
    glyphs->uploadFromVector(v, 0, 4);
    auto mask = ctx->createTexture(4, 4);
    std::uint32_t px[16];
    for (int i = 0; i < 16; ++i)
        px[i] = (i % 4) < 2 ? RED : GREEN;
    mask->uploadFromPixels(px);

    ctx->clear(0, 0, 0, 1);
    ctx->setProgram(text);
    ctx->setVertexBufferAt(0, glyphs, 0, VertexFormat::Float2);
    ctx->setVertexBufferAt(1, glyphs, 2, VertexFormat::Float2);
    Context::currentVB = -1;
    const float vc[8] = {200, 120, 1, 1, 0, 1, 1, 0};
    ctx->setProgramConstants(ProgramType::Vertex, 24, vc);
    const float fc[8] = {0, 0, 1, 1, 1, 1, 0, 0.5f}; // blue fill, yellow outline at half
    ctx->setProgramConstants(ProgramType::Fragment, 0, fc);
    ctx->setTextureAt(0, mask);
    ctx->drawTriangles(indices);

    // Fill: the quadrant texture repeated twice across, then shifted by half a texture.
    auto fill = Context::createProgramm(gpu_test::kFillVertex, gpu_test::kFillFragment);
    ctx->setProgram(fill);
    Context::set2dBuffers();
    const float plain[12] = {500, 120, 100, 50, 0, 1, 1, 0, 0, 0, 2, 1};
    ctx->setProgramConstants(ProgramType::Vertex, 24, plain);
    ctx->setTextureAt(0, texture);
    ctx->drawTriangles(indices);
    const float shifted[12] = {500, 360, 100, 50, 0, 1, 1, 0, 0.5f, 0, 2, 1};
    ctx->setProgramConstants(ProgramType::Vertex, 24, shifted);
    ctx->drawTriangles(indices);

    const PixelImage img = ctx->readBackBuffer();
    EXPECT_TRUE(near(img.at(150, 120), 0xFF0000FFu)) << "fill colour";
    EXPECT_TRUE(near(img.at(250, 120), 0xFF808000u)) << "outline colour at half";
    struct Probe {
        int x, y;
        std::uint32_t want;
    };
    for (Probe p : {Probe{425, 95, RED}, Probe{475, 95, GREEN}, Probe{525, 95, RED}, Probe{575, 95, GREEN},
                    Probe{575, 145, WHITE}, Probe{425, 335, GREEN}, Probe{475, 335, RED}})
        EXPECT_TRUE(near(img.at(p.x, p.y), p.want)) << "fill at " << p.x << "," << p.y;
}

TEST_F(Gles2Fixture, ConstantsBelongToTheContextNotToAProgram) {
    // Constants set while one program is current hold for the next one too.
    ctx->clear(0, 0, 0, 1);
    draw(sprite, texture, 100, 100, 50, 50);
    draw(tinted, texture, 600, 300, 50, 50, 0, 1, 1); // sets new placement and tint
    ctx->setProgram(sprite);
    ctx->drawTriangles(indices); // no new constants: drawn at (600, 300) untinted
    ctx->setProgram(tinted);
    const float lower[8] = {600, 420, 50, 50, 0, 1, 1, 0};
    ctx->setProgramConstants(ProgramType::Vertex, 24, lower);
    ctx->setProgram(sprite);
    ctx->drawTriangles(indices); // the placement set under the other program
    const PixelImage img = ctx->readBackBuffer();
    EXPECT_TRUE(near(img.at(575, 275), RED)) << "the plain program drew over the tinted quad";
    EXPECT_TRUE(near(img.at(575, 395), RED))
        << "the plain program missed the placement set under the other one";
    EXPECT_TRUE(near(img.at(75, 75), RED));
}

// ---- the instruction set

// Each opcode, mask and swizzle as the GPU runs it: a full-screen quad whose fragment program
// works on two constant registers into ft0, written out unblended. (The program ends with an add
// of a zero register: Mesa's llvmpipe takes a shortcut for programs made of constants only and
// gets some of them wrong; the engine's programs all sample a texture and are checked above.)
TEST_F(Gles2Fixture, OpcodesMasksAndSwizzlesRunAsWritten) {
    struct Case {
        const char* text;
        std::array<float, 4> a, b, want;
    };
    const Case cases[] = {
        {"add ft0, fc0, fc1", {0.25f, 0.5f, 0, 1}, {0.25f, 0, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}},
        {"sub ft0, fc0, fc1", {0.75f, 0.5f, 1, 1}, {0.25f, 0.5f, 0.5f, 0}, {0.5f, 0, 0.5f, 1}},
        {"mul ft0, fc0, fc1", {0.5f, 1, 0.5f, 1}, {1, 0.25f, 0.5f, 1}, {0.5f, 0.25f, 0.25f, 1}},
        {"div ft0, fc0, fc1", {0.5f, 0.25f, 0.1f, 1}, {1, 0.5f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {"min ft0, fc0, fc1", {0.5f, 0.25f, 1, 1}, {0.75f, 0.0f, 0.5f, 1}, {0.5f, 0, 0.5f, 1}},
        {"max ft0, fc0, fc1", {0.5f, 0.25f, 1, 1}, {0.75f, 0.0f, 0.5f, 1}, {0.75f, 0.25f, 1, 1}},
        {"neg ft0, fc0", {-0.5f, -1, 0, -1}, {}, {0.5f, 1, 0, 1}},
        {"abs ft0, fc0", {-0.5f, 0.25f, -1, 1}, {}, {0.5f, 0.25f, 1, 1}},
        {"sat ft0, fc0", {1.5f, -0.5f, 0.5f, 1}, {}, {1, 0, 0.5f, 1}},
        {"rcp ft0, fc0", {2, 4, 1, 1}, {}, {0.5f, 0.25f, 1, 1}},
        {"frc ft0, fc0", {1.25f, 2.5f, -0.25f, 1.5f}, {}, {0.25f, 0.5f, 0.75f, 0.5f}},
        {"sqt ft0, fc0", {0.25f, 0.0625f, 1, 1}, {}, {0.5f, 0.25f, 1, 1}},
        {"rsq ft0, fc0", {4, 16, 1, 1}, {}, {0.5f, 0.25f, 1, 1}},
        {"dp3 ft0, fc0, fc1", {0.5f, 0.5f, 0.5f, 9}, {0.2f, 0.4f, 0.4f, 9}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"dp4 ft0, fc0, fc1", {0.5f, 0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f, 0.4f}, {0.5f, 0.5f, 0.5f, 0.5f}},
        // Destination x takes swizzle position x (w), destination z position z (y).
        {"mov ft0, fc0\nmov ft0.xz, fc1.wzyx",
         {0.1f, 0.2f, 0.3f, 1},
         {0.9f, 0.8f, 0.7f, 0.6f},
         {0.6f, 0.2f, 0.8f, 1}},
        // A short swizzle repeats its last letter.
        {"mov ft0, fc1.zx", {}, {0.9f, 0.8f, 0.7f, 0.6f}, {0.7f, 0.9f, 0.9f, 0.9f}},
    };
    auto vs = ShaderAssembler::assemble(ProgramType::Vertex, "mov op, va0");
    ASSERT_TRUE(vs.ok) << vs.error;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        auto fs =
            ShaderAssembler::assemble(ProgramType::Fragment, std::string(k.text) + "\nadd oc, ft0, fc2");
        ASSERT_TRUE(fs.ok) << fs.error;
        auto program = ctx->createProgram();
        program->upload(vs.shader, fs.shader);
        ctx->clear(0, 0, 0, 0);
        ctx->setBlendFactors(BlendFactor::One, BlendFactor::Zero);
        ctx->setProgram(program);
        ctx->setVertexBufferAt(0, Context::quad, 0, VertexFormat::Float2);
        float fc[12] = {};
        std::copy(k.a.begin(), k.a.end(), fc);
        std::copy(k.b.begin(), k.b.end(), fc + 4);
        ctx->setProgramConstants(ProgramType::Fragment, 0, fc);
        ctx->drawTriangles(indices);
        const std::uint32_t got = ctx->readBackBuffer().at(375, 240);
        auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
        const std::uint32_t want =
            byte(k.want[3]) << 24 | byte(k.want[0]) << 16 | byte(k.want[1]) << 8 | byte(k.want[2]);
        EXPECT_TRUE(near(got, want));
    }
    Context::set2dBuffers();
}

TEST_F(Gles2Fixture, IndicesPastTheVertexBufferAreRefused) {
    ctx->clear(0, 0, 0, 1);
    const std::uint16_t bad[6] = {2, 1, 0, 1, 2, 4}; // the shared quad has 4 vertices
    indices->uploadFromVector(bad, 0, 6);
    EXPECT_THROW(draw(sprite, texture, 375, 240, 100, 100), std::invalid_argument);
    // The first triangle alone is fine and drawn.
    ctx->drawTriangles(indices, 0, 1);
    const PixelImage img = ctx->readBackBuffer();
    EXPECT_TRUE(near(img.at(300, 170), RED));         // inside the first triangle
    EXPECT_TRUE(near(img.at(450, 320), 0xFF000000u)); // where only the refused one reaches
}

TEST_F(Gles2Fixture, PlacedBackBufferKeepsLogicalCorners) {
    // A smaller back buffer placed inside the drawable: the logical top-left still maps to its
    // top-left pixel.
    ctx->setPlacement(Gles2Placement{30, 40, 750, 480});
    ctx->configureBackBuffer(500, 320);
    ctx->clear(0, 0, 1, 1);
    draw(sprite, texture, 100, 100, 100, 100); // covers logical 0..200: red quadrant at the corner
    const PixelImage img = ctx->readBackBuffer();
    ASSERT_EQ(img.width, 500);
    EXPECT_TRUE(near(img.at(1, 1), RED));
    EXPECT_TRUE(near(img.at(499, 319), 0xFF0000FFu));

    // The whole drawable, read through a context placed on all of it: black bars around the
    // blue back buffer, which starts 30 pixels in and 40 down.
    Gles2Context whole;
    const PixelImage all = whole.readBackBuffer();
    ASSERT_EQ(all.width, 750);
    EXPECT_TRUE(near(all.at(29, 200), 0xFF000000u)) << "left bar";
    EXPECT_TRUE(near(all.at(300, 39), 0xFF000000u)) << "top bar";
    EXPECT_TRUE(near(all.at(530, 200), 0xFF000000u)) << "right bar";
    EXPECT_TRUE(near(all.at(300, 360), 0xFF000000u)) << "bottom bar";
    EXPECT_TRUE(near(all.at(31, 41), RED));
    EXPECT_TRUE(near(all.at(529, 359), 0xFF0000FFu));
}

} // namespace

// ---- batched draws

namespace {

// Forty overlapping quads of the sprite, tinted and text programs with their own placements,
// turns, opacities, tints and colours, drawn in one frame.
void mixedScene(RenderContext& c, const std::shared_ptr<Program>& sprite,
                const std::shared_ptr<Program>& tinted, const std::shared_ptr<Program>& text,
                const std::shared_ptr<VertexBuffer>& glyphs, const std::shared_ptr<IndexBuffer>& indices,
                const std::shared_ptr<Texture>& texture) {
    c.clear(0.1, 0.2, 0.3, 1);
    for (int i = 0; i < 40; ++i) {
        const float x = 40.0f + 17.3f * i, y = 60.0f + 9.1f * (i % 13), r = 0.37f * i;
        const int kind = (i / 4) % 3; // runs of four of each kind
        c.setProgram(kind == 0 ? sprite : kind == 1 ? tinted : text);
        if (kind == 2) {
            c.setVertexBufferAt(0, glyphs, 0, VertexFormat::Float2);
            c.setVertexBufferAt(1, glyphs, 2, VertexFormat::Float2);
            Context::currentVB = -1;
        } else if (Context::currentVB != Context::D_SPRITE_BUFFER) {
            Context::set2dBuffers();
        }
        const float vc[8] = {x,
                             y,
                             kind == 2 ? 0.4f : 30.0f,
                             kind == 2 ? 0.3f : 20.0f,
                             std::sin(r),
                             std::cos(r),
                             0.3f + 0.7f * static_cast<float>(i % 5) / 4,
                             0};
        c.setProgramConstants(ProgramType::Vertex, 24, vc);
        const float fc[8] = {0.2f * (i % 5), 1, 0.5f, 0.1f * (i % 7), 1, 0.5f * (i % 3), 0, 0.6f};
        c.setProgramConstants(ProgramType::Fragment, 0, fc);
        c.setTextureAt(0, texture);
        c.drawTriangles(indices);
    }
}

} // namespace

TEST_F(Gles2Fixture, BatchedDrawsPaintExactlyWhatSeparateDrawsPaint) {
    auto text = Context::createProgramm(gpu_test::kTextVertex, gpu_test::kTextFragment);
    auto glyphs = ctx->createVertexBuffer(4, 4);
    const float v[16] = {-100, -50, 0, 0, -100, 50, 0, 1, 100, -50, 1, 0, 100, 50, 1, 1};
    glyphs->uploadFromVector(v, 0, 4);

    mixedScene(*ctx, sprite, tinted, text, glyphs, indices, texture);
    const PixelImage batched = ctx->readBackBuffer();
    ctx->present();
    EXPECT_EQ(ctx->lastFrameStats().drawCalls, 40);
    EXPECT_EQ(ctx->lastFrameStats().batches, 10) << "one per run of four";

    ctx->setBatching(false);
    mixedScene(*ctx, sprite, tinted, text, glyphs, indices, texture);
    const PixelImage separate = ctx->readBackBuffer();
    ctx->present();
    EXPECT_EQ(ctx->lastFrameStats().batches, 40);

    int differing = 0;
    for (std::size_t i = 0; i < batched.pixels.size(); ++i)
        differing += batched.pixels[i] != separate.pixels[i];
    EXPECT_EQ(differing, 0);
    EXPECT_NE(batched.at(40, 60), separate.at(0, 0)) << "the scene drew something";
}

// The sprite benchmark's limit draws what the engine's tinted sprites draw.
TEST_F(Gles2Fixture, DirectSpritesPaintWhatTintedSpritesPaint) {
    ctx->clear(0, 0, 0, 1);
    draw(tinted, texture, 200, 200, 40, 30, 0, 0.8f, 0.3f);
    DirectSprites direct(*ctx, 4);
    const DirectSprites::Sprite one[1] = {{500, 200, 40, 30, 0.3f, 0.8f}};
    direct.draw(*texture, one);
    draw(sprite, texture, 200, 400, 40, 30); // the engine draws on afterwards
    const PixelImage img = ctx->readBackBuffer();
    int compared = 0;
    for (int y = 165; y < 235; ++y)
        for (int x = 155; x < 245; ++x, ++compared)
            ASSERT_TRUE(near(img.at(x, y), img.at(x + 300, y))) << "at " << x << "," << y;
    EXPECT_GT(compared, 0);
    EXPECT_TRUE(near(img.at(180, 385), RED)) << "the engine's state survived";
}
