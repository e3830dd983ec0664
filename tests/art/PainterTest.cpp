// The texture painter: mask colours, the preview's monochrome, lists of pictures, the frame
// chooser, borders, the drop shadow, the attack point and the frames it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "Galaxy.h"
#include "engine/Context.h"
#include "engine/MEngine.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"
#include "support/PixelContext.h"

using engine::TextureCreator;
using engine::reest::Reests;
using engine::system::MT;
using platform::Bitmap;
using platform::Picture;
using platform::PictureRef;

namespace {

// Every picture is registered at 32 by 32, so that (16, 16) is the middle in all tests.
const char* kRegistry = R"(<item name="textures">
  <item cn="NoImagePic" id="0"/>
  <item cn="mask_square" id="1" x="0" y="0" w="32" h="32" mx="0" my="0"/>
  <item cn="two_looks" id="2" x="0" y="0" w="32" h="32" mx="0" my="0"/>
  <item cn="bar" id="3" x="0" y="0" w="32" h="32" mx="0" my="0"/>
  <item cn="dim_square" id="4" x="0" y="0" w="32" h="32" mx="0" my="0"/>
</item>)";

// Red mask to (r, g, b); green mask and blue light unused.
ColorMatrix redTo(double r, double g, double b) {
    // Each group of five makes one output channel from red, green, blue, alpha and an offset. Only
    // the red column feeds the three colours, and alpha passes through.
    return {r, 0, 0, 0, 0, g, 0, 0, 0, 0, b, 0, 0, 0, 0, 0, 0, 0, 1, 0};
}
const ColorMatrix kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

struct Rgba {
    int r, g, b, a;
};
// Un-premultiplied channels of a pixel.
Rgba at(const Bitmap& bmp, int x, int y) {
    // Stored channels are multiplied by alpha: 64 at alpha 128 reads back as 128. Alpha 0 yields
    // 0, which avoids the division.
    const uint32_t p = bmp.getPixel32(x, y);
    const int a = int(p >> 24);
    auto un = [a](int c) { return a == 0 ? 0 : int(std::lround(c * 255.0 / a)); };
    return {un(int(p >> 16 & 255)), un(int(p >> 8 & 255)), un(int(p & 255)), a};
}

class PainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store =
            std::make_unique<testgpu::PixelStore>(std::string(VELLORUM_TEST_DIR) + "/fixtures", kRegistry);
        Galaxy::resetPaintState();
        Galaxy::isGrayScale = false;
    }
    void TearDown() override {
        Galaxy::isGrayScale = false;
        Galaxy::resetPaintState();
        store.reset();
    }
    // Clones the kept picture, so that a test can move its copy without shifting the one later
    // callers get.
    static PictureRef make(const std::string& name) {
        auto cls = Galaxy::getClassByName(name);
        EXPECT_TRUE(cls) << name;
        return cls->clone();
    }
    // The list holds bare pointers, so the caller's PictureRefs have to live until this returns.
    static Bitmap paint(const Galaxy::PaintList& list, const ColorMatrix& f, int border = 0,
                        bool shadow = false, int sizing = 1) {
        Galaxy::PaintJob job;
        job.f = f;
        job.addBorder = border;
        job.sources = list;
        job.W = job.H = 32;
        job.addShadow = shadow;
        job.sizing = sizing;
        return Galaxy::paintBitmap(job);
    }
    std::unique_ptr<testgpu::PixelStore> store;
};

TEST_F(PainterTest, MasksTakeTheMatrixColours) {
    PictureRef sq = make("mask_square");
    // The square is full red, so the channels become 0.2 * 255 = 51, 0.6 * 255 = 153 and 255.
    const Bitmap bmp = paint({sq.get()}, redTo(0.2, 0.6, 1));
    const Rgba c = at(bmp, 16, 16);
    EXPECT_NEAR(c.r, 51, 1);
    EXPECT_NEAR(c.g, 153, 1);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.a, 255);
    EXPECT_EQ(bmp.getPixel32(2, 2), 0u) << "outside the picture stays transparent";
}

