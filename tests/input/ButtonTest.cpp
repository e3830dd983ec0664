// Buttons: the clickable list, hit rectangles, press and release tolerance,
// hover look, click order, hot keys, wobble and tips.
//
// Sections: a test screen · press and release · hover, click and hot keys · wobble, tip and scene
// hide.
#include "engine/MButton.h"
#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/sound/Sounder.h"
#include "engine/system/MT.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using engine::MButton;
using engine::MEngine;
using engine::MScene;
using engine::MStage;
using engine::sound::Sounder;
using engine::system::ClassTable;
using engine::system::MT;

namespace itest {

// Shared log that the Screen methods and the test callbacks append to. Tests compare it whole, so
// order and count matter, and a test with several parts clears it in between.
std::vector<std::string> journal;

// ---------------------------------------------------------------- a test screen

class Screen : public MScene {
    VELLORUM_CLASS(Screen)
    void heard() { journal.push_back("heard " + std::to_string(engine::sound::Sounder::lastSnd)); }
    // Instance method, reached by the path that goes from the button to its parent, so it works
    // only while the button is still attached to the screen.
    void clicked() { noted(); }
    // Static, so a path can name the class and reach it without the button. It reads clickedButton
    // at call time, so the journal shows whether the button was set while the path ran.
    static void noted() {
        journal.push_back("path " +
                          (MButton::clickedButton ? MButton::clickedButton->name : std::string("none")));
    }
};
// The name given here is the one a class path such as the one ending in "noted" starts with.
VELLORUM_REFLECT(itest::Screen, "test.input.Screen", engine::MScene,
                 V_METHOD(clicked) V_METHOD(heard) V_METHOD(noted))

} // namespace itest

namespace {

using itest::journal;

// The bytes E2 90 9E separate the parts of a call path. The literal is split because a hex escape
// takes in every hex digit after it, and the "c" of "clicked" is one: joined, it would read as the
// single escape \x9Ec.
const std::string CLICKED = "this\xE2\x90\x9Eparent\xE2\x90\x9E"
                            "clicked";

// The button list, hovered and pressed buttons, textures and sounds are all static, so the fixture
// puts them into a known state before each test and drops its objects afterwards.
class Buttons : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        MButton::clearAllButtonsList();
        MButton::onSceneHide();
        // A fader left over from elsewhere would block every hit and click in these tests.
        MStage::currentFader = nullptr;
        // Texture ids 1 to 3 have that many frames.
        MT::reset();
        // Four entries, because index 0 stays null and ids 1 to 3 are used. Id n holds n frames,
        // so setting animation to 2 gives a button two frames.
        MT::textures.assign(4, nullptr);
        MT::supplantedSuites.assign(4, "");
        for (int n = 1; n <= 3; ++n) {
            MT::textures[static_cast<std::size_t>(n)] = std::make_shared<engine::TextureSet>();
            for (int i = 0; i < n; ++i)
                MT::textures[static_cast<std::size_t>(n)]->push_back(engine::MTexture::create());
        }
        // A silent sound table that remembers the last effect asked for.
        Sounder::names.assign(10, "");
        // Clearing before the resize drops old entries, so all ten are new. The effects used
        // below, 2 and 3, are inside this range.
        Sounder::sounds.clear();
        Sounder::sounds.resize(10);
        Sounder::tried.assign(10, true);
        std::fill(std::begin(Sounder::sndsFrames), std::end(Sounder::sndsFrames), 0);
        Sounder::curSndFrame = 1000;
        Sounder::curSndFrameForward = 0;
        // The same -1 that lastSound reports as "nothing played".
        Sounder::lastSnd = -1;
        Sounder::ready = true;
        scene = ClassTable::make<itest::Screen>();
    }
    // Removing the scene takes the buttons still attached to it along. What a test has detached it
    // must remove itself.
    void TearDown() override {
        Sounder::ready = false;
        MT::reset();
        MStage::currentFader = nullptr;
        scene->remove();
        MButton::clearAllButtonsList();
    }
    // Name, place, scale and parent are set before constructorInner, so the button is set up with
    // its final values. The scene keeps the button; the returned pointer is only for the test to
    // look at.
    MButton* button(const std::string& name, double x, double y,
                    engine::MDisplayObjectContainer* parent = nullptr, double scale = 1) {
        MButton* b = ClassTable::make<MButton>();
        b->name = name;
        b->x = x;
        b->y = y;
        b->scale = scale;
        (parent ? parent : scene)->addChild(b);
        b->constructorInner();
        return b;
    }
    // One frame: the list is emptied and the update fills it again with the buttons that can be
    // clicked, topmost first. Pointer and key events go by this list, so a test calls this after
    // adding, enabling or disabling a button.
    void step() {
        MButton::clearAllButtonsList();
        scene->updateInner();
    }
    // The effect played since the last look, -1 for none.
    static int lastSound() {
        // Reading also resets the value, so a second call tells a new sound from one already seen.
        int s = Sounder::lastSnd;
        Sounder::lastSnd = -1;
        return s;
    }
    static void pointer(double x, double y) {
        MEngine::mouseX = x;
        MEngine::mouseY = y;
    }
    // Stores the press position as well as the pointer, because the release is measured against
    // mouseDownX and mouseDownY.
    static void press(double x, double y) {
        pointer(x, y);
        MStage::mouseDownX = x;
        MStage::mouseDownY = y;
        MButton::onMouseDown();
    }
    // Leaves the press position alone; only the pointer moves.
    static void release(double x, double y) {
        pointer(x, y);
        MButton::onMouseUp();
    }
    itest::Screen* scene = nullptr;
};

