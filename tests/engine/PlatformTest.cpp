// What every platform does the same: the order of notifications, the first finger as the pointer,
// the random source, and the desktop key codes of the SDL back end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/ManualPlatform.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlKeys.h"

using platform::PlatformEvent;
using Type = platform::PlatformEvent::Type;

namespace platformtest {

struct Journal : platform::PlatformListener {
    std::vector<std::string> lines;
    void onFrame() override { lines.push_back("frame"); }
    void onPointerDown(double x, double y) override { add("down", x, y); }
    void onPointerMove(double x, double y) override { add("move", x, y); }
    void onPointerUp(double x, double y) override { add("up", x, y); }
    void onTouchBegin(int id, double x, double y) override { add("begin" + std::to_string(id), x, y); }
    void onTouchMove(int id, double x, double y) override { add("tmove" + std::to_string(id), x, y); }
    void onTouchEnd(int id, double x, double y) override { add("end" + std::to_string(id), x, y); }
    void onKeyDown(int code) override { lines.push_back("key " + std::to_string(code)); }
    void add(const std::string& what, double x, double y) {
        lines.push_back(what + " " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)));
    }
};

TEST(Platform, TheFirstFingerIsAlsoThePointerAndOthersAreTouchesOnly) {
    harness::ManualPlatform p;
    Journal j;
    p.setListener(&j);
    p.post(PlatformEvent(Type::TouchBegin, 7, 10, 20));
    p.post(PlatformEvent(Type::TouchBegin, 8, 50, 60));
    p.post(PlatformEvent(Type::TouchMove, 8, 55, 60));
    p.post(PlatformEvent(Type::TouchMove, 7, 12, 20));
    p.post(PlatformEvent(Type::TouchEnd, 7, 12, 20));
    p.post(PlatformEvent(Type::TouchEnd, 8, 55, 60));
    p.post(PlatformEvent(Type::TouchBegin, 9, 1, 2)); // no finger down: a new primary one
    p.runFrame();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"down 10,20", "begin7 10,20", "begin8 50,60", "tmove8 55,60",
                                                 "tmove7 12,20", "move 12,20", "up 12,20", "end7 12,20",
                                                 "end8 55,60", "down 1,2", "begin9 1,2", "frame"}));
}

TEST(Platform, NotificationsPostedDuringAFrameWaitForTheNext) {
    harness::ManualPlatform p;
    struct Poster : Journal {
        platform::Platform* platform = nullptr;
        void onFrame() override {
            Journal::onFrame();
            // Each frame posts another key. If it were delivered in the same frame, a handler like
            // this could keep that frame from ending.
            platform->post(PlatformEvent(Type::KeyDown, 65));
        }
    } j;
    j.platform = &p;
    p.setListener(&j);
    p.runFrame();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"frame"}));
    p.runFrame();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"frame", "key 65", "frame"}));
    p.quit(3);
    // After quit a frame is refused, and the status given to quit can still be read.
    EXPECT_FALSE(p.runFrame());
    EXPECT_EQ(p.exitStatus(), 3);
}

TEST(Platform, TheRandomSourceRepeatsForASeedAndStaysInItsRange) {
    harness::ManualPlatform a, b;
    a.seedRandom(5);
    b.seedRandom(5);
    bool differs = false;
    harness::ManualPlatform c;
    c.seedRandom(6);
    for (int i = 0; i < 1000; ++i) {
        double v = a.random();
        EXPECT_EQ(v, b.random());
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
        // Two seeds may give the same number now and then, so one difference in 1000 draws is
        // enough.
        differs |= v != c.random();
    }
    EXPECT_TRUE(differs);
}

TEST(SdlKeys, DesktopKeyCodes) {
    // SDL key symbols: printable keys are their characters; the others carry bit 30.
    const std::pair<int, int> cases[] = {
        {'a', 65},        {'z', 90},        {'0', 48},         {'9', 57},
        {27, 27},         {' ', 32},        {'\r', 13},        {0x40000050, 37},
        {0x40000052, 38}, {0x4000004F, 39}, {0x40000051, 40},  {0x40000059, 97},
        {0x4000005B, 99}, {0x40000062, 96}, {0x4000003A, 112}, {0x4000010E, platform::key::Back},
        {0x40000058, 13}, {0x4000007F, 0},
    };
    for (auto [sdl, code] : cases)
        EXPECT_EQ(platform::sdl::desktopKeyCode(sdl), code) << std::hex << sdl;
}

// On a phone the system would handle the back key itself; the platform leaves it to the game.
TEST(SdlPlatform, TheSystemLeavesTheBackKeyToTheGame) {
    platform::PlatformOptions o;
    o.headless = true; // a hidden window: SDL's video and events run
    o.context = platform::ContextKind::Gpu;
    auto p = platform::createPlatform(o);
    EXPECT_EQ(platform::sdl::hintValue("SDL_ANDROID_TRAP_BACK_BUTTON"), "1");
}

// F11 without a window manager: nobody but the game sizes the window. Going fullscreen passes
// the new drawable size on at once, and going back restores the window's own size.
TEST(SdlPlatform, FullscreenAndBackRestoreTheWindowsSize) {
    struct Sizes : platform::PlatformListener {
        std::vector<std::pair<int, int>> seen;
        void onResize(int w, int h) override { seen.emplace_back(w, h); }
    } sizes;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1); // a window driver without a window manager
    platform::PlatformOptions o;                 // a window (not headless)
    o.width = 750;
    o.height = 480;
    o.context = platform::ContextKind::Recording;
    auto p = platform::createPlatform(o);
    p->setListener(&sizes);
    p->runFrame();
    p->toggleFullscreen();
    p->runFrame();
    p->runFrame();
    EXPECT_TRUE(p->fullscreen());
    ASSERT_FALSE(sizes.seen.empty()) << "going fullscreen passes a size on";
    EXPECT_NE(sizes.seen.back(), std::make_pair(750, 480));
    p->toggleFullscreen();
    p->runFrame();
    p->runFrame();
    EXPECT_FALSE(p->fullscreen());
    EXPECT_EQ(sizes.seen.back(), std::make_pair(750, 480)) << "the second F11 restores the window";
    EXPECT_EQ(p->stageWidth(), 750);
    EXPECT_EQ(p->stageHeight(), 480);
    p->setListener(nullptr);
}

} // namespace platformtest
