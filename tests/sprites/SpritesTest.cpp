// Sprites: the step (motion, angle wrap, frame stepping), fetching textures, half sizes, and
// exactly what a sprite hands the render context.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Context.h"
#include "engine/MSprite.h"
#include "engine/TextureCreator.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"
#include "platform/gpu/RecordingContext.h"

using engine::Context;
using engine::MDisplayObjectContainer;
using engine::MSprite;
using engine::MTexture;
using engine::TextureCreator;
using engine::TextureSet;
using engine::system::ClassTable;
using engine::system::MT;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each test runs against a recording context that keeps the calls and draws it receives, so a test
// can compare exactly what a sprite sent. The texture store is filled by hand with sets of known
// sizes, and every sprite made by the helper hangs under one root.
class SpritesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MT::reset();
        TextureCreator::textureSizing = 1;
        Context::init(&rec);
        // Entry 1: four frames of 64 x 32; entry 2: two frames of 16 x 16; entry 0: nothing.
        MT::textures.assign(3, nullptr);
        MT::supplantedSuites.assign(3, "");
        MT::textures[1] = makeSet(4, 64, 32);
        MT::textures[2] = makeSet(2, 16, 16);
        root = ClassTable::make<MDisplayObjectContainer>();
        // The root's globals are worked out before any sprite is added below it: parents first,
        // then children.
        root->recalcGlobals();
        // Creating the textures above also went through the recorder, so it is emptied here and
        // the tests see only their own calls.
        rec.clear();
        rec.clearLog();
    }
    void TearDown() override {
        // The store lets go of its textures while the context is still set; the recorder itself is
        // a member and outlives both resets.
        MT::reset();
        Context::reset();
    }

    // Makes a set of n separate white textures of one size. Each frame is its own object, so tests
    // can tell by pointer which frame a sprite shows.
    static engine::TextureSetRef makeSet(int n, int w, int h) {
        auto set = std::make_shared<TextureSet>();
        for (int i = 0; i < n; ++i)
            set->push_back(TextureCreator::fromBitmapData(nullptr, platform::Bitmap(w, h, 0xFFFFFFFF)));
        return set;
    }
    // Returns a sprite under the root with its texture already fetched by recalcGlobals. Fields a
    // test sets afterwards reach the globals only after another recalcGlobals or an updateInner.
    MSprite* sprite(int animation = 1) {
        MSprite* s = ClassTable::make<MSprite>();
        s->animation = animation;
        root->addChild(s);
        s->recalcGlobals();
        return s;
    }
    std::vector<std::string> callsStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : rec.calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    platform::RecordingContext rec;
    MDisplayObjectContainer* root = nullptr;
};