// ---------------------------------------------------------------- press and release

TEST_F(Buttons, ReleaseWithin35UnitsClicksAnd36DoesNot) {
    struct Case {
        double dx, dy;
        bool clicks;
    };
    // Each axis is compared by itself: (35.9, 35.9) is about 50.8 away in a straight line and
    // still clicks, while 36 on one axis alone does not.
    const Case cases[] = {{0, 0, true},   {35, 0, true},  {0, -35, true},  {35.9, 35.9, true},
                          {36, 0, false}, {0, 36, false}, {-36, 0, false}, {100, 100, false}};
    // One button serves all cases, so each case also shows that the one before left it ready for
    // another press.
    MButton* b = button("ok", 100, 100);
    b->onClick = CLICKED;
    for (const auto& c : cases) {
        journal.clear();
        step();
        press(100, 100);
        EXPECT_EQ(MButton::downedButton, b);
        EXPECT_DOUBLE_EQ(b->scale, 0.94);
        release(100 + c.dx, 100 + c.dy);
        EXPECT_EQ(!journal.empty(), c.clicks) << c.dx << "," << c.dy;
        EXPECT_EQ(MButton::downedButton, nullptr);
        EXPECT_DOUBLE_EQ(b->scale, 1);
    }
    // A press cancelled by the stage cannot click.
    journal.clear();
    step();
    press(100, 100);
    // The pointer has not moved, but the press now seems to lie 10100 units away, far over the
    // tolerance.
    MStage::mouseDownX = -10000;
    release(100, 100);
    EXPECT_TRUE(journal.empty());
}

// The pressed look multiplies the button's own scale: 0.72 becomes 0.6768, and letting go must
// give 0.72 again, not 1.
TEST_F(Buttons, AButtonDrawnAtItsOwnScaleShrinksFromItAndComesBackToIt) {
    struct Case {
        const char* how;
        double releaseX; // where the pointer lets go (or moves out, then lets go)
        bool moveOutFirst;
    };
    const Case cases[] = {
        {"a click", 100, false}, {"a press dragged away", 400, false}, {"a press moved out", 400, true}};
    for (const auto& c : cases) {
        MButton* b = button("b", 100, 100, nullptr, 0.72); // as a screen's data makes it
        step();
        pointer(100, 100);
        MButton::onMouseMove(); // hovered, then out: the scale never changes
        pointer(400, 400);
        MButton::onMouseMove();
        EXPECT_DOUBLE_EQ(b->scale, 0.72) << c.how;
        step();
        press(100, 100);
        EXPECT_DOUBLE_EQ(b->scale, 0.72 * 0.94) << c.how;
        // In the last case both the move out and the release could restore the scale. Checking
        // after both shows that it is not restored twice.
        if (c.moveOutFirst) {
            pointer(c.releaseX, 100);
            MButton::onMouseMove();
        }
        release(c.releaseX, 100);
        EXPECT_DOUBLE_EQ(b->scale, 0.72) << c.how;
        // Otherwise the next case's button would lie over this one at the same place.
        b->remove();
    }
}

TEST_F(Buttons, ReleaseOutsideTheRectangleStillClicksWithinTolerance) {
    MButton* b = button("ok", 100, 100);
    // Covers x from 90 to 110 on screen, so the release at 140 is 30 outside it. Only the press
    // has to hit the rectangle.
    b->rect = {-10, -10, 20, 20};
    b->onClick = CLICKED;
    step();
    press(105, 100);
    release(140, 100); // 35 right of the press, 40 right of the centre
    EXPECT_EQ(journal, (std::vector<std::string>{"path ok"}));
}

