// The drag stick in both modes.
#include "engine/MEngine.h"
#include "engine/MJoystick.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/system/Keys.h"
#include "engine/system/TouchPoint.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::MJoystick;
using engine::system::ClassTable;
using engine::system::Keys;
using engine::system::TouchPoint;

namespace {

// Touches and key flags are static, so both are cleared around each test. The stick rests at (100,
// 400), and the expected positions below are offsets from there.
class Stick : public ::testing::Test {
  protected:
    void SetUp() override {
        Keys::resetAll();
        TouchPoint::clear();
        scene = ClassTable::make<engine::MScene>();
        stick = ClassTable::make<MJoystick>();
        // Set before the scene's constructorInner runs; this is the place a released stick springs
        // back to.
        stick->x = 100;
        stick->y = 400;
        scene->addChild(stick);
        scene->constructorInner();
    }
    void TearDown() override {
        TouchPoint::clear();
        scene->remove();
        Keys::resetAll();
    }
    void step() {
        engine::MButton::clearAllButtonsList();
        scene->updateInner();
    }
    engine::MScene* scene = nullptr;
    MJoystick* stick = nullptr;
};

TEST_F(Stick, KeysControllerSetsDirectionFlagsAndClampsTo20) {
    stick->isKeysController = true;
    struct Case {
        double dx, dy;
        bool l, r, u, d;
        double px, py;
    };
    // A flag needs a full 20 units on its axis: 19 sets none, 20 does. The axes are separate, so
    // (20, 30) gives right and down together, and each offset is cut to 20 by itself.
    const Case cases[] = {
        {-25, -5, true, false, false, false, -20, -5},
        {20, 30, false, true, false, true, 20, 20},
        {-19, 19, false, false, false, false, -19, 19},
        {0, -20, false, false, true, false, 0, -20},
    };
    for (const auto& c : cases) {
        // The touch starts far from the stick's own position, because only the movement since the
        // start counts.
        TouchPoint::touchBegin(1, 50, 50, stick);
        TouchPoint::touchMove(1, 50 + c.dx, 50 + c.dy);
        step();
        EXPECT_TRUE(stick->downed);
        EXPECT_EQ(Keys::is_left, c.l) << c.dx << "," << c.dy;
        EXPECT_EQ(Keys::is_right, c.r);
        EXPECT_EQ(Keys::is_up, c.u);
        EXPECT_EQ(Keys::is_down, c.d);
        EXPECT_DOUBLE_EQ(stick->x, 100 + c.px);
        EXPECT_DOUBLE_EQ(stick->y, 400 + c.py);
        TouchPoint::touchEnd(1);
        step();
        EXPECT_FALSE(stick->downed);
        EXPECT_FALSE(Keys::is_left || Keys::is_right || Keys::is_up || Keys::is_down);
        // Gives the stick time to return to rest before the next case.
        for (int i = 0; i < 200; ++i)
            step();
    }
}

TEST_F(Stick, AnalogStickReportsAngleAndStaysWithinRadius) {
    TouchPoint::touchBegin(4, 10, 10, stick);
    // The drag is (30, 40), 50 long. It is shortened to 40 along the same direction, giving (24,
    // 32) and so (124, 432).
    TouchPoint::touchMove(4, 40, 50);
    step();
    EXPECT_DOUBLE_EQ(stick->angle, std::atan2(40, 30));
    EXPECT_NEAR(stick->x, 124, 1e-9);
    EXPECT_NEAR(stick->y, 432, 1e-9);
    // Without isKeysController the stick reports an angle and leaves the key flags alone.
    EXPECT_FALSE(Keys::is_right || Keys::is_down);
    // Still measured from the start at (10, 10), so the drag is now (10, 0).
    TouchPoint::touchMove(4, 20, 10);
    step();
    EXPECT_DOUBLE_EQ(stick->x, 110); // short drags are not stretched
    EXPECT_DOUBLE_EQ(stick->angle, 0);
}

TEST_F(Stick, ReleasedStickSpringsBackAndFades) {
    TouchPoint::touchBegin(2, 0, 0, stick);
    // Exactly the full radius, so the stick stands at 140 when it is let go.
    TouchPoint::touchMove(2, 40, 0);
    step();
    TouchPoint::touchEnd(2);
    // Taken before the first released step, to measure the fade of that single step.
    double alpha = stick->alpha;
    step();
    // speed = (100 - 140) / 4 * 0.6, applied by the sprite's motion after the step
    EXPECT_DOUBLE_EQ(stick->xSpeed, -6);
    EXPECT_DOUBLE_EQ(stick->x, 134);
    EXPECT_DOUBLE_EQ(stick->alpha, alpha - 0.001);
    for (int i = 0; i < 300; ++i)
        step();
    EXPECT_NEAR(stick->x, 100, 1e-6);
    EXPECT_NEAR(stick->y, 400, 1e-6);
}

TEST_F(Stick, MousePressAloneDoesNotMoveIt) {
    stick->scale = 1.5;
    // Puts the stick on the clickable list, so that the press can find it.
    step();
    engine::MEngine::mouseX = 100;
    engine::MEngine::mouseY = 400;
    engine::MStage::mouseDownX = 100;
    engine::MStage::mouseDownY = 400;
    engine::MButton::onMouseDown();
    EXPECT_EQ(engine::MButton::downedButton, stick);
    EXPECT_EQ(stick->downX, 100);
    // The pointer moves 50 units, but there is no touch point, so the stick is not dragged.
    engine::MEngine::mouseX = 150;
    step();
    EXPECT_FALSE(stick->downed);
    EXPECT_NEAR(stick->x, 100, 1e-9);
    // The pressed scale is 0.94, not 1.5 * 0.94 = 1.41.
    EXPECT_NEAR(stick->scale, 0.94, 1e-12); // pressed look; the press replaced the grown scale
    // downedButton is static; without the release it would still point to this stick after the
    // test.
    engine::MButton::onMouseUp();
}

} // namespace
