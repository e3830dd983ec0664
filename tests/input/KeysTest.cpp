// Key groups, the pointer flag and the logical pointer mapping.
#include "engine/system/Keys.h"

#include <gtest/gtest.h>

using engine::system::Keys;

namespace {

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Keys::init();
        Keys::resetAll();
    }
    void TearDown() override { Keys::resetAll(); }
};

TEST_F(KeysTest, EachKeyOfAGroupSetsAndClearsItsFlag) {
    struct Group { bool* flag; std::vector<int> codes; };
    const Group groups[] = {
        {&Keys::is_space, {32, 13}}, {&Keys::is_esc, {27}},         {&Keys::is_left, {37, 65}},
        {&Keys::is_up, {38, 87}},    {&Keys::is_right, {39, 68}},   {&Keys::is_down, {40, 83}},
        {&Keys::is_1, {49, 90, 97}}, {&Keys::is_2, {50, 88, 98}},   {&Keys::is_3, {51, 67, 99}},
    };
    for (const auto& g : groups) {
        for (int code : g.codes) {
            Keys::resetAll();
            EXPECT_EQ(Keys::keyDown(code), code);
            EXPECT_TRUE(*g.flag) << code;
            int set = 0;
            for (const auto& other : groups) set += *other.flag ? 1 : 0;
            EXPECT_EQ(set, 1) << "only its own group, code " << code;
            Keys::keyUp(code);
            EXPECT_FALSE(*g.flag) << code;
        }
    }
}

TEST_F(KeysTest, BackKeyGivesCode27AndSetsNoFlag) {
    EXPECT_EQ(Keys::keyDown(Keys::BACK_KEY), 27);
    EXPECT_FALSE(Keys::is_esc);
    EXPECT_EQ(Keys::flagFor(Keys::BACK_KEY), nullptr);
    EXPECT_EQ(Keys::keyDown(66), 66); // B belongs to no group
}

TEST_F(KeysTest, PointerFlagAndResetAll) {
    Keys::pointerDown();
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
    double mx = -1, my = -1;
    // 1280x720: used 1125x720, multiplier 1.5, left bar 77.5.
    EXPECT_FALSE(Keys::mapPointer(377.5, 300, 1.5, 77.5, 0, mx, my));
    EXPECT_EQ(mx, -1);
    Keys::pointerDown();
    EXPECT_TRUE(Keys::mapPointer(377.5, 300, 1.5, 77.5, 0, mx, my));
    EXPECT_DOUBLE_EQ(mx, 200);
    EXPECT_DOUBLE_EQ(my, 200);
    EXPECT_FALSE(Keys::mapPointer(2250, 10, 1.5, 77.5, 0, mx, my)); // at twice the logical width
    EXPECT_DOUBLE_EQ(mx, 200);
    EXPECT_TRUE(Keys::mapPointer(1000, 56 + 1.3653333333333333 * 480, 1.3653333333333333, 0, 56, mx, my));
    EXPECT_NEAR(my, 480, 1e-9);
}

} // namespace