TEST_F(Buttons, HitRectangleIsStrictAndInParentSpace) {
    auto* holder = ClassTable::make<engine::MDisplayObjectContainer>();
    scene->addChild(holder);
    holder->x = 300;
    holder->y = 200;
    holder->r = std::numbers::pi / 2;
    holder->scale = 2;
    MButton* b = button("b", 10, 0, holder); // on screen at (300, 220)
    // In the holder's space this covers x 5 to 15 and y -3 to 3. Doubled and turned a quarter it
    // becomes screen y 210 to 230 and screen x 294 to 306, the limits the cases probe from 0.1 on
    // either side.
    b->rect = {-5, -3, 10, 6};
    // If the button's own scale counted, the rectangle would reach to screen y 250 and the point
    // at 230.1 would hit.
    b->r = 1.2; // own rotation and scale do not matter
    b->scale = 3;
    step();
    struct Case {
        double x, y;
        bool hit;
    };
    // Parent space is turned a quarter and doubled: local +x is screen +y, local +y is screen -x.
    const Case cases[] = {{300, 220, true},     {300, 229.9, true},   {300, 230.1, false},
                          {300, 210.1, true},   {300, 209.9, false},  {294.1, 220, true},
                          {293.9, 220, false},  {306.1, 220, false},  {305.9, 220, true},
                          {305.9, 229.9, true}, {305.9, 230.1, false}};
    for (const auto& c : cases) {
        pointer(c.x, c.y);
        EXPECT_EQ(b->isHit(), c.hit) << c.x << "," << c.y;
    }
    MButton* empty = button("empty", 375, 240);
    // With strict comparison a rectangle without size contains no point, not even the button's own
    // position.
    empty->rect = {0, 0, 0, 0};
    step();
    pointer(375, 240);
    EXPECT_FALSE(empty->isHit());
    EXPECT_EQ(MButton::buttonUnderMouse(), nullptr);
}

TEST_F(Buttons, NoHitWhenDisabledHiddenDetachedOrDuringTransition) {
    MButton* b = button("b", 100, 100);
    step();
    pointer(100, 100);
    EXPECT_TRUE(b->isHit());
    // Disabling works at once, without a step in between.
    b->disable();
    EXPECT_FALSE(b->isHit());
    b->enable();
    b->visible = false;
    step();
    EXPECT_FALSE(b->isHit());
    EXPECT_FALSE(b->isEnabled());
    // Shown and listed again, so that the next check is about the transition and not about the
    // hidden button.
    b->visible = true;
    step();
    auto* fader = ClassTable::make<engine::MDisplayObjectContainer>();
    MStage::currentFader = fader;
    EXPECT_FALSE(b->isHit());
    MStage::currentFader = nullptr;
    fader->remove();
    b->detachFromParent();
    EXPECT_FALSE(b->isHit());
    // The button no longer belongs to the scene, so TearDown would not reach it.
    b->remove();
}

// ---------------------------------------------------------------- hover, click and hot keys

TEST_F(Buttons, TopmostOfOverlappingButtonsIsHoveredPressedAndHotKeyClicked) {
    MButton* below = button("below", 200, 200);
    MButton* above = button("above", 210, 200);
    below->onClick = above->onClick = CLICKED;
    below->hotKey = above->hotKey = 'P';
    step();
    // The child added later is drawn on top and comes first in the list, which is why it wins the
    // hover, the press and the key.
    ASSERT_EQ(MButton::allButtons, (std::vector<MButton*>{above, below}));
    pointer(205, 200);
    MButton::onMouseMove();
    EXPECT_EQ(MButton::overedButton, above);
    press(205, 200);
    EXPECT_EQ(MButton::downedButton, above);
    release(205, 200);
    MButton::onKeyDown('P');
    // One entry from the release and one from the hot key; the lower button adds none.
    EXPECT_EQ(journal, (std::vector<std::string>{"path above", "path above"}));
    // The lower one takes the key when the upper one is disabled.
    journal.clear();
    above->disable();
    step();
    MButton::onKeyDown('P');
    MButton::onKeyDown('Q');
    // The button's key and the key sent are now both 0, and this must still not count as a match.
    below->hotKey = 0;
    MButton::onKeyDown(0); // 0 is no hot key
    EXPECT_EQ(journal, (std::vector<std::string>{"path below"}));
}

