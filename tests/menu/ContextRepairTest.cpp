// On the GPU: a render context lost while one of the menus' screens is shown is rebuilt so that the
// screen is exactly the screen without the loss: the generated pictures (the title letters, the
// painted sky, the module art in the hangar) are painted again, not left blank or in the colours
// of the registry's pictures.
#include <gtest/gtest.h>

#include <string>

#include "engine/MScene.h"
#include "engine/MStage.h"
#include "harness/Harness.h"
#include "platform/Png.h"
#include "support/LossShots.h"

namespace menutest {

TEST(MenusOnGpu, EveryScreenAfterALostContextLooksAsWithoutTheLoss) {
    struct Case {
        const char* scene;   // the library scene shown at the shot
        const char* reachIt; // the script from the menu to it
    };
    const Case cases[] = {
        {"mainMenu", ""},
        {"settings", "200 click 375 376\n"},
        {"trophyRoom", "200 click 70 420\n"},
        {"recordsRoom", "200 click 150 420\n400 click 90 280\n"},
        {"hangar", "200 click 375 200\n"},
        {"winroom", "200 call engine.MStage\u241EshowItSceneNow\u241Ewinroom\n"},
    };
    constexpr long long LOSS = 500, SHOT = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::string shownScene;
        auto shot = [&](bool lose) -> platform::PixelImage {
            harness::Options o = harness::Harness::testOptions();
            o.noGpu = false;
            harness::Harness h(o);
            const std::string file = h.dataDir() + "/shot.png";
            h.schedule(harness::parseScript(c.reachIt));
            if (lose) h.schedule(harness::parseScript(std::to_string(LOSS) + " lose-context\n"));
            // The loss costs two display frames without steps.
            h.screenshotAt(lose ? SHOT + 2 : SHOT, file);
            h.step(SHOT + 5);
            EXPECT_TRUE(h.outputErrors().empty());
            shownScene = engine::MStage::currentScene ? engine::MStage::currentScene->nameInLib : "";
            return platform::readPng(file);
        };
        const testgpu::LossShots s = testgpu::shotsWithAndWithoutLoss(shot);
        if (!s.skipped.empty()) GTEST_SKIP() << s.skipped;
        EXPECT_EQ(shownScene, c.scene);
        ASSERT_EQ(s.plain.width, s.lost.width);
        ASSERT_EQ(s.plain.height, s.lost.height);
        EXPECT_EQ(s.differingPixels(), 0);
    }
}

} // namespace menutest
