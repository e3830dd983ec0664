// The picture library: reading the authoring convention, placing parts, measuring and
// drawing pictures, and the bitmap operations the painters rely on.
//
// Sections: structure · transforms · bounds and drawing · bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Pictures.h"
#include "platform/pictures/SvgTransform.h"
#include "support/Files.h"

using platform::Bitmap;
using platform::ColorMatrix;
using platform::Matrix;
using platform::Picture;
using platform::PictureRef;
using platform::Rect;

namespace {

// Creates pictures by name from a search directory, steps them through frames, rearranges their
// children, and draws them into small bitmaps whose pixels are compared with worked-out values.
// The search directories are library-wide state: SetUp points them at the fixtures and TearDown
// clears them, so a test may switch to a scratch directory halfway without putting it back.
// Transform parsing, matrices and bitmap filters need no picture files and run without the
// fixture. Pixels are 32-bit values with alpha in the top byte, then red, green and blue, the
// colour premultiplied by alpha.
const std::string kFixtures = std::string(VELLORUM_TEST_DIR) + "/fixtures";

class PicturesTest : public ::testing::Test {
  protected:
    void SetUp() override { Picture::setSearchDirs({kFixtures}); }
    void TearDown() override { Picture::setSearchDirs({}); }

    // Uses EXPECT because ASSERT cannot return from a function that yields a value. After a failed
    // load the test goes on with a null reference, so a caller that wants to survive that must
    // check it, as the drawing loop of the preload test does.
    static PictureRef load(const std::string& name) {
        PictureRef p = Picture::create(name);
        EXPECT_TRUE(p) << name;
        return p;
    }
};

// Shift 24 picks alpha, 16 red, 8 green and 0 blue. The cast drops the higher channels: 0x80804020
// >> 16 is 0x8080, which is cut to 0x80.
uint8_t channel(uint32_t p, int shift) {
    return static_cast<uint8_t>(p >> shift);
}

void expectRect(const Rect& r, double x, double y, double w, double h, double tol = 0.01) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.width, w, tol);
    EXPECT_NEAR(r.height, h, tol);
}

// Lists the current frame's children in index order, so the caller has to pick the frame first. A
// part without a name yields an empty string and still holds its place.
std::vector<std::string> childNames(const Picture& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.numChildren(); ++i)
        out.push_back(p.childAt(i)->name);
    return out;
}

// ---------------------------------------------------------------- structure

TEST_F(PicturesTest, FramesLabelsAndChildrenFollowTheFile) {
    PictureRef p = load("walker");
    ASSERT_EQ(p->totalFrames(), 4);
    const std::vector<std::string> labels{"stand", "", "walk", "eye"};
    for (int f = 0; f < 4; ++f) {
        p->gotoFrame(f);
        EXPECT_EQ(p->frameLabel(), labels[size_t(f)]) << f;
    }
    EXPECT_EQ(p->frameOfLabel("walk"), 2);
    // Frame 1 has an empty label, yet looking up the empty string must not find it. An unlabelled
    // frame can be reached by number only.
    EXPECT_EQ(p->frameOfLabel(""), -1);
    EXPECT_EQ(p->frameOfLabel("run"), -1);

    p->gotoFrame(0);
    EXPECT_EQ(childNames(*p), (std::vector<std::string>{"back", "", "point_muzzle"}));
    Picture* back = p->getChildByName("back");
    ASSERT_TRUE(back);
    EXPECT_EQ(p->childAt(1)->kind(), Picture::Kind::Shape);
    p->gotoFrame(1);
    EXPECT_TRUE(p->getChildByName("loopFrameMarker"));
    EXPECT_FALSE(p->getChildByName("point_muzzle"));
    p->gotoFrame(2);
    // Compares addresses, not names: the pointer was taken on frame 0 and must still be the same
    // object on frame 2. State set on such a part therefore carries over from frame to frame.
    EXPECT_EQ(p->getChildByName("back"), back) << "a part outside the frames is one instance in every frame";

    // Frame moves clamp at both ends.
    p->gotoFrame(3);
    p->nextFrame();
    EXPECT_EQ(p->currentFrame(), 3);
    p->gotoFrame(-4);
    EXPECT_EQ(p->currentFrame(), 0);
    p->prevFrame();
    EXPECT_EQ(p->currentFrame(), 0);
}

