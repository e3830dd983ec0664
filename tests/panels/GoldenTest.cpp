// One reference picture on real OpenGL ES 2: both fonts in three alignments
// and several lines, a panel at three scales, a scrolled star fill and a cave
// tile grid using all 16 rock looks. Compared with tests/golden/text_panels.png with a small tolerance.
//
// After a deliberate change of the look, write the picture again with
//   VELLORUM_UPDATE_GOLDEN=1 build/release/test_panels --gtest_filter='Golden*'
// and look at it before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/Context.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MFillSprite.h"
#include "engine/MSlice9.h"
#include "engine/MTextField.h"
#include "engine/MTexture.h"
#include "engine/MTileGrid.h"
#include "engine/system/MT.h"
#include "engine/system/text/MFont.h"
#include "platform/Assets.h"
#include "platform/Pictures.h"
#include "platform/gpu/Gles2Context.h"
#include "platform/gpu/OffscreenGl.h"

using namespace engine;
using engine::system::ClassTable;
using engine::system::text::MFont;

namespace {

constexpr int kW = 600, kH = 384; // the logical screen at 0.8

// A file of the assets or of what the build generated (the font sheets and table).
std::string asset(const std::string& relative) {
    return platform::assets::find(platform::assets::defaultDir(), relative);
}

// A texture store entry of one texture holding the bitmap; `half` sizes in logical units.
MTexture* storeEntry(platform::RenderContext& c, int32_t id, const platform::Bitmap& b, double halfW,
                     double halfH) {
    MTexture* t = MTexture::create();
    t->t = c.createTexture(b.width(), b.height());
    t->t->uploadFromPixels(b.pixels());
    t->textureW = halfW;
    t->textureH = halfH;
    auto& sets = system::MT::textures;
    if (sets.size() <= static_cast<size_t>(id)) sets.resize(static_cast<size_t>(id) + 1);
    sets[static_cast<size_t>(id)] = std::make_shared<TextureSet>(TextureSet{t});
    return t;
}

platform::Bitmap drawPicture(const std::string& name, int w, int h, double dx = 0, double dy = 0) {
    auto pic = platform::Picture::create(name);
    if (!pic) throw std::runtime_error("no picture " + name);
    platform::Bitmap b(w, h);
    pic->draw(b, platform::Matrix::translation(dx, dy));
    return b;
}

} // namespace

