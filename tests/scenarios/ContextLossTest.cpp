// The real game on the GPU: a render context lost in the middle of a run is rebuilt in place.
#include <gtest/gtest.h>

#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "harness/Harness.h"
#include "platform/Png.h"

#include <cstdlib>
#include <string>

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
    platform::PixelImage plain, lost;
    try {
        plain = shot(false);
    } catch (const std::exception& e) {
        const char* require = std::getenv("VELLORUM_REQUIRE_GPU");
        if (!(require && std::string(require) == "1")) GTEST_SKIP() << "no GPU here: " << e.what();
        FAIL() << e.what();
    }
    lost = shot(true);
    ASSERT_EQ(plain.width, lost.width);
    ASSERT_EQ(plain.height, lost.height);
    int differing = 0;
    for (std::size_t i = 0; i < plain.pixels.size(); ++i)
        differing += plain.pixels[i] != lost.pixels[i];
    EXPECT_EQ(differing, 0);
    // The question is there: the middle of the panel is not the scene's background.
    EXPECT_NE(lost.at(375, 300), lost.at(20, 20));
}

} // namespace scenarios