TEST_F(PicturesTest, PartsArePlacedByTheirTransformAndOpacity) {
    PictureRef p = load("walker");
    p->gotoFrame(2);
    Picture* arm = p->getChildByName("arm");
    ASSERT_TRUE(arm);
    EXPECT_TRUE(arm->isClip());
    EXPECT_DOUBLE_EQ(arm->x, 10);
    EXPECT_DOUBLE_EQ(arm->y, -4);
    // Rotation is in degrees. Rotation and scale get a small tolerance because they come out of
    // trigonometry, while position and opacity must match exactly.
    EXPECT_NEAR(arm->rotation, 90, 1e-9);
    EXPECT_NEAR(arm->scaleX, 2, 1e-9);
    EXPECT_NEAR(arm->scaleY, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(arm->alpha, 0.5);
    EXPECT_EQ(arm->parent(), p.get());
}

TEST_F(PicturesTest, NestedPictureKeepsItsOwnFrames) {
    PictureRef p = load("walker");
    p->gotoFrame(3);
    Picture* eye = p->getChildByName("eye");
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->className(), "blinker");
    EXPECT_EQ(eye->totalFrames(), 2);
    // The part starts on the frame its file asks for, counted from 0, so frame 1 is the second of
    // the two.
    EXPECT_EQ(eye->currentFrame(), 1) << "data-start-frame";
    EXPECT_EQ(eye->frameLabel(), "shut");
    EXPECT_EQ(p->currentFrame(), 3) << "moving the parent's frame leaves the part alone";
}

TEST_F(PicturesTest, InstancesAndClonesAreIndependent) {
    PictureRef a = load("walker"), b = load("walker");
    a->gotoFrame(2);
    b->gotoFrame(2);
    // Both pictures come from the same class, so a write to one instance must not reach the other
    // through anything they share.
    a->getChildByName("arm")->x = 99;
    EXPECT_DOUBLE_EQ(b->getChildByName("arm")->x, 10);

    // The clone takes over the state of the moment: the moved arm at 99 and current frame 2, not
    // the values from the file.
    PictureRef c = a->clone();
    EXPECT_DOUBLE_EQ(c->getChildByName("arm")->x, 99);
    EXPECT_EQ(c->currentFrame(), 2);
    Picture* back = c->getChildByName("back");
    EXPECT_NE(back, a->getChildByName("back"));
    EXPECT_EQ(back->parent(), c.get());
    // Copying each frame on its own would give the clone a different "back" per frame, and the
    // pointer taken on frame 2 would not match here.
    c->gotoFrame(0);
    EXPECT_EQ(c->getChildByName("back"), back) << "a clone keeps parts shared between frames shared";
}