TEST_F(PainterTest, ThePreviewPaintsAGreenMonochrome) {
    PictureRef sq = make("dim_square");
    Galaxy::isGrayScale = true;
    const Rgba c = at(paint({sq.get()}, kIdentity), 16, 16);
    // (40 + 80 + 20) / 3 per third: red and blue a quarter of green.
    EXPECT_NEAR(c.g, 93, 1);
    // Multiplying by four also multiplies the rounding of red and blue, hence the wider tolerance.
    EXPECT_NEAR(c.r * 4, c.g, 4);
    EXPECT_NEAR(c.b * 4, c.g, 4);
}

TEST_F(PainterTest, OnlyTheLastPictureOfAListIsFiltered) {
    PictureRef left = make("mask_square"), right = make("mask_square");
    // Shifted by 8 each way, the squares no longer cover each other at the columns sampled, 4 and
    // 28.
    left->x = -8;
    right->x = 8;
    const Bitmap bmp = paint({left.get(), right.get()}, redTo(0, 0, 1));
    const Rgba l = at(bmp, 4, 16), r = at(bmp, 28, 16);
    EXPECT_EQ(l.r, 255) << "the first picture keeps its own colours";
    EXPECT_EQ(l.b, 0);
    EXPECT_EQ(r.r, 0);
    EXPECT_EQ(r.b, 255) << "the last one is painted";
}

// The frame is handFrame modulo the number of frames: 2 returns to the first look and 5 gives the
// second. A picture with one frame ignores the chooser.
TEST_F(PainterTest, TheFrameChooserPicksVariantsOfMultiFramePicturesOnly) {
    struct Case {
        int handFrame;
        const char* picture;
        int green;
    } cases[] = {{0, "two_looks", 0},
                 {1, "two_looks", 255},
                 {2, "two_looks", 0},
                 {5, "two_looks", 255},
                 {5, "mask_square", 0}};
    for (const Case& c : cases) {
        Galaxy::handFrame = c.handFrame;
        PictureRef p = make(c.picture);
        const Rgba px = at(paint({p.get()}, kIdentity), 16, 16);
        EXPECT_EQ(px.g, c.green) << c.picture << " at handFrame " << c.handFrame;
        EXPECT_EQ(px.r, 255 - c.green) << c.picture << " at handFrame " << c.handFrame;
    }
}

// The square covers 8 to 23 on both axes, so 7 and 24 lie one pixel outside it, where only a
// border can leave anything.
TEST_F(PainterTest, BordersAddADarkRedOutlineThatTheMatrixPaints) {
    PictureRef sq = make("mask_square");
    EXPECT_EQ(at(paint({sq.get()}, kIdentity, Galaxy::NO_BORDER), 7, 16).a, 0);
    // Border 1 blurs about two pixels each way; border 2 (1 by 1.1) only reaches above and below.
    struct Case {
        int border, x, y;
    } cases[] = {{1, 7, 16}, {1, 16, 7}, {2, 16, 7}, {2, 16, 24}};
    for (const Case& c : cases) {
        const Rgba px = at(paint({sq.get()}, kIdentity, c.border), c.x, c.y);
        EXPECT_GT(px.a, 100) << "border " << c.border << " at " << c.x << "," << c.y;
        EXPECT_NEAR(px.r, 100, 2) << "border " << c.border;
        // The same pixel painted with red sent to blue: the outline's 100 has to move over too,
        // which shows that the border is added before the matrix is applied.
        const Rgba painted = at(paint({sq.get()}, redTo(0, 0, 1), c.border), c.x, c.y);
        EXPECT_EQ(painted.r, 0) << "the outline is painted with the picture";
        EXPECT_NEAR(painted.b, 100, 2);
    }
    EXPECT_EQ(at(paint({sq.get()}, kIdentity, 2), 7, 16).a, 0);
    // Four pixels from the edge is beyond the reach of border 1.
    const Rgba far1 = at(paint({sq.get()}, kIdentity, 1), 4, 16);
    EXPECT_EQ(far1.a, 0) << "the outline is a thin one";
}

