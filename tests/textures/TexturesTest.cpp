// The texture store: frame walks, marker parts, sizing and padding, suites, generated frames
// and the refill after a context loss.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/Context.h"
#include "engine/MEngine.h"
#include "engine/MTexture.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/MT.h"
#include "engine/system/text/MFont.h"
#include "platform/Pictures.h"
#include "platform/gpu/RecordingContext.h"
#include "support/PixelContext.h"

using engine::Context;
using engine::MTexture;
using engine::TextureCreator;
using engine::TextureSetRef;
using engine::reest::Reests;
using engine::system::MT;

namespace {

using testgpu::PixelContext;
using testgpu::pixelsOf;

// Ids 1, 3, 4 and 6 bring their own rectangle, while 2 and 5 have none and get one measured from
// the picture. Ids 4 and 5 share the BG_ prefix and so form a suite. Ids 0 and 6 end up without
// textures, 6 in spite of its rectangle.
const char* kRegistry = R"(<item name="textures" prefixes="BG_">
  <item cn="NoImagePic" id="0"/>
  <item cn="strip" id="1" x="0" y="0" w="8" h="4" mx="0" my="0"/>
  <item cn="wide" id="2"/>
  <item cn="tile" id="3" x="0" y="0" w="64" h="32" mx="-2" my="0"/>
  <item cn="BG_one" id="4" x="0" y="0" w="64" h="32" mx="0" my="0"/>
  <item cn="BG_two" id="5"/>
  <item cn="missing_picture" id="6" x="0" y="0" w="8" h="8" mx="0" my="0"/>
</item>)";

class TexturesTest : public ::testing::Test {
  protected:
    // The search folder is set before the rectangles are worked out, because resolvePicture is
    // handed over to find the pictures. MT::initAll is left to the tests, so that each can choose
    // its context and size multiplier first.
    void SetUp() override {
        platform::Picture::setSearchDirs({std::string(VELLORUM_TEST_DIR) + "/fixtures"});
        Reests::reset();
        Reests::greest.fromXML(kRegistry);
        Reests::greest.initTextureRectangleData(TextureCreator::resolvePicture);
        MT::reset();
        TextureCreator::textureSizing = 1;
        engine::MEngine::sizeMultiplier = 1;
        ctx = std::make_unique<PixelContext>();
        Context::context = ctx.get();
    }
    // The store is reset while the fixture's context still exists, since ctx is destroyed after
    // TearDown. Context::context is a plain pointer and would otherwise outlive its target. The
    // sizing goes back to 1 because it is static and would carry over into the next test.
    void TearDown() override {
        MT::reset();
        Context::context = nullptr;
        engine::MEngine::sizeMultiplier = 1;
        TextureCreator::textureSizing = 1;
        Reests::reset();
        platform::Picture::setSearchDirs({});
    }
    // Owns what Context::context points at, so a test that swaps the context has to keep the two
    // in step before it ends.
    std::unique_ptr<PixelContext> ctx;
};

// Anything below 1 gives 1, and an exact power gives itself: 64 stays 64, while 65 goes up to 128.
TEST(TextureCreatorTest, NextPowerOfTwo) {
    const std::map<int, int> cases{{-5, 1}, {0, 1},   {1, 1},    {2, 2},
                                   {3, 4},  {64, 64}, {65, 128}, {1000, 1024}};
    for (auto [n, p] : cases)
        EXPECT_EQ(TextureCreator::getNextPowerOfTwo(n), p) << n;
}