TEST(Golden, TextPanelsAndTiles) {
    // The window stays open for the whole run: closing it unloads the GL driver, whose own
    // memory the sanitizer build would then report as leaked.
    static platform::OffscreenGl* gl = nullptr;
    try {
        if (!gl) gl = new platform::OffscreenGl(kW, kH);
    } catch (const std::exception& e) {
        if (std::getenv("VELLORUM_REQUIRE_GPU")) FAIL() << "no OpenGL ES 2: " << e.what();
        GTEST_SKIP() << "no OpenGL ES 2: " << e.what();
    }
    platform::Gles2Context ctx;
    ctx.configureBackBuffer(kW, kH);
    Context::init(&ctx);

    // The baked font sheets, the panel, a star field and the rock sheet, the
    // painted pictures in the colours a level would give them.
    MTexture* font0 =
        storeEntry(ctx, 15, platform::Bitmap::loadPNG(asset("content/pictures/Font_clip.png")), 256, 256);
    MTexture* font1 = storeEntry(
        ctx, 16, platform::Bitmap::loadPNG(asset("content/pictures/Font_clip_title.png")), 256, 256);
    storeEntry(ctx, 10, drawPicture("Pic_panel", 128, 128, 64, 64), 64, 64);
    platform::Bitmap stars = drawPicture("Space_StarB_pic", 256, 256);
    stars.applyColorMatrix({0, 0, 0.55, 0, 0, 0, 0, 0.75, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    storeEntry(ctx, 25, stars, 128, 128);
    platform::Bitmap rockSheet = drawPicture("Tiles_s1", 512, 128);
    rockSheet.applyColorMatrix({0.35, 0.6, 1, 0, 0, 0.25, 0.3, 1, 0, 0, 0.15, 0.2, 1, 0, 0, 0, 0, 0, 1, 0});
    storeEntry(ctx, 26, rockSheet, 256, 64);
    std::ifstream in(asset("data/fonts.xml"));
    std::stringstream ss;
    ss << in.rdbuf();
    MFont::fonts = MFont::parse(ss.str());
    MFont::fonts.at(0).texture = font0;
    MFont::fonts.at(1).texture = font1;
    MTextField::resetFonts();

    auto* root = ClassTable::make<MDisplayObjectContainer>();
    auto addPanel = [&](double x, double y, double sx, double sy) {
        auto* p = ClassTable::make<MSlice9>();
        p->animation = 10;
        p->x = x;
        p->y = y;
        p->scaleX = sx;
        p->scaleY = sy;
        root->addChild(p);
    };
    // a scrolling star field behind everything: 3 by 1.1 repeats, 50 steps of scrolling
    auto* fill = ClassTable::make<MFillSprite>();
    fill->animation = 25;
    fill->x = 375;
    fill->y = 135;
    fill->scaleX = 375.0 / 128;
    fill->scaleY = 135.0 / 128;
    fill->x_repeat = 3;
    fill->y_repeat = 1.1;
    fill->x_shift_speed = 0.006;
    fill->y_shift_speed = -0.004;
    root->addChild(fill);
    addPanel(50, 50, 0.6, 0.6);
    addPanel(205, 50, 1.6, 0.6);
    addPanel(565, 125, 2.9, 1.65);
    auto addText = [&](const std::string& s, double x, double y, int font, int align, double sx, double r = 1,
                       double g = 1, double b = 1) {
        auto* t = ClassTable::make<MTextField>();
        t->setFont(font);
        t->setAlign(align);
        t->scaleX = sx;
        t->scaleY = sx / 2;
        t->setText(s);
        t->x = x;
        t->y = y;
        t->colR = r;
        t->colG = g;
        t->colB = b;
        root->addChild(t);
    };
    addText("VELLORUM", 565, 52, 1, MTextField::CENTER, 64, 0.62, 0.91, 1);
    addText("Left aligned\nsecond line", 395, 100, 0, MTextField::LEFT, 26);
    addText("Centred text\nна двух строках", 565, 155, 0, MTextField::CENTER, 26, 1, 0.71, 0.25);
    addText("Right: 1,234\nÉté -12+4", 728, 205, 0, MTextField::RIGHT, 26, 0.36, 1, 0.54);
    addText("WAVE 3", 205, 50, 1, MTextField::CENTER, 44, 1, 0.29, 0.35);
    addText("0123456789 $1,234", 20, 125, 0, MTextField::LEFT, 30);
    addText("ТИТУЛ title", 20, 190, 1, MTextField::LEFT, 56);

    // A cave strip: every neighbour look 1..14, enclosed rock 0 and its other look 15.
    const char* rows[] = {"###.#####.#..##", "#.##.##########", "###...#..##..##", "#.#..#...#.####"};
    auto* grid = ClassTable::make<MTileGrid>();
    grid->tileW = grid->tileH = 50;
    grid->wField = grid->hField = 7;
    grid->setImage(26);
    grid->W = 15;
    grid->H = 4;
    grid->y = 280;
    grid->constructorInner();
    auto rock = [&](int x, int y) {
        if (x < 0 || x >= 15 || y >= 4) return true;
        return y >= 0 && rows[y][x] == '#';
    };
    std::set<int> used;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 4; ++y) {
            if (!rock(x, y)) continue;
            int t = (rock(x + 1, y) ? 0 : 1) + (rock(x, y - 1) ? 0 : 2) + (rock(x - 1, y) ? 0 : 4) +
                    (rock(x, y + 1) ? 0 : 8);
            if (t == 0 && (x + y) % 2) t = 15;
            grid->setTile(x, y, t);
            used.insert(t);
        }
    EXPECT_EQ(used.size(), 16u);
    root->addChild(grid);

    root->recalcGlobalsRecursive();
    for (int i = 0; i < 50; ++i)
        fill->updateInner();
    EXPECT_NEAR(fill->x_shift, 0.3, 1e-9);
    EXPECT_NEAR(fill->y_shift, 0.8, 1e-9);
    ctx.clear(0.02, 0.03, 0.06, 1);
    root->recalcGlobalsRecursive();
    root->renderInner();
    platform::PixelImage shot = ctx.readBackBuffer();
    root->remove();
    system::MT::textures.clear();
    Context::reset();

    platform::Bitmap got(shot.width, shot.height);
    std::copy(shot.pixels.begin(), shot.pixels.end(), got.pixels());
    const std::string file = std::string(VELLORUM_TEST_DIR) + "/../golden/text_panels.png";
    if (std::getenv("VELLORUM_UPDATE_GOLDEN")) {
        got.savePNG(file);
        GTEST_SKIP() << "wrote " << file;
    }
    platform::Bitmap want = platform::Bitmap::loadPNG(file);
    ASSERT_EQ(want.width(), got.width());
    ASSERT_EQ(want.height(), got.height());
    int off = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            uint32_t a = got.getPixel32(x, y), b = want.getPixel32(x, y);
            for (int s = 0; s < 32; s += 8)
                if (std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)) > 24) {
                    ++off;
                    break;
                }
        }
    // A few edge pixels may differ between GPU drivers; a broken look changes thousands.
    EXPECT_LE(off, got.width() * got.height() / 200) << off << " pixels differ from " << file;
}
