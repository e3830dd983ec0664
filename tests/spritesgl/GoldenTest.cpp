// Sprites on real OpenGL ES 2 (offscreen): a small scene of turned, scaled, mirrored, tinted,
// faded, pivoted and animated sprites against a reference image, and the same scene after the
// context was lost and made again.
//
// When the look changes on purpose, rewrite the reference with
//   VELLORUM_UPDATE_GOLDEN=1 build/release/test_spritesgl
// and look at tests/golden/sprites.png before committing it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/Context.h"
#include "engine/MSprite.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"
#include "platform/gpu/Gles2Context.h"
#include "platform/gpu/OffscreenGl.h"

using engine::Context;
using engine::MDisplayObjectContainer;
using engine::MSprite;
using engine::system::ClassTable;
using engine::system::MT;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kW = 375, kH = 240;
const std::string kGolden = std::string(VELLORUM_TEST_DIR) + "/../golden/sprites.png";

class SpriteGolden : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        try {
            // Never closed: closing unloads the GL driver, whose own memory the sanitizer
            // build would then report as leaked.
            if (!gl) gl = new platform::OffscreenGl(kW, kH);
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    // The window is kept for the run (see above).
    static void TearDownTestSuite() {}

    void SetUp() override {
        if (!gl) {
            if (std::getenv("VELLORUM_REQUIRE_GPU")) FAIL() << "no OpenGL ES 2: " << reason;
            GTEST_SKIP() << "no OpenGL ES 2: " << reason;
        }
        platform::Picture::setSearchDirs({std::string(VELLORUM_TEST_DIR) + "/fixtures"});
        engine::reest::Reests::reset();
        engine::reest::Reests::greest.fromXML(
            R"(<item name="textures"><item cn="NoImagePic" id="0"/><item cn="dart" id="1"/><item cn="dot" id="2"/></item>)");
        engine::reest::Reests::greest.initTextureRectangleData(engine::TextureCreator::resolvePicture);
        MT::reset();
        engine::TextureCreator::textureSizing = 1;
        newContext();
    }
    void TearDown() override {
        MT::reset();
        Context::reset();
        ctx.reset();
        engine::reest::Reests::reset();
        platform::Picture::setSearchDirs({});
    }

    void newContext() {
        if (ctx) ctx->dispose();
        ctx = std::make_unique<platform::Gles2Context>();
        ctx->configureBackBuffer(kW, kH);
        Context::init(ctx.get());
        MT::initAll();
    }

    MSprite* add(MDisplayObjectContainer* parent, int animation, double x, double y) {
        MSprite* s = ClassTable::make<MSprite>();
        s->animation = animation;
        s->x = x;
        s->y = y;
        parent->addChild(s);
        return s;
    }

    // Nine sprites in two rows across the logical screen.
    MDisplayObjectContainer* buildScene() {
        auto* root = ClassTable::make<MDisplayObjectContainer>();
        add(root, 1, 90, 120);                    // plain
        MSprite* turned = add(root, 1, 240, 120); // turned and larger
        turned->r = kPi / 6;
        turned->scale = 1.5;
        add(root, 1, 390, 120)->scaleX = -1;      // mirrored
        add(root, 1, 530, 120)->tint = 0.6;       // tinted
        add(root, 1, 670, 120)->alpha = 0.4;      // faded
        MSprite* pivoted = add(root, 1, 90, 300); // pivot turned a quarter
        pivoted->midX = 30;
        pivoted->r = kPi / 2;
        add(root, 2, 90, 300);                      // marks the pivoted one's position
        MSprite* animated = add(root, 1, 240, 330); // steps to its second frame
        animated->animSpeed = 0.5;                  // the frame turns over on the third step
        MSprite* flipped = add(root, 1, 400, 340);  // upside down, turned, doubled
        flipped->scaleY = -1;
        flipped->r = 3 * kPi / 4;
        flipped->scale = 2;
        MSprite* parent = add(root, 1, 610, 340); // a child rides on a turned parent
        parent->r = -kPi / 4;
        parent->rSpeed = 0.1;
        add(parent, 2, 40, 0)->scale = 2;
        root->recalcGlobals();
        for (int step = 0; step < 4; ++step)
            for (engine::MDisplayObject* c : root->childrens)
                c->updateInner();
        return root;
    }

    platform::PixelImage draw(MDisplayObjectContainer* root) {
        ctx->clear(0.05, 0.07, 0.12, 1);
        root->recalcGlobalsRecursive();
        root->renderInner();
        return ctx->readBackBuffer();
    }

    static platform::OffscreenGl* gl;
    static std::string reason;
    std::unique_ptr<platform::Gles2Context> ctx;
};

platform::OffscreenGl* SpriteGolden::gl = nullptr;
std::string SpriteGolden::reason;

platform::Bitmap toBitmap(const platform::PixelImage& img) {
    platform::Bitmap b(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            b.setPixel32(x, y, img.at(x, y));
    return b;
}

// Pixels whose channels differ by more than `tolerance`.
int differing(const platform::Bitmap& a, const platform::Bitmap& b, int tolerance) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            for (int s = 0; s < 32; s += 8)
                if (std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF)) > tolerance) {
                    ++n;
                    break;
                }
        }
    return n;
}

TEST_F(SpriteGolden, SceneMatchesTheReferenceAndSurvivesAContextLoss) {
    MDisplayObjectContainer* root = buildScene();
    const platform::Bitmap shot = toBitmap(draw(root));
    ASSERT_EQ(shot.width(), kW);
    ASSERT_EQ(shot.height(), kH);

    if (std::getenv("VELLORUM_UPDATE_GOLDEN")) {
        shot.savePNG(kGolden);
        GTEST_SKIP() << "reference rewritten: " << kGolden;
    }
    const platform::Bitmap golden = platform::Bitmap::loadPNG(kGolden);
    ASSERT_EQ(golden.width(), kW);
    ASSERT_EQ(golden.height(), kH);
    const int off = differing(shot, golden, 8);
    EXPECT_LE(off, kW * kH / 200) << "pixels differing from " << kGolden;

    // Lose the context: a new one, the store refilled in place, the same tree drawn again.
    newContext();
    const platform::Bitmap again = toBitmap(draw(root));
    EXPECT_EQ(differing(shot, again, 0), 0) << "the scene after a context loss differs";
    root->remove();
}

} // namespace