// Register 24 holds the centre and the half sizes, register 25 the sine, the cosine times the
// uniform scale, alpha and 0. Axis scales go into the half sizes instead: 32 x 16 with scales -1
// and 0.5 gives -32 and 8. The pivot is scaled and turned before it moves the centre: pivot (3,
// -4) at scale 2 moves (100, 100) to (106, 92), and pivot (10, 0) turned by a quarter moves it to
// (100, 110).
TEST_F(SpritesTest, VertexConstantsCarryCentrePivotHalfSizesScaleAndAlpha) {
    struct Case {
        const char* what;
        double x, y, r, scale, scaleX, scaleY, midX, midY, alpha;
        float want[8];
    } cases[] = {
        {"plain", 100, 50, 0, 1, 1, 1, 0, 0, 1, {100, 50, 32, 16, 0, 1, 1, 0}},
        {"pivot turned a quarter goes below",
         100,
         100,
         kPi / 2,
         1,
         1,
         1,
         10,
         0,
         1,
         {100, 110, 32, 16, 1, 0, 1, 0}},
        {"pivot scaled", 100, 100, 0, 2, 1, 1, 3, -4, 1, {106, 92, 32, 16, 0, 2, 1, 0}},
        {"axis scales and mirroring", 300, 200, 0, 1, -1, 0.5, 0, 0, 1, {300, 200, -32, 8, 0, 1, 1, 0}},
        {"faded", 10, 20, 0, 1, 1, 1, 0, 0, 0.25, {10, 20, 32, 16, 0, 1, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        rec.clearLog();
        MSprite* s = sprite();
        s->x = c.x, s->y = c.y, s->r = c.r, s->scale = c.scale, s->scaleX = c.scaleX, s->scaleY = c.scaleY;
        s->midX = c.midX, s->midY = c.midY, s->alpha = c.alpha;
        // The helper computed the globals before these fields were set, so they are computed
        // again, or the draw would use the old values.
        s->recalcGlobals();
        s->renderInner();
        ASSERT_EQ(rec.draws().size(), 1u) << c.what;
        const platform::DrawRecord& d = rec.draws().back();
        EXPECT_TRUE(d.problems.empty()) << c.what << ": " << (d.problems.empty() ? "" : d.problems.front());
        for (int i = 0; i < 8; ++i) {
            // The first four wanted values are compared with register 24, the last four with
            // register 25.
            const float got = (i < 4 ? d.vc(24) : d.vc(25))[size_t(i % 4)];
            EXPECT_NEAR(got, c.want[i], 1e-4) << c.what << " value " << i;
        }
        EXPECT_EQ(d.textures[0], platform::RecordingContext::idOf(MT::textures[1]->front()->t.get()));
        s->remove();
    }
}

// The sprite sits at the middle of the 750 x 480 logical screen, which is 0, 0 in clip space. Its
// half sizes 32 and 16 therefore become 32/375 and 16/240, and the y axis points up, so the top
// edge is positive.
TEST_F(SpritesTest, TheProgramsPlaceAndMirrorTheQuad) {
    MSprite* s = sprite();
    s->x = 375, s->y = 240, s->scaleX = -1;
    s->recalcGlobals();
    s->renderInner();
    ASSERT_EQ(rec.draws().size(), 1u);
    const auto& verts = rec.draws()[0].vertices;
    ASSERT_EQ(verts.size(), 6u);
    for (const platform::RecordedVertex& v : verts) {
        // Texture u 0 (the picture's left edge) lands on the right: mirrored.
        const float u = v.varyings[0][0];
        EXPECT_NEAR(v.position[0], u == 0 ? 32.0f / 375 : -32.0f / 375, 1e-5);
        const float vv = v.varyings[0][1];
        EXPECT_NEAR(v.position[1], vv == 0 ? 16.0f / 240 : -16.0f / 240, 1e-5) << "texture top at the top";
        EXPECT_NEAR(v.varyings[1][2], 1, 1e-6) << "alpha reaches the fragment program";
    }
}

// Sprites with tint 0 share one program and those with any tint another, so the tints 0, 0, 0.5,
// 1, 0 need three switches for five draws. The current program and buffer are remembered in
// Context, which is what lets a sprite skip the call.
TEST_F(SpritesTest, ProgramsAndBuffersSwitchOnlyWhenTheKindChanges) {
    std::vector<MSprite*> list;
    for (double t : {0.0, 0.0, 0.5, 1.0, 0.0}) {
        MSprite* s = sprite();
        s->x = 100, s->y = 100, s->tint = t;
        s->recalcGlobals();
        list.push_back(s);
    }
    // -1 matches no program or buffer, so the first sprite has to bind both and the counts below
    // do not depend on earlier draws.
    Context::currentPROGRAMM = -1;
    Context::currentVB = -1;
    rec.clearLog();
    for (MSprite* s : list)
        s->renderInner();
    const int plain = platform::RecordingContext::idOf(MSprite::spriteProgramm.get());
    const int tinted = platform::RecordingContext::idOf(MSprite::spriteTintProgramm.get());
    EXPECT_EQ(callsStarting("setProgram "),
              (std::vector<std::string>{"setProgram " + std::to_string(plain),
                                        "setProgram " + std::to_string(tinted),
                                        "setProgram " + std::to_string(plain)}));
    // Binding the quad takes two calls, one for each vertex attribute, and then serves all five
    // draws.
    EXPECT_EQ(callsStarting("setVertexBufferAt").size(), 2u) << "the shared quad is bound once";
    ASSERT_EQ(rec.draws().size(), 5u);
    // The tint strength travels in the fourth component of fragment constant 0.
    EXPECT_FLOAT_EQ(rec.draws()[2].fc(0)[3], 0.5f);
    EXPECT_FLOAT_EQ(rec.draws()[3].fc(0)[3], 1.0f);
    EXPECT_FLOAT_EQ(rec.draws()[3].fc(0)[0], 1.0f);
    for (const auto& d : rec.draws())
        EXPECT_TRUE(d.problems.empty());

    // Something else drawing in between (a text field binds its own buffer and program).
    Context::currentPROGRAMM = Context::D_TEXT_PROGRAMM;
    Context::currentVB = -1;
    rec.clearLog();
    // Both marks now name something other than the sprite's own, so a single draw must set the
    // program and both attributes again and leave its own marks behind.
    list[0]->renderInner();
    EXPECT_EQ(callsStarting("setProgram ").size(), 1u);
    EXPECT_EQ(callsStarting("setVertexBufferAt").size(), 2u);
    EXPECT_EQ(Context::currentPROGRAMM, Context::D_SPRITE_PROGRAMM);
    EXPECT_EQ(Context::currentVB, Context::D_SPRITE_BUFFER);
}

// Culling keeps a margin wider than half the width: at x -40 the right edge is at -40 + 32 = -8
// and the sprite is still drawn, while at -60 it is dropped. Animation 0 has an empty entry and 50
// lies beyond the three entries; both must draw nothing and not fail.
TEST_F(SpritesTest, NothingIsDrawnOffScreenOrWithoutATexture) {
    struct Case {
        const char* what;
        double x, y;
        int animation;
        bool drawn;
    } cases[] = {
        {"inside", 375, 240, 1, true},
        {"just off the left, still overlapping", -40, 240, 1, true},
        {"far off the left", -60, 240, 1, false},
        {"far below", 375, 540, 1, false},
        {"no picture", 375, 240, 0, false},
        {"id beyond the table", 375, 240, 50, false},
    };
    for (const Case& c : cases) {
        rec.clearLog();
        MSprite* s = sprite(c.animation);
        s->x = c.x, s->y = c.y;
        s->recalcGlobals();
        s->renderInner();
        EXPECT_EQ(rec.draws().size(), c.drawn ? 1u : 0u) << c.what;
        s->remove();
    }
    // Children of a sprite without a texture still draw.
    MSprite* empty = sprite(0);
    // Made without the helper, because this sprite must hang under the empty one and not under the
    // root.
    MSprite* child = ClassTable::make<MSprite>();
    child->animation = 2;
    empty->addChild(child);
    empty->x = 100, empty->y = 100;
    // The parent's globals come first, since the child's position builds on them.
    empty->recalcGlobals();
    child->recalcGlobals();
    rec.clearLog();
    empty->renderInner();
    EXPECT_EQ(rec.draws().size(), 1u);
    // A texture freed under the sprite (a suite swap) draws nothing rather than a dead handle.
    TextureCreator::disposeTexture(MT::textures[2]);
    rec.clearLog();
    // No recalcGlobals runs in between, so the child still refers to the freed texture and the
    // render step itself has to notice.
    empty->renderInner();
    EXPECT_EQ(rec.draws().size(), 0u);
}

// The speed is added to a counter each step, and the frame moves when the counter goes above 1 or
// below 0. At 0.25 the counter is exactly 1 after four steps, which is not yet enough; the fifth
// makes 1.25, the frame becomes 1 and 0.25 is left. At 2 the frame still moves by one per step. At
// -0.5 the first step goes below 0, so frame 0 wraps to 3.
TEST_F(SpritesTest, FramesAdvanceAtMostOncePerStep) {
    struct Case {
        double speed;
        std::vector<int> frames; // frame after each step, from frame 0 of four
    } cases[] = {
        {0.25, {0, 0, 0, 0, 1, 1, 1, 1, 2}},
        {1.0, {0, 1, 2, 3, 0}},
        {2.0, {1, 2, 3, 0, 1}},
        {-0.5, {3, 3, 2, 2, 1}},
        {0.0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        MSprite* s = sprite();
        s->animSpeed = c.speed;
        std::vector<int> got;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            s->updateInner();
            got.push_back(s->frame);
        }
        EXPECT_EQ(got, c.frames) << "speed " << c.speed;
        s->remove();
    }
}

// The angle is kept within one full turn: 6.2 + 0.2 = 6.4 passes 2 pi and becomes about 0.117,
// while 0.1 - 0.2 = -0.1 becomes about 6.183.
TEST_F(SpritesTest, MotionAndTheAngleWrap) {
    struct Case {
        double r, rSpeed, want;
    } cases[] = {
        {6.2, 0.2, 6.4 - 2 * kPi},
        {0.1, -0.2, 2 * kPi - 0.1},
        {1.0, 0.5, 1.5},
        {0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        MSprite* s = sprite();
        s->r = c.r, s->rSpeed = c.rSpeed;
        s->updateInner();
        EXPECT_NEAR(s->r, c.want, 1e-12) << c.r << " + " << c.rSpeed;
        s->remove();
    }
    MSprite* s = sprite();
    s->x = 10, s->y = 20, s->xSpeed = 1.5, s->ySpeed = -2;
    s->updateInner();
    EXPECT_DOUBLE_EQ(s->x, 11.5);
    EXPECT_DOUBLE_EQ(s->y, 18);
    // The helper computed the globals before x was set, so the 10 shows that updateInner
    // recalculates them itself, and does so before it adds the speed.
    EXPECT_DOUBLE_EQ(s->x_Global, 10) << "globals are those before the step's motion";
}

TEST_F(SpritesTest, FetchingOnAnimationAndFrameChanges) {
    MSprite* s = sprite(1);
    EXPECT_EQ(s->totalFrames(), 4);
    // w_Global is half the drawn width, so a 64 wide picture gives 32.
    EXPECT_DOUBLE_EQ(s->w_Global, 32);
    s->frame = 3;
    // Set while the animation stays the same, so the zero seen further down can only come from the
    // change of animation.
    s->animCounter = 0.7;
    s->recalcGlobals();
    EXPECT_EQ(s->currentTexture, (*MT::textures[1])[3]);

    s->animation = 2; // two frames of 16 x 16
    s->recalcGlobals();
    EXPECT_EQ(s->frame, 3) << "the frame is kept";
    EXPECT_DOUBLE_EQ(s->animCounter, 0) << "the counter restarts";
    EXPECT_EQ(s->currentTexture, MT::textures[2]->back()) << "a frame beyond the set shows its last member";
    EXPECT_DOUBLE_EQ(s->w_Global, 8);

    // A regenerated set is only picked up after a retake.
    auto fresh = makeSet(1, 128, 128);
    MT::textures[2] = fresh;
    s->recalcGlobals();
    // The animation id has not changed, so the sprite keeps the texture it already holds, even
    // though the store has a new set under that id.
    EXPECT_NE(s->currentTexture, fresh->front());
    s->onSceneShow();
    s->recalcGlobals();
    // The frame is still 3 and the new set has a single member, so the rule for frames beyond the
    // set picks that one.
    EXPECT_EQ(s->currentTexture, fresh->front());
    EXPECT_DOUBLE_EQ(s->w_Global, 64);

    s->animation = 0;
    s->recalcGlobals();
    EXPECT_EQ(s->currentTexture, nullptr);
    EXPECT_DOUBLE_EQ(s->w_Global, 0);
    EXPECT_EQ(s->totalFrames(), 0);
}

TEST_F(SpritesTest, ReflectionAndRecycling) {
    auto* info = engine::system::ClassTable::find("engine.MSprite");
    ASSERT_TRUE(info);
    MSprite* s = sprite();
    info->setField(s, "animSpeed", engine::system::Value(0.5));
    info->setField(s, "frame", engine::system::Value(2.9));
    EXPECT_DOUBLE_EQ(s->animSpeed, 0.5);
    EXPECT_EQ(s->frame, 2);
    s->tint = 1;
    s->remove();
    MSprite* again = ClassTable::make<MSprite>();
    EXPECT_EQ(again, s) << "taken from the free list";
    EXPECT_DOUBLE_EQ(again->tint, 0);
    EXPECT_DOUBLE_EQ(again->animSpeed, 0);
    EXPECT_EQ(again->currentTexture, nullptr);
    // -1 is no index into the texture store, so a recycled sprite does not pass for one that has
    // already fetched a picture.
    EXPECT_EQ(again->currentAnimID, -1);
}

} // namespace
