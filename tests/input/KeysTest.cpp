// Key groups, the pointer flag and the logical pointer mapping.
#include "engine/system/Keys.h"
#include "engine/MEngine.h"

#include <gtest/gtest.h>

using engine::system::Keys;

namespace {

// The flags are static, so they are cleared on both sides of each test.
class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Keys::init();
        Keys::resetAll();
    }
    void TearDown() override { Keys::resetAll(); }
};

TEST_F(KeysTest, EachKeyOfAGroupSetsAndClearsItsFlag) {
    struct Group {
        // Points at the static flag itself, so each read sees the value after the latest call.
        bool* flag;
        std::vector<int> codes;
    };
    const Group groups[] = {
        {&Keys::is_space, {32, 13}}, {&Keys::is_esc, {27}},       {&Keys::is_left, {37, 65}},
        {&Keys::is_up, {38, 87}},    {&Keys::is_right, {39, 68}}, {&Keys::is_down, {40, 83}},
        {&Keys::is_1, {49, 90, 97}}, {&Keys::is_2, {50, 88, 98}}, {&Keys::is_3, {51, 67, 99}},
    };
    for (const auto& g : groups) {
        for (int code : g.codes) {
            // Clears the flag before each code, so every code of a group has to set it on its own.
            Keys::resetAll();
            EXPECT_EQ(Keys::keyDown(code), code);
            EXPECT_TRUE(*g.flag) << code;
            // Counts the flags set over all groups. Together with the check above, a sum of 1
            // means that no other group reacted.
            int set = 0;
            for (const auto& other : groups)
                set += *other.flag ? 1 : 0;
            EXPECT_EQ(set, 1) << "only its own group, code " << code;
            Keys::keyUp(code);
            EXPECT_FALSE(*g.flag) << code;
        }
    }
}

TEST_F(KeysTest, BackKeyGivesCode27AndSetsNoFlag) {
    // Returned as 27, yet is_esc stays false, whereas code 27 itself sets that flag. Callers that
    // want the back key must use the returned code.
    EXPECT_EQ(Keys::keyDown(Keys::BACK_KEY), 27);
    EXPECT_FALSE(Keys::is_esc);
    EXPECT_EQ(Keys::flagFor(Keys::BACK_KEY), nullptr);
    EXPECT_EQ(Keys::keyDown(66), 66); // B belongs to no group
}

TEST_F(KeysTest, PointerFlagAndResetAll) {
    Keys::pointerDown();
    // A key is held along with the pointer, so that resetAll has both kinds of flag to clear.
    Keys::keyDown(65);
    EXPECT_TRUE(Keys::is_click);
    Keys::pointerUp();
    EXPECT_FALSE(Keys::is_click);
    Keys::pointerDown();
    Keys::resetAll();
    EXPECT_FALSE(Keys::is_click);
    EXPECT_FALSE(Keys::is_left);
}

TEST_F(KeysTest, PointerMapsThroughTheLetterboxOnlyWhilePressed) {
    using engine::MEngine;
    struct Device {
        double multiplier, xShift, yShift;
    };
    // 1280x720: multiplier 1.5, left bar 77.5; 1024x768: multiplier 1.3653333333333333, top bar 56.
    const Device devices[] = {{1.5, 77.5, 0}, {1.3653333333333333, 0, 56}};
    for (const auto& d : devices) {
        MEngine::sizeMultiplier = d.multiplier;
        MEngine::XSHIFT = d.xShift;
        MEngine::YSHIFT = d.yShift;
        // A value outside the mapped results, which shows whether an update was taken over.
        MEngine::mouseX = MEngine::mouseY = -1;
        // The mapping run backwards: on the first device logical (200, 480) becomes raw (377.5,
        // 720), and (377.5 - 77.5) / 1.5 gives 200 again.
        const double rawX = d.xShift + 200 * d.multiplier, rawY = d.yShift + 480 * d.multiplier;
        MEngine::updateMousePos(rawX, rawY); // not pressed: the pointer keeps its last value
        EXPECT_EQ(MEngine::mouseX, -1);
        Keys::pointerDown();
        MEngine::updateMousePos(rawX, rawY);
        EXPECT_NEAR(MEngine::mouseX, 200, 1e-9);
        EXPECT_NEAR(MEngine::mouseY, 480, 1e-9);
        // The pointer is still pressed here, so it is the position that gets refused, and mouseX
        // keeps its 200.
        MEngine::updateMousePos(2 * 750 * d.multiplier, 10); // beyond twice the logical width
        EXPECT_NEAR(MEngine::mouseX, 200, 1e-9);
        // The next device starts with the check that an unpressed pointer is ignored, so the flag
        // must be off by then.
        Keys::pointerUp();
    }
    // These are static too; other tests in the same process would otherwise inherit the second
    // device's mapping.
    MEngine::sizeMultiplier = 1;
    MEngine::XSHIFT = MEngine::YSHIFT = 0;
}

} // namespace
