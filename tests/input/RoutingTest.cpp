// Buttons in the running game: pointer, touch and keys go from the platform
// through the engine and the stage to a button of the current scene.
#include "engine/MButton.h"
#include "engine/MJoystick.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "harness/Harness.h"

#include <gtest/gtest.h>

#include <memory>

using engine::MButton;
using engine::system::ClassTable;

namespace {

class Routing : public ::testing::Test {
  protected:
    void SetUp() override {
        h = std::make_unique<harness::Harness>();
        ASSERT_TRUE(h->boot());
        ASSERT_NE(h->scene(), nullptr);
        button = ClassTable::make<MButton>();
        button->name = "probe";
        button->x = 200;
        button->y = 150;
        button->hotKey = 'K';
        button->callback = [this] { ++clicks; };
        h->scene()->addChild(button);
        button->constructorInner();
        h->step(2); // on the clickable list
    }
    void TearDown() override {
        if (button->parent) button->remove();
        h.reset();
    }
    std::unique_ptr<harness::Harness> h;
    MButton* button = nullptr;
    int clicks = 0;
};

TEST_F(Routing, PointerPressAndReleaseClickWithinTolerance) {
    h->down(200, 150);
    h->step();
    EXPECT_EQ(MButton::downedButton, button);
    h->move(235, 150);
    h->up(235, 150);
    h->step();
    EXPECT_EQ(clicks, 1);
    h->down(200, 150);
    h->move(236, 150);
    h->up(236, 150);
    h->step();
    EXPECT_EQ(clicks, 1);
    // The release is seen where the last move was: without a move it is at the press.
    h->down(200, 150);
    h->up(300, 150);
    h->step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Routing, TouchOnlyTapClicksOnceAndHotKeyClicks) {
    h->touchBegin(5, 200, 150);
    h->step();
    EXPECT_EQ(button->ownedTouch != nullptr, true);
    h->touchEnd(5, 200, 150);
    h->step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->ownedTouch, nullptr);
    h->key('K');
    h->step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Routing, NothingClicksDuringATransition) {
    h->step();
    auto* fader = ClassTable::make<engine::MDisplayObjectContainer>();
    engine::MStage::currentFader = fader;
    h->click(200, 150);
    h->key('K');
    h->step(3);
    engine::MStage::currentFader = nullptr;
    fader->remove();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Routing, TouchDragMovesTheStickItBeganOn) {
    auto* stick = ClassTable::make<engine::MJoystick>();
    stick->x = 600;
    stick->y = 380;
    h->scene()->addChild(stick);
    stick->constructorInner();
    h->step(2);
    h->touchBegin(9, 600, 380);
    h->step();
    h->touchMove(9, 630, 420);
    h->step(2);
    EXPECT_TRUE(stick->downed);
    EXPECT_NEAR(stick->x, 624, 1e-6);
    EXPECT_NEAR(stick->y, 412, 1e-6);
    h->touchEnd(9, 630, 420);
    h->step(60);
    EXPECT_FALSE(stick->downed);
    EXPECT_NEAR(stick->x, 600, 0.01);
    EXPECT_EQ(clicks, 0); // the probe button elsewhere is untouched
    stick->remove();
}

} // namespace