// Column 5 is left of the square and column 28 right of it. Half alpha is 127.5, hence 128 with a
// small tolerance for the blur.
TEST_F(PainterTest, TheDropShadowFallsLeftAtHalfAlpha) {
    PictureRef sq = make("mask_square");
    const Bitmap bmp = paint({sq.get()}, redTo(0, 1, 0), 0, true);
    const Rgba shadow = at(bmp, 5, 16);
    EXPECT_NEAR(shadow.a, 128, 3);
    EXPECT_EQ(shadow.r + shadow.g + shadow.b, 0) << "black";
    EXPECT_EQ(at(bmp, 28, 16).a, 0) << "nothing to the right";
    const Rgba body = at(bmp, 16, 16);
    EXPECT_EQ(body.a, 255);
    EXPECT_EQ(body.g, 255) << "the picture is drawn over its shadow";
}

// At sizing 2 the bitmap is 64 wide, yet the reach stays 26 - 4 - 16 = 6, so the measured column
// has to be divided by the sizing.
TEST_F(PainterTest, TheAttackPointIsMeasuredInPictureUnitsAtAnySizing) {
    for (int sizing : {1, 2}) {
        PictureRef bar = make("bar");
        Galaxy::PaintJob job;
        job.f = kIdentity;
        job.sources = {bar.get()};
        job.W = job.H = 32;
        job.mathAttackPoint = true;
        job.sizing = sizing;
        // Starts at a value the check can't accept, so a reach that was never written fails.
        int reach = -1;
        const Bitmap bmp = Galaxy::paintBitmap(job, &reach);
        EXPECT_EQ(bmp.width(), 32 * sizing);
        EXPECT_EQ(reach, 26 - 4 - 16) << "sizing " << sizing;
    }
}

TEST_F(PainterTest, FramesAreWrittenInPlaceOrAppendedOneAtATime) {
    auto set = MT::getAnim(1);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->size(), 1u);
    // Whoever shows this frame may hold the pointer, so a repaint has to keep the object.
    engine::MTexture* first = set->front();
    Galaxy::aplyColorsToTexture(1, redTo(0, 0, 1));
    EXPECT_EQ(set->front(), first) << "the texture object is refilled, not replaced";
    EXPECT_EQ(testgpu::pixelsOf(first).at(16, 16), 0xFF0000FFu);

    // Writes frame 1 from the picture of id 3 and measures its attack point. The pixel at (4, 16)
    // is empty in the square of id 1, so colour there proves which source was used.
    Galaxy::aplyColorsToTexture(1, redTo(0, 1, 0), 0, 1, 3, {}, true);
    ASSERT_EQ(set->size(), 2u) << "one past the end grows the set";
    EXPECT_EQ(testgpu::pixelsOf((*set)[1]).at(4, 16), 0xFF00FF00u) << "painted from the source id";
    EXPECT_EQ(Galaxy::attackPoint, 6);

    // Frame 3 would leave a gap after the two that exist; the call throws and the set keeps its
    // size.
    EXPECT_THROW(Galaxy::aplyColorsToTexture(1, kIdentity, 0, 3), std::out_of_range);
    EXPECT_EQ(set->size(), 2u);
    EXPECT_THROW(Galaxy::aplyColorsToTexture(0, kIdentity), std::out_of_range) << "no picture";
}

TEST_F(PainterTest, PictureClassesAreParsedOnceAndMissingOnesAreNone) {
    // Both calls have to return the same object, not an equal one.
    EXPECT_EQ(Galaxy::getClassByName("mask_square"), Galaxy::getClassByName("mask_square"));
    EXPECT_EQ(Galaxy::getClassByName("no_such_picture"), nullptr);
}

} // namespace