TEST_F(Buttons, HoverShowsSecondFrameOrTiltsAndOutRestores) {
    struct Case {
        int frames;
        const char* name;
        int hoverFrame;
        double hoverR;
        int outFrame;
    };
    // Only a button with exactly two frames shows its second one; with one or three frames it
    // tilts by -0.1 instead. The two buttons picked out by name keep frame 1 when the pointer
    // leaves.
    const Case cases[] = {{2, "b", 1, 0, 0},
                          {3, "b", 0, -0.1, 0},
                          {1, "b", 0, -0.1, 0},
                          {2, "fxButton", 1, 0, 1},
                          {2, "musicButton", 1, 0, 1}};
    for (const auto& c : cases) {
        MButton* b = button(c.name, 100, 100);
        // Works as a frame count because SetUp gave texture id n exactly n frames.
        b->animation = c.frames;
        b->overSound = 3;
        step();
        EXPECT_EQ(b->totalFrames(), c.frames);
        // Drops what an earlier case may have left, so the 3 read below comes from this hover.
        lastSound();
        pointer(100, 100);
        MButton::onMouseMove();
        EXPECT_EQ(MButton::overedButton, b);
        EXPECT_EQ(b->frame, c.hoverFrame) << c.frames << " " << c.name;
        EXPECT_DOUBLE_EQ(b->r, c.hoverR);
        EXPECT_EQ(lastSound(), 3);
        MButton::onMouseMove(); // still hovered: no second sound
        EXPECT_EQ(lastSound(), -1);
        pointer(400, 400);
        MButton::onMouseMove();
        EXPECT_EQ(MButton::overedButton, nullptr);
        EXPECT_EQ(b->frame, c.outFrame);
        EXPECT_EQ(b->r, 0);
        b->remove();
    }
}

TEST_F(Buttons, ClickRunsCallbackThenPathThenSoundWithClickedButtonSet) {
    MButton* b = button("go", 100, 100);
    b->clickSound = 2;
    b->onClick = CLICKED;
    // Records the last sound while the click is still running: -1 here shows that the click sound
    // has not been played yet.
    b->callback = [] {
        journal.push_back("callback " + MButton::clickedButton->name + " sound " +
                          std::to_string(Sounder::lastSnd));
    };
    lastSound();
    b->executeOnClick();
    EXPECT_EQ(journal, (std::vector<std::string>{"callback go sound -1", "path go"}));
    EXPECT_EQ(lastSound(), 2);
    // The path also runs before the sound.
    b->onClick = "this\xE2\x90\x9Eparent\xE2\x90\x9Eheard";
    b->callback = nullptr;
    journal.clear();
    b->executeOnClick();
    EXPECT_EQ(journal, (std::vector<std::string>{"heard -1"}));
    EXPECT_EQ(lastSound(), 2);
    EXPECT_EQ(MButton::clickedButton, nullptr);
    // A callback that throws still leaves no clicked button behind.
    b->callback = [] { throw std::runtime_error("bad click"); };
    EXPECT_THROW(b->executeOnClick(), std::runtime_error);
    EXPECT_EQ(MButton::clickedButton, nullptr);
}

// A click callback that destroys its own button (a panel closing itself): the click's call path
// still learns which button was clicked; after the click no button is clicked.
TEST_F(Buttons, AButtonDestroyedByItsOwnCallbackStaysTheClickedOneUntilTheClickEnds) {
    MButton* b = button("close", 100, 100);
    // The path starts at the class and not at the button, because the button is gone by the time
    // it runs.
    b->onClick = "test.input.Screen\xE2\x90\x9Enoted";
    b->callback = [b] { b->remove(); };
    b->executeOnClick();
    // The removed object sits in the free list, where its state can still be read.
    EXPECT_TRUE(b->isInFreeList());
    EXPECT_EQ(journal, (std::vector<std::string>{"path close"}));
    EXPECT_EQ(MButton::clickedButton, nullptr);
}

TEST_F(Buttons, NothingClicksWhileATransitionRuns) {
    MButton* b = button("b", 100, 100);
    b->onClick = CLICKED;
    b->hotKey = 13;
    // The button is listed before the fader is set, so it is the transition that stops the click,
    // not a missing list entry.
    step();
    auto* fader = ClassTable::make<engine::MDisplayObjectContainer>();
    MStage::currentFader = fader;
    // Three ways to click are tried: pointer, hot key and a direct call.
    press(100, 100);
    release(100, 100);
    MButton::onKeyDown(13);
    b->executeOnClick();
    EXPECT_TRUE(journal.empty());
    MStage::currentFader = nullptr;
    fader->remove();
}

