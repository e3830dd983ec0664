// The shipped interface pictures become textures of the sizes and frame counts the screens
// rely on (two frames for hover buttons, at least three volume steps, power-of-two tiles).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Context.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"
#include "platform/gpu/RecordingContext.h"

using engine::reest::Reests;
using engine::system::MT;

namespace {

TEST(ContentTextures, InterfacePicturesBuildAsTheScreensExpect) {
    std::ifstream in(std::string(VELLORUM_SOURCE_ASSETS) + "/data/textures.xml");
    ASSERT_TRUE(in) << "data/textures.xml";
    std::stringstream text;
    text << in.rdbuf();
    // The folder is set first, since resolvePicture looks the pictures up while the registry works
    // out their rectangles.
    platform::Picture::setSearchDirs({std::string(VELLORUM_SOURCE_ASSETS) + "/content/pictures"});
    Reests::reset();
    Reests::greest.fromXML(text.str());
    Reests::greest.initTextureRectangleData(engine::TextureCreator::resolvePicture);
    platform::RecordingContext ctx;
    // The textures are built in this context, so it is installed before initAll. It is a local
    // object, and the shared pointer must be cleared before the test returns.
    engine::Context::context = &ctx;
    MT::reset();
    MT::initAll();

    struct Case {
        const char* name;
        int frames; // -1: at least three
        int width, height;
    } cases[] = {
        {"Pic_button", 2, 128, 64},       {"Pic_arrow_btn", 2, 64, 64},     {"Pic_play_btn", 2, 128, 128},
        {"Pic_trophy_btn", 2, 64, 64},    {"Pic_scores_btn", 2, 64, 64},    {"Pic_panel", 1, 128, 128},
        {"Pic_mus_btn", -1, 64, 64},      {"Pic_fx_btn", -1, 64, 64},       {"UI_joystick", 1, 128, 128},
        {"Space_StarB_pic", 1, 256, 256}, {"Space_StarF_pic", 1, 256, 256},
    };
    for (const Case& c : cases) {
        // Names are turned into ids first; 0 or less means that the registry does not know the
        // class.
        const int id = Reests::greest.getIdByClassName(c.name);
        ASSERT_GT(id, 0) << c.name;
        engine::TextureSetRef set = MT::getAnim(id);
        ASSERT_TRUE(set) << c.name;
        // The negative count is handled apart, as a cast to size_t would turn -1 into a huge
        // number.
        if (c.frames < 0)
            EXPECT_GE(set->size(), 3u) << c.name << ": frame 0 off, then volume steps (never exactly two)";
        else
            EXPECT_EQ(set->size(), size_t(c.frames)) << c.name;
        // Each frame is measured, so one odd-sized frame in a set fails too.
        for (const engine::MTexture* t : *set) {
            EXPECT_EQ(t->t->width(), c.width) << c.name;
            EXPECT_EQ(t->t->height(), c.height) << c.name;
        }
    }
    // Id 0 has no texture set, and asking for it gives null.
    EXPECT_EQ(MT::getAnim(0), nullptr);
    EXPECT_TRUE(ctx.allProblems().empty());
    // The textures are dropped while their context is still installed and alive.
    MT::reset();
    engine::Context::context = nullptr;
    Reests::reset();
    platform::Picture::setSearchDirs({});
}

} // namespace