// 100 by 60 is padded to 128 by 64, and textureW and textureH hold half of that, 64 and 32. Pixel
// (99, 59) is the last one of the picture; (100, 0) and (0, 60) are the first padding column and
// row and must be transparent.
TEST_F(TexturesTest, BitmapsArePaddedIntoTheTopLeftCorner) {
    platform::Bitmap bmp(100, 60, 0xFF336699);
    MTexture* t = TextureCreator::fromBitmapData(nullptr, bmp);
    ASSERT_TRUE(t->drawable());
    EXPECT_EQ(t->t->width(), 128);
    EXPECT_EQ(t->t->height(), 64);
    EXPECT_DOUBLE_EQ(t->textureW, 64);
    EXPECT_DOUBLE_EQ(t->textureH, 32);
    EXPECT_EQ(pixelsOf(t).at(99, 59), 0xFF336699u);
    EXPECT_EQ(pixelsOf(t).at(100, 0), 0u);
    EXPECT_EQ(pixelsOf(t).at(0, 60), 0u);

    // Refilling keeps the object and frees the GPU texture it had.
    const auto old = t->t;
    EXPECT_EQ(TextureCreator::fromBitmapData(t, platform::Bitmap(16, 16, 0xFFFFFFFF)), t);
    // old was copied from t->t before the refill, so it still names the replaced texture while
    // t->t names the new 16 by 16 one.
    EXPECT_FALSE(old->alive());
    EXPECT_EQ(t->t->width(), 16);

    Context::context = nullptr;
    // A try block is used in place of EXPECT_THROW because the message is checked as well as the
    // type.
    try {
        TextureCreator::fromBitmapData(t, bmp);
        FAIL() << "no context";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "context missing");
    }
}

TEST_F(TexturesTest, LargeScreensRasteriseAtTwiceTheSize) {
    // The switch to double size lies above 1.5 and at or below 1.75. Logical half sizes do not
    // change with it: 64 / 2 / 1 and 128 / 2 / 2 both give 32.
    struct Case {
        double sizeMultiplier;
        int texW, texH, sizing;
    } cases[] = {{1, 64, 32, 1}, {1.5, 64, 32, 1}, {1.75, 128, 64, 2}, {2, 128, 64, 2}};
    for (const Case& c : cases) {
        // A sizing of 2 survives initAll at 1.5, as the end of this test shows, so it is put back
        // to 1 to keep the cases independent of their order.
        TextureCreator::textureSizing = 1;
        engine::MEngine::sizeMultiplier = c.sizeMultiplier;
        MT::initAll();
        TextureSetRef set = MT::getAnim(3);
        ASSERT_TRUE(set && set->size() == 1);
        const MTexture* t = set->front();
        EXPECT_EQ(t->t->width(), c.texW);
        EXPECT_EQ(t->t->height(), c.texH);
        EXPECT_DOUBLE_EQ(t->textureW, 32) << "half sizes stay in logical units";
        EXPECT_DOUBLE_EQ(t->textureH, 16);
        EXPECT_EQ(TextureCreator::textureSizing, c.sizing);
        // Red half on the left, blue on the right, at either resolution.
        EXPECT_EQ(pixelsOf(t).at(c.texW / 4, c.texH / 2), 0xFFFF0000u);
        // The samples sit at a quarter and three quarters of the width, x 16 and 48 or 32 and 96,
        // well away from the edge between the colours where scaling could blend them.
        EXPECT_EQ(pixelsOf(t).at(c.texW * 3 / 4, c.texH / 2), 0xFF0000FFu);
    }
    // No reset here: the last case left the sizing at 2, and 1.5 alone would have given 1.
    engine::MEngine::sizeMultiplier = 1.5;
    MT::initAll();
    EXPECT_EQ(TextureCreator::textureSizing, 2) << "once 2, the sizing stays 2";
}

// Each frame fills its texture with one colour, so the colour at an index tells which frame became
// that member. The marker frame takes no index, and the members after it move up.
TEST_F(TexturesTest, FrameWalkSkipsMarkerFramesAndHidesMarkerParts) {
    MT::initAll();
    TextureSetRef set = MT::getAnim(1);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->size(), 4u) << "five frames, one of them a loop marker";
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (size_t i = 0; i < 4; ++i) {
        const auto& px = pixelsOf((*set)[i]);
        EXPECT_EQ(px.at(1, 1), colours[i]) << "member " << i;
        EXPECT_EQ(px.at(6, 2), colours[i]) << "the point_ part never shows, member " << i;
    }
    // Rebuilding reuses the same texture objects.
    const TextureSetRef again = TextureCreator::getTextureSetFromVectorMovie(
        set, Reests::greest.getItemByID(1)->c, *Reests::greest.getItemByID(1)->rect);
    // The set passed in is refilled and returned, so holders of the old reference see the rebuilt
    // frames.
    EXPECT_EQ(again, set);
    EXPECT_EQ(TextureCreator::getTextureSetFromVectorMovie(nullptr, nullptr, {}), nullptr);
}