TEST_F(Buttons, SetHotKeyTakesTheFirstCharacterAndRefusesEsc) {
    MButton* b = button("b", 0, 0);
    // "12" gives 49, the code of "1" alone, and an empty text gives 0, which is no hot key. The
    // last text is two bytes in UTF-8 but counts as one character, 0x436.
    const std::pair<std::string, int> cases[] = {{"a", 97},  {"Z", 90}, {" ", 32},
                                                 {"12", 49}, {"", 0},   {"ж", 0x436}};
    for (const auto& [text, code] : cases) {
        b->setHotKey(text);
        EXPECT_EQ(b->hotKey, code) << text;
    }
    try {
        b->setHotKey("\x1b");
        FAIL() << "Esc accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Esc key reserved to close current scene (back) button");
    }
    // The refused key leaves the one set by the last case in place.
    EXPECT_EQ(b->hotKey, 0x436);
}

// ---------------------------------------------------------------- wobble, tip and scene hide

TEST_F(Buttons, WobbleRunsFiftyStepsScaledByRectangleOnlyWhenEnabled) {
    MButton* b = button("b", 100, 100);
    b->rect = {-64, -32, 128, 64};
    b->highlight();
    step();
    // About 0.195 radians: the rectangle's width of 128 scales the swing by 128 / 192, or two
    // thirds.
    EXPECT_DOUBLE_EQ(b->r, std::sin(20.0) * 0.32 * 1 * 128 / 192);
    int steps = 1;
    // The limit of 100 ends the loop if the phase never reaches 0, so the test fails instead of
    // hanging. Counting starts at 1 for the step above.
    while (b->highlightPhase > 0 && steps < 100) {
        step();
        ++steps;
    }
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(b->r, 0);
    MButton* off = button("off", 300, 100);
    off->disable();
    MButton::highlightAllButtons(); // only buttons on the clickable list
    // Asked for directly as well, since a disabled button must stay still even then.
    off->highlight();
    step();
    EXPECT_EQ(off->r, 0);
    EXPECT_EQ(std::find(MButton::allButtons.begin(), MButton::allButtons.end(), off),
              MButton::allButtons.end());
    // The phase had run down to 0 above, so only highlightAllButtons can have raised it again.
    EXPECT_GT(b->highlightPhase, 0.9); // wobbling again
}

TEST_F(Buttons, TipFadesInWhileHoveredAndOutOtherwise) {
    // Built by hand because the tip must be a child, linked by name, before constructorInner looks
    // for it; button() would run that too early.
    MButton* b = ClassTable::make<MButton>();
    b->x = 100;
    b->y = 100;
    auto* tip = ClassTable::make<engine::MDisplayObject>();
    tip->name = "tip";
    b->addChild(tip);
    tip->linkNameToParent();
    scene->addChild(b);
    b->constructorInner();
    EXPECT_EQ(b->tip, tip);
    EXPECT_EQ(tip->alpha, 0);
    step();
    pointer(100, 100);
    MButton::onMouseMove();
    // Three steps of 0.1 each. The sum is not exact in floating point, hence the tolerance.
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_NEAR(tip->alpha, 0.3, 1e-12);
    // Seven more steps would be enough; the rest show that alpha stops at 1.
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_EQ(tip->alpha, 1);
    pointer(500, 400);
    MButton::onMouseMove();
    step();
    EXPECT_NEAR(tip->alpha, 0.9, 1e-12);
    // Hides the tip at once instead of fading it from 0.9.
    MButton::onSceneHide();
    EXPECT_EQ(tip->alpha, 0);
}

TEST_F(Buttons, SceneHideAndDestructionClearButtonStates) {
    MButton* b = button("b", 100, 100);
    b->animation = 2;
    step();
    press(100, 100);
    // No move event was sent: the press alone also makes the button the hovered one.
    EXPECT_EQ(MButton::overedButton, b);
    EXPECT_EQ(b->frame, 1);
    MButton::onSceneHide();
    EXPECT_EQ(MButton::overedButton, nullptr);
    EXPECT_EQ(MButton::downedButton, nullptr);
    EXPECT_EQ(b->frame, 0);
    EXPECT_EQ(b->scale, 1);
    // Pressed again without a step, since hiding the scene leaves the list filled.
    press(100, 100);
    // Removal must clear all three static references, or later events would use a button that is
    // gone.
    b->remove();
    EXPECT_EQ(MButton::overedButton, nullptr);
    EXPECT_EQ(MButton::downedButton, nullptr);
    EXPECT_TRUE(MButton::allButtons.empty());
    release(100, 100); // nothing pressed any more
    EXPECT_TRUE(journal.empty());
}

} // namespace
