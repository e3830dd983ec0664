// The main menu's title on a real GPU: the letters show their painted (decorated) pictures, and
// after a render-context loss they come back exactly as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Player.h"
#include "harness/Harness.h"
#include "platform/Pictures.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixel(const platform::Bitmap& shot, double x, double y) {
    const uint32_t p = shot.getPixel32(int(harness::Harness::deviceX(x)), int(harness::Harness::deviceY(y)));
    return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
}

TEST(Title, TheMenuShowsThePaintedLettersAndRepaintsThemAfterAContextLoss) {
    harness::Options o = harness::Harness::testOptions();
    o.noGpu = false;
    harness::Harness h(o);
    const std::string dir =
        std::filesystem::temp_directory_path() / ("vellorum_title_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    h.screenshotAt(120, dir + "/before.png");
    h.screenshotAt(410, dir + "/after.png");
    h.step(300);
    h.loseContext();
    h.step(120);
    ASSERT_TRUE(h.outputErrors().empty()) << h.outputErrors().front();
    const platform::Bitmap before = platform::Bitmap::loadPNG(dir + "/before.png");
    const platform::Bitmap after = platform::Bitmap::loadPNG(dir + "/after.png");
    std::filesystem::remove_all(dir);

    // The stem of the first L (title letter 58) and the middle of the O (60), in logical units.
    for (auto [x, y] : {std::pair{295.0, 72.0}, std::pair{385.0, 68.0}}) {
        const Rgb a = pixel(before, x, y), b = pixel(after, x, y);
        EXPECT_GT(a.b, a.r) << "painted blue-grey metal, not the raw red mask, at " << x << "," << y;
        EXPECT_NEAR(a.r, b.r, 2) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 2) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 2) << x << "," << y;
    }
    EXPECT_EQ(Player::st.letters.size(), 12u);
}

} // namespace