TEST_F(TexturesTest, EntriesWithoutPicturesAndPivots) {
    MT::initAll();
    // The table has a slot for each registry entry, with or without a picture, so that an id can
    // serve as the index.
    ASSERT_EQ(MT::textures.size(), Reests::greest.items.size());
    EXPECT_EQ(MT::getAnim(0), nullptr);
    EXPECT_EQ(MT::getAnim(6), nullptr) << "a name without a picture";
    EXPECT_EQ(MT::getAnim(999), MT::getAnim(0)) << "ids beyond the table serve id 0";
    EXPECT_EQ(MT::getAnim(-3), MT::getAnim(0));
    // NaN marks a missing pivot because 0 is a valid coordinate: entry 3 has (-2, 0) and must keep
    // its midY of 0.
    EXPECT_TRUE(std::isnan(MT::midX[1])) << "(0, 0) means no pivot";
    EXPECT_DOUBLE_EQ(MT::midX[3], -2);
    EXPECT_DOUBLE_EQ(MT::midY[3], 0);

    // A measured rectangle: the 100 x 40 picture from (-50, -20) gets (-64, -32, 128, 64).
    TextureSetRef wide = MT::getAnim(2);
    ASSERT_TRUE(wide && wide->size() == 1);
    EXPECT_EQ(wide->front()->t->width(), 128);
    EXPECT_EQ(wide->front()->t->height(), 64);
    // The picture's left edge lands on pixel -50 + 64 = 14 and its top on -20 + 32 = 12, so (14,
    // 12) is its first pixel and (13, 12) is still padding.
    EXPECT_EQ(pixelsOf(wide->front()).at(14, 12), 0xFFFF0000u);
    EXPECT_EQ(pixelsOf(wide->front()).at(13, 12), 0u);
}

TEST_F(TexturesTest, OneMemberOfASuiteIsResident) {
    MT::initAll();
    // The strip counts four, as its loop marker gets no texture.
    EXPECT_EQ(ctx->created, 4 + 1 + 1) << "strip, wide, tile; suite members wait";
    EXPECT_EQ(MT::textures[4], nullptr);
    EXPECT_EQ(MT::supplantedSuites[4], "BG_");
    EXPECT_EQ(MT::supplantedSuites[3], "");

    const int before = ctx->created;
    // The order of these calls is the test: loading 5 frees the GPU texture of 4, and asking for 4
    // again frees that of 5. Each member has one frame, so each build adds one to the counter.
    TextureSetRef a = MT::getAnim(4);
    TextureSetRef b = MT::getAnim(5);
    TextureSetRef a2 = MT::getAnim(4);
    EXPECT_EQ(ctx->created - before, 3) << "A, B, then A again are three builds";
    EXPECT_EQ(MT::getAnim(4), a2) << "the resident member is served without a build";
    EXPECT_EQ(ctx->created - before, 3);
    // A caller that kept the MTexture from the first load can draw with it again once its member
    // is back.
    EXPECT_EQ(a2->front(), a->front()) << "A's texture objects are refilled";
    EXPECT_TRUE(a2->front()->drawable());
    EXPECT_FALSE(b->front()->drawable()) << "B was freed when A came back";
    EXPECT_EQ(MT::loadedForPrefixIds["BG_"], 4);
}

