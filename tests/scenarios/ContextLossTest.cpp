// The real game on the GPU: a render context lost in the middle of a run is rebuilt in place, and
// the exit question's panel hides the scene under it.
#include <gtest/gtest.h>

#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "harness/Harness.h"
#include "platform/Png.h"
#include "platform/gpu/RecordingContext.h"
#include "support/LossShots.h"

#include <cstdlib>
#include <string>

using engine::MStage;

namespace scenarios {

// On the GPU: losing the render context in the middle of a run rebuilds programs and textures in
// place, and the screen looks exactly as without the loss. The loss costs two display frames
// without steps (the one that notices it and the one that sets up the new context).
TEST(ContextLoss, TheScreenAfterALossIsTheScreenWithout) {
    auto shot = [](bool lose) -> platform::PixelImage {
        harness::Options o = harness::Harness::testOptions();
        o.noGpu = false;
        harness::Harness h(o);
        std::string file = h.dataDir() + "/shot.png";
        if (lose) h.schedule(harness::parseScript("100 lose-context\n"));
        h.schedule(harness::parseScript(lose ? "132 key 27\n" : "130 key 27\n"));
        h.screenshotAt(lose ? 182 : 180, file);
        h.step(185);
        EXPECT_TRUE(h.outputErrors().empty());
        return platform::readPng(file);
    };
    const testgpu::LossShots s = testgpu::shotsWithAndWithoutLoss(shot);
    if (!s.skipped.empty()) GTEST_SKIP() << s.skipped;
    const platform::PixelImage& lost = s.lost;
    ASSERT_EQ(s.plain.width, lost.width);
    ASSERT_EQ(s.plain.height, lost.height);
    EXPECT_EQ(s.differingPixels(), 0);
    // The question is there: the middle of the panel is not the scene's background.
    EXPECT_NE(lost.at(375, 300), lost.at(20, 20));
}

// The exit question is not see-through: inside its panel the screen is the same whatever the
// scene under it shows (the main menu with its Play button, or the same scene emptied).
TEST(ExitQuestion, ThePanelHidesTheSceneUnderIt) {
    harness::Options o = harness::Harness::testOptions();
    o.noGpu = false;
    harness::Harness h(o);
    ASSERT_TRUE(h.boot());
    auto shotWithQuestion = [&h](const std::string& name) {
        MStage::exitQuestion();
        const std::string file = h.dataDir() + "/" + name + ".png";
        h.screenshotAt(h.frame() + 2, file);
        h.step(3);
        EXPECT_TRUE(h.outputErrors().empty());
        MStage::modalDialogRemove();
        return platform::readPng(file);
    };
    const platform::PixelImage overMenu = shotWithQuestion("menu");
    for (engine::MDisplayObject* c : h.scene()->childrens)
        c->visible = false;
    h.scene()->bgR = 1; // and another background colour
    const platform::PixelImage overNothing = shotWithQuestion("empty");
    ASSERT_EQ(overMenu.width, 750);
    ASSERT_EQ(overNothing.width, 750);
    // The panel spans about 202..548 by 144..336; its rim is left out.
    int differing = 0;
    for (int y = 156; y < 325; ++y)
        for (int x = 214; x < 536; ++x)
            differing += overMenu.at(x, y) != overNothing.at(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the panel that show the scene under it";
    EXPECT_NE(overMenu.at(375, 20), overNothing.at(375, 20)) << "outside the panel the scenes differ";
}

} // namespace scenarios
