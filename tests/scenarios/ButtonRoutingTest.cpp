// The real game, headless, with one button in a scene of its own: presses, touches and keys reach
// the button through the platform, the stage and the button handling, or are held back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/MButton.h"
#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "harness/Harness.h"

using engine::MButton;
using engine::MScene;
using engine::MStage;
using engine::system::ClassTable;

namespace scenarios {

class ButtonRouting : public ::testing::Test {
  protected:
    void SetUp() override {
        h_ = std::make_unique<harness::Harness>();
        ASSERT_TRUE(h_->boot());
        sceneA_ = sceneWithButton(buttonA_);
        MStage::showItSceneNow(sceneA_);
        settle();
    }
    // A scene with a button of the default hit rectangle (140 x 52) at the middle of the screen.
    MScene* sceneWithButton(MButton*& button) {
        MScene* s = ClassTable::make<MScene>();
        s->nameInLib = "buttonScene";
        button = ClassTable::make<MButton>();
        button->x = 375;
        button->y = 240;
        button->hotKey = 65;
        button->callback = [this] { ++clicks_; };
        s->addChild(button);
        s->constructorInner();
        return s;
    }
    void settle() {
        ASSERT_TRUE(h_->stepUntil([] { return !MStage::currentFader; }, 60));
    }

    std::unique_ptr<harness::Harness> h_;
    MScene* sceneA_ = nullptr;
    MButton* buttonA_ = nullptr;
    int clicks_ = 0;
};

TEST_F(ButtonRouting, AReleaseWithin35UnitsClicksAnd36DoesNot) {
    struct Case {
        double dx, dy;
        int clicks;
    };
    const Case cases[] = {{0, 0, 1}, {35, 0, 1}, {-35, 20, 1}, {36, 0, 0}, {0, 36, 0}, {0, -36, 0}};
    for (const Case& c : cases) {
        clicks_ = 0;
        h_->down(375, 240);
        h_->step(1);
        h_->move(375 + c.dx, 240 + c.dy);
        h_->up(375 + c.dx, 240 + c.dy);
        h_->step(1);
        EXPECT_EQ(clicks_, c.clicks) << "released " << c.dx << ", " << c.dy << " away";
    }
}

TEST_F(ButtonRouting, ATapByTouchClicksOnce) {
    h_->touchBegin(3, 375, 240);
    h_->step(1);
    h_->touchEnd(3);
    h_->step(1);
    EXPECT_EQ(clicks_, 1);
    // A second finger while the first is down is a touch point only, not another press.
    h_->touchBegin(1, 375, 240);
    h_->touchBegin(2, 380, 240);
    h_->step(1);
    h_->touchEnd(2);
    h_->touchEnd(1);
    h_->step(1);
    EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonRouting, GoingToTheBackgroundWhileHoldingClicks) {
    h_->down(380, 245);
    h_->step(1);
    h_->deactivate();
    h_->step(1);
    EXPECT_EQ(clicks_, 1);
    h_->activate();
    h_->up(380, 245);
    h_->step(1);
    EXPECT_EQ(clicks_, 1) << "the real release later clicks nothing more";
}

TEST_F(ButtonRouting, APressBeforeASwapCannotClickAfterIt) {
    MButton* buttonB = nullptr;
    MScene* sceneB = sceneWithButton(buttonB);
    h_->down(375, 240);
    h_->step(1);
    MStage::showItSceneNow(sceneB);
    settle();
    h_->up(375, 240);
    h_->step(1);
    EXPECT_EQ(clicks_, 0);
    h_->click(375, 240);
    h_->step(1);
    EXPECT_EQ(clicks_, 1) << "a fresh press on the new scene's button clicks";
}

TEST_F(ButtonRouting, DuringATransitionNeitherPointerNorHotKeysClick) {
    MStage::showItSceneNow("anything"); // the button's scene waits on the stack
    ASSERT_NE(MStage::currentFader, nullptr);
    h_->click(375, 240);
    h_->key(65);
    h_->step(1);
    EXPECT_EQ(clicks_, 0);
    settle();
    MStage::closeCurrentScene(); // back to the button's scene
    settle();
    h_->key(65);
    h_->step(1);
    EXPECT_EQ(clicks_, 1) << "the hot key clicks once the scene is settled";
}

TEST_F(ButtonRouting, AQuestionOverTheSceneTakesThePressesAway) {
    MStage::showQuestion("t", "m", "OK");
    h_->step(1);
    h_->click(375, 240);
    h_->key(65);
    h_->step(1);
    EXPECT_EQ(clicks_, 0);
}

} // namespace scenarios