TEST_F(TexturesTest, OverwritingAndAppendingFrames) {
    MT::initAll();
    TextureSetRef set = MT::getAnim(3);
    MTexture* first = set->front();
    // Without an index, member 0 is replaced inside its existing MTexture. 30 by 10 is padded to
    // 32 by 16, and (29, 9) is the last picture pixel.
    MT::overwriteTexture(3, platform::Bitmap(30, 10, 0xFF00FF00));
    EXPECT_EQ(set->front(), first);
    EXPECT_EQ(first->t->width(), 32);
    EXPECT_EQ(pixelsOf(first).at(29, 9), 0xFF00FF00u);
    EXPECT_DOUBLE_EQ(MT::midX[3], -2) << "the pivot is not touched";

    // An index equal to the size appends, so 1 is accepted for a set of one. The set then has two
    // members, which makes 2 the next free index and 3 out of range.
    MT::overwriteTexture(3, platform::Bitmap(4, 4, 0xFFFFFFFF), 1);
    EXPECT_EQ(set->size(), 2u);
    EXPECT_THROW(MT::overwriteTexture(3, platform::Bitmap(4, 4), 3), std::out_of_range);
    EXPECT_THROW(MT::overwriteTexture(3, platform::Bitmap(4, 4), -1), std::out_of_range);
    // Id 0 has no set to write into, and 77 lies beyond the table; both are refused.
    EXPECT_THROW(MT::overwriteTexture(0, platform::Bitmap(4, 4)), std::out_of_range);
    EXPECT_THROW(MT::overwriteTexture(77, platform::Bitmap(4, 4)), std::out_of_range);
}

TEST_F(TexturesTest, AContextLossRefillsEveryTextureInPlace) {
    MT::initAll();
    MTexture* tile = MT::getAnim(3)->front();
    MTexture* stripLast = MT::getAnim(1)->back();
    MT::overwriteTexture(3, platform::Bitmap(4, 4, 0xFFFFFFFF), 1); // a generated extra frame
    // initAll leaves suite members unbuilt, so this call is what makes id 5 resident before the
    // loss.
    TextureSetRef resident = MT::getAnim(5);
    ASSERT_TRUE(engine::system::text::MFont::textureLookup);
    EXPECT_EQ(engine::system::text::MFont::textureLookup(3), tile) << "fonts find member 0 of their entry";

    // Disposing kills the GPU textures but not the MTexture objects, so the pointers taken above
    // stay usable and can be checked after the refill.
    ctx->dispose();
    EXPECT_FALSE(tile->drawable());
    auto fresh = std::make_unique<PixelContext>();
    Context::context = fresh.get();
    MT::initAll();

    EXPECT_TRUE(tile->drawable());
    EXPECT_EQ(tile->t->owner(), fresh.get());
    EXPECT_EQ(MT::getAnim(3)->front(), tile);
    // Member 1 came from overwriteTexture and has no picture frame to be redrawn from.
    EXPECT_EQ(MT::getAnim(3)->size(), 1u) << "the set is cut back to the picture's frames";
    EXPECT_EQ(MT::getAnim(1)->back(), stripLast);
    EXPECT_TRUE(stripLast->drawable());
    EXPECT_TRUE(resident->front()->drawable()) << "the resident suite member is rebuilt too";
    // x 40 of 64 lies in the blue half, which shows that the content was drawn again and not just
    // the texture allocated.
    EXPECT_EQ(pixelsOf(tile).at(40, 16), 0xFF0000FFu);

    MT::dismissAll();
    EXPECT_FALSE(tile->drawable());
    EXPECT_EQ(tile->t, nullptr);
    EXPECT_EQ(fresh->frees, fresh->created);
    // fresh is a local and would die before TearDown runs, so the fixture takes it over and
    // Context::context keeps a living target.
    ctx = std::move(fresh);
    Context::context = ctx.get();
}

TEST_F(TexturesTest, UploadsAreCleanOnTheRecordingContext) {
    platform::RecordingContext rec;
    Context::context = &rec;
    MT::initAll();
    MT::getAnim(4);
    MT::getAnim(5);
    EXPECT_TRUE(rec.allProblems().empty());
    // Eight textures are made: four for the strip and one each for wide, tile, BG_one and BG_two.
    // Loading BG_two frees that of BG_one, which leaves seven.
    EXPECT_EQ(rec.resourcesCreated(), 4 + 1 + 1 + 1 + 1);
    EXPECT_EQ(rec.resourcesAlive(), 4 + 1 + 1 + 1) << "only one suite member holds textures";
    // The store lets go of its textures while rec still exists; the pointer then returns to the
    // fixture's context before rec goes out of scope.
    MT::reset();
    EXPECT_EQ(rec.resourcesAlive(), 0);
    Context::context = ctx.get();
}

} // namespace