TEST_F(PicturesTest, AddingAndRemovingChildren) {
    PictureRef p = load("walker");
    PictureRef eye = load("blinker");
    p->addChildAt(eye, 0);
    EXPECT_EQ(p->childAt(0), eye.get());
    EXPECT_EQ(eye->parent(), p.get());

    PictureRef other = load("slab");
    // A picture has one parent at a time. Adding it elsewhere takes it out of the old parent,
    // whose index lookup then gives -1, and appends it as the last child of the new one.
    other->addChild(eye); // moves it
    EXPECT_EQ(p->getChildIndex(eye.get()), -1);
    EXPECT_EQ(other->getChildIndex(eye.get()), other->numChildren() - 1);

    // The eye is now a child of "other", so this would close a ring of parents and children, and a
    // walk down the tree would never end.
    EXPECT_THROW(eye->addChild(other), std::invalid_argument) << "a picture inside its own child";
    EXPECT_THROW(other->addChild(other), std::invalid_argument);

    // Removing a part that spans frames takes it out of all of them.
    PictureRef back = p->removeChildByName("back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->parent(), nullptr);
    for (int f = 0; f < p->totalFrames(); ++f) {
        p->gotoFrame(f);
        EXPECT_FALSE(p->getChildByName("back")) << f;
    }
    // The part is no longer a child, so a second removal finds nothing and returns null instead of
    // throwing.
    EXPECT_EQ(p->removeChild(back.get()), nullptr);
}

TEST_F(PicturesTest, MarkersAreRemovedFromEveryFrameAndNoLongerDrawn) {
    PictureRef p = load("walker");
    Bitmap before(40, 40);
    // The translation puts the picture's origin at the middle of the 40 by 40 bitmap, so pixel
    // (35, 20) shows picture point (15, 0), where the marker lies over the dark backdrop.
    p->draw(before, Matrix::translation(20, 20));
    EXPECT_EQ(before.getPixel32(35, 20), 0xFFFFFFFFu) << "the marker shows until removed";

    p->gotoFrame(2); // removal works on every frame, not just the current one
    // The result is the number of parts removed. The marker belongs to frame 0 while frame 2 is
    // current, so a removal that looked at the current frame alone would return 0.
    EXPECT_EQ(p->removeChildrenWithPrefix("point_"), 1);
    p->gotoFrame(0);
    EXPECT_FALSE(p->getChildByName("point_muzzle"));
    Bitmap after(40, 40);
    p->draw(after, Matrix::translation(20, 20));
    EXPECT_EQ(after.getPixel32(35, 20), 0xFF202020u);
}

TEST_F(PicturesTest, MissingUnsafeAndBrokenClasses) {
    EXPECT_EQ(Picture::create("nothing_here"), nullptr);
    EXPECT_FALSE(Picture::exists("nothing_here"));
    EXPECT_TRUE(Picture::exists("walker"));
    // A class name is one bare name. Names with a directory in them, the empty name and ".." are
    // answered with null, just like a class that does not exist, and do not throw.
    for (const char* bad : {"../pictures/fixtures/walker", "fixtures/walker", "", ".."})
        EXPECT_EQ(Picture::create(bad), nullptr) << bad;
    // Caught by hand rather than with EXPECT_THROW because the message matters too: it has to name
    // the file at fault.
    try {
        Picture::create("broken");
        FAIL() << "a broken file must not load";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.svg"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Picture::create("looped"), std::runtime_error);
    EXPECT_TRUE(Picture::create("walker")) << "a failed load leaves the library usable";
}

// Classes parsed ahead on several threads draw exactly as classes parsed on demand, and a
// class that cannot be read still fails where it is created, naming its file.
TEST_F(PicturesTest, PreloadedClassesDrawAsParsedOnesAndFaultsWaitForCreate) {
    const std::vector<std::string> good = {"walker", "slab", "blinker", "faded"};
    // Draws each frame of the good classes centred on a 64 by 64 bitmap and collects the pixels.
    // For the slab, with bounds (-50, -20, 100, 40), the shift is 32 + 50 - 50 = 32 across and 32
    // + 20 - 20 = 32 down; its 100 units of width are cut to the 64 columns in the middle.
    auto drawings = [&] {
        std::vector<std::vector<uint32_t>> out;
        for (const std::string& name : good) {
            PictureRef p = load(name);
            for (int f = 0; p && f < p->totalFrames(); ++f) {
                p->gotoFrame(f);
                const Rect b = p->getBounds();
                Bitmap bmp(64, 64);
                p->draw(bmp, Matrix::translation(32 - b.x - b.width / 2, 32 - b.y - b.height / 2));
                std::vector<uint32_t> px;
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x)
                        px.push_back(bmp.getPixel32(x, y));
                out.push_back(std::move(px));
            }
        }
        return out;
    };
    const auto parsed = drawings();
    // The reference drawings must be made first and the cache emptied after them. Otherwise the
    // preload would find the classes already parsed and the comparison would prove nothing.
    Picture::clearCache();
    std::vector<std::string> all = good;
    for (const char* other : {"broken", "looped", "nothing_here", "../x"})
        all.push_back(other);
    for (int i = 0; i < 4; ++i) // several copies, so that threads meet on the same class
        all.insert(all.end(), good.begin(), good.end());
    // The list holds broken and unknown names on purpose. Preloading must swallow those faults, as
    // an exception here would end the test before the checks on create below.
    Picture::preload(all);
    // Compares inside EXPECT_TRUE so that a failure prints the message and not thousands of pixel
    // values; one frame alone has 4096.
    EXPECT_TRUE(drawings() == parsed) << "a class parsed ahead draws differently";
    try {
        Picture::create("broken");
        FAIL() << "a broken file must not load after a preload either";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.svg"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Picture::create("looped"), std::runtime_error);
    EXPECT_EQ(Picture::create("nothing_here"), nullptr);
}

TEST_F(PicturesTest, PreRenderedFramesComeFromNumberedPngs) {
    const testsupport::ScratchDir scratch("pictures-png");
    const auto& dir = scratch.dir();
    // Files named with .0, .1 and so on become the frames of one picture, while a plain name.png
    // is a picture of one frame.
    Bitmap(4, 2, 0xFFFF0000).savePNG((dir / "sheet.0.png").string());
    Bitmap(4, 2, 0x80000080).savePNG((dir / "sheet.1.png").string());
    Bitmap(3, 3, 0xFF00FF00).savePNG((dir / "single.png").string());
    Picture::setSearchDirs({dir.string()});
    PictureRef sheet = load("sheet");
    ASSERT_EQ(sheet->totalFrames(), 2);
    expectRect(sheet->getBounds(), 0, 0, 4, 2);
    sheet->gotoFrame(1);
    Bitmap b(8, 4);
    // Doubling the 4 by 2 picture fills the 8 by 4 bitmap exactly. Pixel (7, 3) comes from source
    // pixel (3, 1) and must arrive unchanged, half-transparent blue included.
    sheet->draw(b, Matrix::scaling(2, 2), false);
    EXPECT_EQ(b.getPixel32(7, 3), 0x80000080u);
    EXPECT_EQ(load("single")->totalFrames(), 1);
}

// ---------------------------------------------------------------- transforms

TEST(SvgTransform, ReadsEveryForm) {
    // The matrix lists a, b, c, d, tx, ty, with x' = a*x + c*y + tx and y' = b*x + d*y + ty. For
    // "rotate(90 10 0)" the pivot (10, 0) gives x' = 10 and y' = 10 - 10 = 0, so it stays put. In
    // a list the rightmost entry acts first: "translate(10,0) scale(2)" takes x = 1 to 2 and then
    // to 12.
    struct Case {
        const char* text;
        Matrix m;
    } cases[] = {
        {"", {1, 0, 0, 1, 0, 0}},
        {"translate(10 5)", {1, 0, 0, 1, 10, 5}},
        {"translate(3)", {1, 0, 0, 1, 3, 0}},
        {"scale(2)", {2, 0, 0, 2, 0, 0}},
        {"scale(2,-1)", {2, 0, 0, -1, 0, 0}},
        {"rotate(90)", {0, 1, -1, 0, 0, 0}},
        {"rotate(90 10 0)", {0, 1, -1, 0, 10, -10}},
        {"translate(10,0) scale(2)", {2, 0, 0, 2, 10, 0}},
        {"matrix(1 2 3 4 5 6)", {1, 2, 3, 4, 5, 6}},
        {"skewX(45)", {1, 0, 1, 1, 0, 0}},
        {" translate( -1.5e1 , 2 ) ", {1, 0, 0, 1, -15, 2}},
    };
    for (const Case& c : cases) {
        const Matrix m = platform::parseSvgTransform(c.text);
        EXPECT_NEAR(m.a, c.m.a, 1e-12) << c.text;
        EXPECT_NEAR(m.b, c.m.b, 1e-12) << c.text;
        EXPECT_NEAR(m.c, c.m.c, 1e-12) << c.text;
        EXPECT_NEAR(m.d, c.m.d, 1e-12) << c.text;
        EXPECT_NEAR(m.tx, c.m.tx, 1e-12) << c.text;
        EXPECT_NEAR(m.ty, c.m.ty, 1e-12) << c.text;
    }
    // Text that must be refused: a wrong number of arguments (rotate takes one or three, not two),
    // an unknown word, a missing bracket, a word for a number, and a number with no function
    // around it.
    for (const char* bad :
         {"rotate(1 2)", "bogus(1)", "translate(", "translate(a)", "scale()", "matrix(1 2 3)", "10"})
        EXPECT_THROW(platform::parseSvgTransform(bad), std::invalid_argument) << bad;
}

TEST_F(PicturesTest, PartPlacementReproducesTheAuthoredTransform) {
    const testsupport::ScratchDir scratch("pictures-placement");
    const auto& dir = scratch.dir();
    const char* transforms[] = {"translate(3 4)", "rotate(30) scale(2 3)", "scale(-1 1)",
                                "scale(1 -1) rotate(45)", "translate(-5 2) rotate(200) scale(0.5)"};
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the picture is loaded.
    std::ofstream(dir / "placed.svg") << "<svg xmlns='http://www.w3.org/2000/svg'>" << [&] {
        std::string s;
        for (const char* t : transforms)
            s += std::string("<g data-name='c' transform='") + t + "'><rect width='1' height='1'/></g>";
        return s;
    }() << "</svg>";
    Picture::setSearchDirs({dir.string()});
    PictureRef p = load("placed");
    ASSERT_EQ(p->numChildren(), 5);
    for (int i = 0; i < 5; ++i) {
        const Matrix want = platform::parseSvgTransform(transforms[i]);
        // Whole matrices are compared, not position, angle and scale, because a mirrored part can
        // be split in more than one way: scale(-1 1) equals a half turn with scale(1 -1).
        const Matrix got = p->childAt(i)->localMatrix();
        for (auto [g, w] : {std::pair{got.a, want.a},
                            {got.b, want.b},
                            {got.c, want.c},
                            {got.d, want.d},
                            {got.tx, want.tx},
                            {got.ty, want.ty}})
            EXPECT_NEAR(g, w, 1e-9) << transforms[i];
    }
}

TEST(MatrixTest, ComposesAndInverts) {
    Matrix m = Matrix::scaling(2, 3);
    // Each call adds its step after the ones before and changes the matrix in place. Point (1, 1)
    // is scaled to (2, 3), turned to (-3, 2) and moved to (2, 9).
    m.rotate(M_PI / 2).translate(5, 7); // scale, then turn, then move
    double x, y;
    m.apply(1, 1, x, y);
    EXPECT_NEAR(x, 5 - 3, 1e-12);
    EXPECT_NEAR(y, 7 + 2, 1e-12);
    const Matrix back = m.inverted() * m;
    EXPECT_TRUE(std::abs(back.a - 1) < 1e-12 && std::abs(back.b) < 1e-12 && std::abs(back.tx) < 1e-12);
    // A zero scale flattens the plane to a line, so there is no inverse and the call must throw
    // rather than return infinities.
    EXPECT_THROW(Matrix::scaling(0, 1).inverted(), std::domain_error);
}

// ---------------------------------------------------------------- bounds and drawing

TEST_F(PicturesTest, BoundsAreMeasuredInThePicturesUnits) {
    PictureRef slab = load("slab");
    expectRect(slab->getBounds(), -50, -20, 100, 40);
    expectRect(slab->getBounds(Matrix::rotation(M_PI / 2)), -20, -50, 40, 100);
    // A negative scale swaps top and bottom, yet width and height stay positive: y from -20 to 20
    // becomes 40 to -40 and is reported as -40 with height 80.
    expectRect(slab->getBounds(Matrix::scaling(2, -2)), -100, -40, 200, 80);

    PictureRef blinker = load("blinker");
    expectRect(blinker->getBounds(Matrix::translation(5, 5)), 5, 5, 4, 4);
    blinker->gotoFrame(1);
    expectRect(blinker->getBounds(), 0, 3, 4, 1);

    // A hidden part does not count.
    PictureRef walker = load("walker");
    walker->gotoFrame(3);
    walker->getChildByName("back")->visible = false;
    // What is left is the shut eye, the bar measured above at (0, 3) with size 4 by 1, shifted by
    // its place in the walker: (0 - 8, 3 + 8) = (-8, 11).
    expectRect(walker->getBounds(), -8, 11, 4, 1);
}

TEST_F(PicturesTest, DrawsThroughAnyTransform) {
    PictureRef slab = load("slab");
    const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    // Each matrix lays the 100 by 40 slab exactly over a bitmap of w by h. In the mirrored case x'
    // = 50 - x, so the red left end at x = -50 lands at 100 and pixel (90, 20) must be red.
    struct Case {
        const char* what;
        Matrix m;
        int w, h;
        int x0, y0; // a pixel that must be red
        int x1, y1; // a pixel that must be blue
    } cases[] = {
        {"plain", Matrix::translation(50, 20), 100, 40, 10, 20, 90, 20},
        {"mirrored", Matrix{-1, 0, 0, 1, 50, 20}, 100, 40, 90, 20, 10, 20},
        {"turned a quarter", Matrix{0, 1, -1, 0, 20, 50}, 40, 100, 20, 10, 20, 90},
        {"upside down", Matrix{1, 0, 0, -1, 50, 20}, 100, 40, 10, 20, 90, 20},
        {"half size", Matrix{0.5, 0, 0, 0.5, 25, 10}, 50, 20, 5, 10, 45, 10},
    };
    for (const Case& c : cases) {
        Bitmap b(c.w, c.h);
        slab->draw(b, c.m);
        EXPECT_EQ(b.getPixel32(c.x0, c.y0), red) << c.what;
        EXPECT_EQ(b.getPixel32(c.x1, c.y1), blue) << c.what;
        // The drawn area must span the whole bitmap. A row or column lost at an edge by rounding
        // would make the product smaller.
        EXPECT_EQ(b.nonEmptyBounds().width * b.nonEmptyBounds().height, double(c.w * c.h)) << c.what;
    }
}

TEST_F(PicturesTest, TranslucentArtSurvivesRotationAndMirroring) {
    PictureRef faded = load("faded");
    for (double deg : {0.0, 60.0, 90.0, 180.0, 300.0}) {
        for (double mirror : {1.0, -1.0}) {
            // Moves picture point (10, 5) to the origin before mirroring and turning, so that it
            // is the pivot and ends at (20, 20) for each angle. That is why one pixel can serve
            // all the cases.
            Matrix m = Matrix::translation(-10, -5);
            m.scale(mirror, 1).rotate(deg * M_PI / 180).translate(20, 20);
            Bitmap b(40, 40);
            faded->draw(b, m);
            const uint32_t centre = b.getPixel32(20, 20);
            EXPECT_NEAR(channel(centre, 24), 128, 2) << deg << " " << mirror;
            EXPECT_NEAR(channel(centre, 16), 128, 2) << deg << " " << mirror;
        }
    }
}

TEST_F(PicturesTest, PartOpacityAndNestedFramesShowInTheDrawing) {
    PictureRef p = load("walker");
    p->gotoFrame(2);
    Bitmap b(40, 40);
    p->draw(b, Matrix::translation(20, 20));
    // Pixel (29, 20) is picture point (9, 0). Half-opaque blue adds about 128 and lets half of the
    // backdrop's 0x20 through, so blue is 16 + 128 = 144 and red 16.
    const uint32_t arm = b.getPixel32(29, 20); // blue at half opacity over the dark backdrop
    EXPECT_EQ(channel(arm, 24), 255);
    EXPECT_NEAR(channel(arm, 0), 0x20 / 2 + 128, 3);
    EXPECT_NEAR(channel(arm, 16), 0x20 / 2, 3);
    EXPECT_EQ(b.getPixel32(20, 20), 0xFF00FF00u);

    p->gotoFrame(3);
    Picture* eye = p->getChildByName("eye");
    Bitmap shut(40, 40);
    p->draw(shut, Matrix::translation(20, 20));
    // With the origin at (20, 20) the shut bar, at y 11 to 12 in the picture, covers row 31. Row
    // 29 lies above it and shows the backdrop until the eye opens.
    EXPECT_EQ(shut.getPixel32(14, 31), 0xFF000000u);
    EXPECT_EQ(shut.getPixel32(14, 29), 0xFF202020u);
    eye->gotoFrame(0);
    Bitmap open(40, 40);
    p->draw(open, Matrix::translation(20, 20));
    EXPECT_EQ(open.getPixel32(14, 29), 0xFFFFFFFFu);
    eye->alpha = 0;
    Bitmap gone(40, 40);
    p->draw(gone, Matrix::translation(20, 20));
    EXPECT_EQ(gone.getPixel32(14, 29), 0xFF202020u);
}

// ---------------------------------------------------------------- bitmaps

TEST(BitmapTest, ColourMatrix) {
    // Fills the 20 entries in order: four output rows for red, green, blue and alpha, each with
    // four input weights and an offset on the 0 to 255 scale. In the "green mask" case blue is 0.5
    // * 255 + 64 = 191.5, rounded to 0xC0. In "offsets clamp" red is 128 + 300, held at 255, and
    // green 128 - 300, held at 0.
    auto row = [](std::initializer_list<double> v) {
        ColorMatrix m{};
        std::copy(v.begin(), v.end(), m.begin());
        return m;
    };
    struct Case {
        const char* what;
        uint32_t in;
        ColorMatrix m;
        uint32_t out;
    } cases[] = {
        {"identity keeps premultiplied colour", 0x80804020, platform::identityColorMatrix(), 0x80804020},
        {"red mask painted", 0xFFFF0000,
         row({0.5, 0, 0, 0, 0, 0.2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}), 0xFF8033FF},
        {"green mask painted, blue adds", 0xFF00FF40,
         row({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 0, 1, 0}), 0xFFFF00C0},
        {"offsets clamp", 0xFF808080, row({1, 0, 0, 0, 300, 0, 1, 0, 0, -300, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}),
         0xFFFF0080},
        {"shadow: black at half alpha", 0xFFFFFFFF,
         row({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5, 0}), 0x80000000},
        {"alpha from nothing", 0x00000000,
         row({0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255}), 0xFFFF0000},
    };
    for (const Case& c : cases) {
        Bitmap b(1, 1, c.in);
        b.applyColorMatrix(c.m);
        EXPECT_EQ(b.getPixel32(0, 0), c.out) << c.what << std::hex << " got " << b.getPixel32(0, 0);
    }
}

// A single white pixel in the middle of a 5 by 5 bitmap.
Bitmap dot() {
    Bitmap b(5, 5);
    b.setPixel32(2, 2, 0xFFFFFFFF);
    return b;
}

TEST(BitmapTest, OutlineGlowOfBothBorderTypes) {
    platform::GlowFilter wide; // border type 1
    wide.color = 0x640000;
    wide.blurX = wide.blurY = 1.99;
    wide.strength = 11;
    Bitmap b = dot();
    b.applyGlow(wide);
    EXPECT_EQ(b.getPixel32(2, 2), 0xFFFFFFFFu) << "the picture stays on top";
    for (auto [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}})
        EXPECT_EQ(b.getPixel32(x, y), 0xFF640000u);
    // The numbers fit a box blur as wide as the blur value. A side neighbour gets 0.495 / 1.99 =
    // 0.249, which times strength 11 is cut to full alpha; a corner gets 0.249 * 0.249 * 11 =
    // 0.68, about 174 of 255.
    EXPECT_NEAR(b.alphaAt(1, 1), 174, 3) << "corners glow less";
    EXPECT_EQ(b.getPixel32(0, 2), 0u) << "a 2-pixel blur reaches one pixel";

    platform::GlowFilter thin = wide; // border type 2
    thin.blurX = 1;
    thin.blurY = 1.1;
    Bitmap t = dot();
    t.applyGlow(thin);
    EXPECT_EQ(t.getPixel32(1, 2), 0u) << "no horizontal spread at blur 1";
    // By the same sum a neighbour above gets 0.05 / 1.1 * 11 = 0.5, so alpha is about 128 and the
    // glow's red of 100 is stored as 50.
    EXPECT_NEAR(t.alphaAt(2, 1), 128, 2);
    EXPECT_NEAR(channel(t.getPixel32(2, 1), 16), 50, 2) << "premultiplied glow colour";

    platform::GlowFilter knock = wide;
    knock.knockout = true;
    Bitmap k = dot();
    k.applyGlow(knock);
    // Knockout cuts the picture's own shape out of the result and leaves the glow around it as it
    // was.
    EXPECT_EQ(k.getPixel32(2, 2), 0u);
    EXPECT_EQ(k.getPixel32(1, 2), 0xFF640000u);
}

TEST(BitmapTest, DropShadowFallsAtItsOffset) {
    platform::DropShadowFilter f;
    f.distance = 2;
    // Rows count downwards, so 90 degrees points to larger y: the dot at (2, 2) throws its shadow
    // on (2, 4) and nothing on (2, 0).
    f.angleDegrees = 90; // straight down
    f.blurX = f.blurY = 0;
    Bitmap b = dot();
    b.applyDropShadow(f);
    EXPECT_EQ(b.getPixel32(2, 4), 0xFF000000u);
    EXPECT_EQ(b.getPixel32(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPixel32(2, 0), 0u);
}

TEST(BitmapTest, PixelAccessCopyAndPadding) {
    Bitmap b(4, 3, 0xFF112233);
    EXPECT_EQ(b.alphaAt(3, 2), 255);
    EXPECT_EQ(b.alphaAt(4, 0), 0) << "outside reads transparent";
    EXPECT_EQ(b.alphaAt(-1, 0), 0);
    b.setPixel32(9, 9, 1); // ignored

    Bitmap dst(4, 4);
    // The last two arguments are the target corner. At x = -2 source columns 0 and 1 fall off the
    // left edge, and columns 2 and 3 land in 0 and 1, on rows 1 to 3.
    dst.copyPixels(b, 0, 0, 4, 3, -2, 1); // clipped on the left
    EXPECT_EQ(dst.getPixel32(0, 1), 0xFF112233u);
    EXPECT_EQ(dst.getPixel32(1, 3), 0xFF112233u);
    EXPECT_EQ(dst.getPixel32(2, 1), 0u);
    EXPECT_EQ(dst.getPixel32(0, 0), 0u);

    // Padding grows the bitmap to the right and downwards. The old pixels keep their coordinates
    // and the new ones are transparent.
    const Bitmap p = b.padded(8, 4);
    EXPECT_EQ(p.width(), 8);
    EXPECT_EQ(p.getPixel32(3, 2), 0xFF112233u);
    EXPECT_EQ(p.getPixel32(4, 0), 0u);
    EXPECT_EQ(p.getPixel32(0, 3), 0u);
    expectRect(p.nonEmptyBounds(), 0, 0, 4, 3);

    EXPECT_THROW(Bitmap(-1, 4), std::invalid_argument);
}

TEST(BitmapTest, ByteOrderAndPngRoundTrip) {
    Bitmap b(3, 1);
    b.setPixel32(0, 0, 0x11223344);
    b.setPixel32(1, 0, 0x80804020);
    const std::vector<uint8_t> bgra = b.toBGRA();
    EXPECT_EQ(bgra, (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0x20, 0x40, 0x80, 0x80, 0, 0, 0, 0}));

    Bitmap opaque(2, 2, 0xFF336699);
    // PNG stores colour that is not premultiplied, so this half-transparent pixel is converted on
    // saving and back on loading, and must survive the rounding both ways.
    opaque.setPixel32(1, 1, 0x80804020);
    const testsupport::ScratchDir scratch("bitmap");
    const std::string path = (scratch / "bitmap.png").string();
    opaque.savePNG(path);
    const Bitmap back = Bitmap::loadPNG(path);
    std::remove(path.c_str());
    ASSERT_EQ(back.width(), 2);
    ASSERT_EQ(back.height(), 2);
    EXPECT_EQ(back.getPixel32(0, 0), 0xFF336699u);
    EXPECT_EQ(back.getPixel32(1, 1), 0x80804020u);
    EXPECT_THROW(Bitmap::loadPNG(path), std::runtime_error);
}

TEST(BitmapTest, DrawingABitmapThroughATransform) {
    Bitmap src(2, 1);
    src.setPixel32(0, 0, 0xFFFF0000);
    src.setPixel32(1, 0, 0xFF0000FF);
    Bitmap dst(2, 2);
    // The quarter turn alone would send the row to negative x; the shift of 1 brings it back into
    // column 0. The centre of source pixel (1, 0) goes from (1.5, 0.5) to (0.5, 1.5), which is
    // pixel (0, 1).
    dst.draw(src, Matrix{0, 1, -1, 0, 1, 0}, false); // a quarter turn: the row becomes a column
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(dst.getPixel32(0, 1), 0xFF0000FFu);
    EXPECT_EQ(dst.getPixel32(1, 0), 0u);
}

} // namespace
