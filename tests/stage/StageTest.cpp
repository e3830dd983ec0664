// The stage on a booted headless game with fixture scenes, transition and dialog: the scene stack,
// transitions, the question dialog and the routing of input.
//
// Sections: the scene stack · input routing · dialogs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngine.h"
#include "engine/MEngineLinks.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/sound/SoundVols.h"
#include "engine/system/Keys.h"
#include "engine/system/MLocale.h"
#include "engine/system/MT.h"
#include "engine/system/SureQuesion.h"
#include "harness/Harness.h"
#include "platform/Platform.h"

using engine::MDisplayObject;
using engine::MDisplayObjectContainer;
using engine::MEngine;
using engine::MScene;
using engine::MStage;
using engine::system::ClassTable;

namespace stagetest {

// What the fixture scenes and buttons went through, in order. Many tests compare the whole list or
// its last line, so a new entry anywhere in the fixtures changes their results.
std::vector<std::string> journal;
// Counts the transitions created through the object source, so a test can tell one swap from two.
int fadersMade = 0;

// A scene that writes its life events and its input to the journal and counts its updates. A count
// that stands still shows that the stage has frozen the scene.
class LifeScene : public MScene {
    VELLORUM_CLASS(LifeScene)
    bool closeOnShow = false;
    int steps = 0;
    // Objects are recycled, and the initialisers in the class run only when the C++ object is
    // first built. Each field is therefore reset here too, or a scene reused after "bouncer" would
    // close itself as well.
    void newPreConstruction() override {
        MScene::newPreConstruction();
        closeOnShow = false;
        steps = 0;
    }
    void constructor() override {
        MScene::constructor();
        // The name is read during construction, so whoever makes the scene must set nameInLib
        // before calling constructorInner.
        journal.push_back("construct " + nameInLib);
    }
    void update() override { ++steps; }
    void onShow() override {
        journal.push_back("show " + nameInLib);
        // Asks for the close from inside the swap that is just showing this scene, the case in
        // which the stage must go on to the next scene without a second transition.
        if (closeOnShow) MStage::closeCurrentScene();
    }
    void onHide() override { journal.push_back("hide " + nameInLib); }
    void onMouseDown(double, double) override { journal.push_back("down " + nameInLib); }
    void onMouseUp(double, double) override { journal.push_back("up " + nameInLib); }
    void onKeyDown(int code) override { journal.push_back("key " + nameInLib + " " + std::to_string(code)); }
};

// Derives from LifeScene so that closing by type can be tried with both a base class and a derived
// one.
class MapLikeScene : public LifeScene {
    VELLORUM_CLASS(MapLikeScene)
    int mapMark = 0;
};

// Swaps the scenes at its second step and ends at its fourth.
class StepFader : public MDisplayObjectContainer {
    VELLORUM_CLASS(StepFader)
    int steps = 0;
    void newPreConstruction() override {
        MDisplayObjectContainer::newPreConstruction();
        steps = 0;
    }
    // After the swap the transition stays in place for two more steps, so tests can meet the new
    // scene while the fader is still there. All four steps fit easily into the 20 that settle
    // allows.
    void update() override {
        ++steps;
        if (steps == 2) MStage::faderShoot();
        if (steps == 4) MStage::faderEnd();
    }
};

// Takes the place of a text field in the dialogs: it holds a plain string that tests read back. It
// does not clear the string when it is recycled, so text from an earlier dialog can still be in
// it.
class TextProbe : public MDisplayObject {
    VELLORUM_CLASS(TextProbe)
    std::string text;
};

// A button that only notes what was done to it. The label slot is filled when a child named
// "label" is linked to it, and the reflected methods can be called by name.
class ButtonProbe : public MDisplayObjectContainer {
    VELLORUM_CLASS(ButtonProbe)
    TextProbe* label = nullptr;
    bool enabled = true;
    void newPreConstruction() override {
        MDisplayObjectContainer::newPreConstruction();
        label = nullptr;
        enabled = true;
    }
    // Only sets the flag. executeOnClick does not look at it, so a click sent to a disabled button
    // still shows up in the journal.
    void disable() { enabled = false; }
    void onOut() {}
    void executeOnClick() { journal.push_back("click " + name); }
};

// The quoted strings are the names by which classes are looked up, for instance by
// closeAllScenesOfType. The parent given here makes a MapLikeScene count as a LifeScene in such a
// lookup.
VELLORUM_REFLECT(stagetest::LifeScene, "stagetest.LifeScene", engine::MScene, V_FIELD(steps))
VELLORUM_REFLECT(stagetest::MapLikeScene, "stagetest.MapLikeScene", stagetest::LifeScene, V_FIELD(mapMark))
VELLORUM_REFLECT(stagetest::StepFader, "stagetest.StepFader", engine::MDisplayObjectContainer, V_FIELD(steps))
VELLORUM_REFLECT(stagetest::TextProbe, "stagetest.TextProbe", engine::MDisplayObject, V_FIELD(text))
VELLORUM_REFLECT(stagetest::ButtonProbe, "stagetest.ButtonProbe", engine::MDisplayObjectContainer,
                 V_SLOT(label) V_FIELD(enabled) V_METHOD(disable) V_METHOD(onOut) V_METHOD(executeOnClick))

template <class T> T* named(MDisplayObjectContainer* parent, const std::string& name) {
    T* o = ClassTable::make<T>();
    // The name has to be set before the object is linked, because the link is made by name.
    o->name = name;
    if (parent) {
        parent->addChild(o);
        // Points the parent's slot of the same name at the child, as with a button's label or a
        // scene's musicButton. This needs the child to be in the parent already.
        o->linkNameToParent();
    }
    return o;
}

// The question dialog with one nested container, three line fields and two buttons.
MDisplayObjectContainer* makeQuestion() {
    auto* dialog = ClassTable::make<MDisplayObjectContainer>();
    auto* inner = named<MDisplayObjectContainer>(dialog, "container");
    named<TextProbe>(inner, "title");
    for (int i = 1; i <= 3; ++i)
        named<TextProbe>(inner, "txt" + std::to_string(i));
    for (const char* b : {"okBtn", "noBtn"}) {
        auto* button = named<ButtonProbe>(inner, b);
        // The buttons start on either side of the middle, so a test can see OK move to 0 when it
        // is the only answer.
        button->x = std::string(b) == "okBtn" ? -100 : 100;
        named<TextProbe>(button, "label");
    }
    // Runs once the tree is complete, so that construction finds all the children in place.
    dialog->constructorInner();
    return dialog;
}

// Boots a headless harness for each test, with scenes and objects made by the two sources below
// instead of the game's content. Tests call MStage directly or send input through the harness,
// then step it and look at the journal and at the stage's static state.
class Stage : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        fadersMade = 0;
        // Both sources must be in place before the boot, which already builds the trophy room and
        // the main menu. The name picks the kind of scene: "map" gives a MapLikeScene, an empty
        // name a plain MScene, and other names a LifeScene, some with a special trait set below.
        engine::links::sceneSource() = [](const std::string& name) -> MScene* {
            MScene* s = name == "map"  ? ClassTable::make<MapLikeScene>()
                        : name.empty() ? ClassTable::make<MScene>()
                                       : ClassTable::make<LifeScene>();
            // Set before constructorInner, since the scene writes this name to the journal while
            // it is constructed.
            s->nameInLib = name;
            if (name == "once") s->isNoStackable = true;
            if (name == "bouncer") static_cast<LifeScene*>(s)->closeOnShow = true;
            if (name == "volumes") {
                auto* music = named<engine::MButton>(s, "musicButton");
                music->animation = 9; // the music button picture, one frame per volume step
                named<engine::MButton>(s, "fxButton")->animation = 9;
            }
            s->constructorInner();
            return s;
        };
        // Any name the fixture does not know gives an empty container that carries the name. That
        // is enough for the pause label and the wait panel, which the tests recognise by name
        // alone.
        engine::links::objectSource() = [](const std::string& name) -> MDisplayObjectContainer* {
            if (name == "sureQuestion") return makeQuestion();
            MDisplayObjectContainer* o = name == "defaultFader" ? ClassTable::make<StepFader>()
                                                                : ClassTable::make<MDisplayObjectContainer>();
            if (name == "defaultFader") ++fadersMade;
            o->name = name;
            o->constructorInner();
            return o;
        };
        h_ = std::make_unique<harness::Harness>(optionsWithoutData());
        ASSERT_TRUE(h_->boot());
        // The start-up's entries are kept aside and the counters cleared, so each test begins with
        // an empty journal and sees only what it caused.
        bootJournal = journal;
        journal.clear();
        fadersMade = 0;
    }
    // The stage needs none of the game's data here: every scene and object is a fixture, and a
    // start without data files is quick.
    static harness::Options optionsWithoutData() {
        harness::Options o = harness::Harness::testOptions();
        o.assets = "/nonexistent/vellorum-assets";
        return o;
    }
    void restartWithGameData() {
        // The old harness is destroyed before the new one is built, so the two never exist side by
        // side. The journal is not cleared here and also holds the entries of the second boot.
        h_.reset();
        h_ = std::make_unique<harness::Harness>();
        ASSERT_TRUE(h_->boot());
    }
    void TearDown() override {
        // The harness goes first, while the sources it may call are still set.
        h_.reset();
        engine::links::sceneSource() = nullptr;
        engine::links::objectSource() = nullptr;
    }
    // Shows a scene and steps until its transition is over.
    void showNow(const std::string& name) {
        // Returns with the new scene shown and the fader gone, so the caller can check the result
        // or send input at once.
        MStage::showItSceneNow(name);
        settle();
    }
    void settle() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after a stuck transition still run and may fail as well.
        ASSERT_TRUE(h_->stepUntil([] { return !MStage::currentFader; }, 20));
    }
    std::string current() const { return MStage::currentScene ? MStage::currentScene->nameInLib : "(none)"; }
    // Needs a question on screen, because it searches the inner container of the current dialog. A
    // field that is not found gives "(missing)", which keeps it apart from a field that is there
    // but empty.
    static std::string text(const std::string& field) {
        auto e = engine::system::SureQuesion::find(MStage::modalDialog);
        auto* t = dynamic_cast<TextProbe*>(e.inner->getChildrenByName(field));
        return t ? t->text : "(missing)";
    }

    std::unique_ptr<harness::Harness> h_;
    std::vector<std::string> bootJournal; // what the start-up did
};

// ---------------------------------------------------------------- the scene stack

TEST_F(Stage, StartsIntoTheFirstSceneThroughOneTransition) {
    EXPECT_EQ(current(), "mainMenu");
    // The stack holds only the scenes apart from the current one, so it is empty although the main
    // menu is showing.
    EXPECT_TRUE(MStage::showStack.empty());
}

TEST_F(Stage, ShowingASceneMakesSureOfTheTrophyRoomFirstAndKeepsIt) {
    ASSERT_GE(bootJournal.size(), 2u);
    EXPECT_EQ(bootJournal[0], "construct trophyRoom") << "before the first scene is built";
    EXPECT_EQ(bootJournal[1], "construct mainMenu");
    ASSERT_NE(MStage::trophyRoom, nullptr);
    MScene* room = MStage::trophyRoom;
    EXPECT_EQ(room->nameInLib, "trophyRoom");
    room->alpha = 0.25; // a room faded out by its own screen
    showNow("hangar");
    EXPECT_EQ(MStage::trophyRoom, room) << "loaded once and kept";
    // Showing another scene puts the room's alpha back to 1, so a fade its own screen left behind
    // does not last.
    EXPECT_EQ(room->alpha, 1);
    for (const auto& line : journal)
        EXPECT_NE(line, "construct trophyRoom");
}

TEST_F(Stage, ALaterSceneOnTopIsShownFirstThenTheStackUnwinds) {
    MScene* menu = MStage::currentScene;
    MStage::showItSceneNow("hangar");
    // The transition to the hangar has begun but not yet swapped, so the map lands on top and is
    // what the swap shows. The hangar is constructed at once, yet its first "show" comes only
    // after the map is closed.
    MStage::showItSceneLater("map");
    settle();
    EXPECT_EQ(current(), "map");
    MStage::closeCurrentScene();
    settle();
    EXPECT_EQ(current(), "hangar");
    MStage::closeCurrentScene();
    settle();
    EXPECT_EQ(MStage::currentScene, menu) << "the menu comes back, not a new one";
    EXPECT_EQ(journal,
              (std::vector<std::string>{"construct hangar", "construct map", "hide mainMenu", "show map",
                                        "hide map", "show hangar", "hide hangar", "show mainMenu"}));
}

TEST_F(Stage, ClosingTheLastSceneIsRefusedWithALogLine) {
    MStage::closeCurrentScene();
    // The refusal must come before a transition is created, or the screen would fade with nothing
    // to go to.
    EXPECT_EQ(MStage::currentFader, nullptr);
    bool logged = false;
    for (const auto& l : h_->logLines())
        logged |= l == "can't close latest scene";
    EXPECT_TRUE(logged);
}

// The swap shows the bouncer, which closes itself in onShow, and the menu below is shown within
// the same swap. The journal has the full pair of show and hide for the bouncer, but only one
// fader was made.
TEST_F(Stage, ASceneClosingItselfOnShowIsPassedThroughInTheSameSwap) {
    showNow("bouncer");
    EXPECT_EQ(current(), "mainMenu");
    EXPECT_EQ(fadersMade, 1) << "no second transition";
    EXPECT_EQ(journal, (std::vector<std::string>{"construct bouncer", "hide mainMenu", "show bouncer",
                                                 "hide bouncer", "show mainMenu"}));
}

TEST_F(Stage, ANonStackableSceneGoesAtOnceAndIsHiddenAtTheSwap) {
    showNow("once");
    MScene* once = MStage::currentScene;
    MStage::showItSceneNow("hangar");
    // Being in the free list does not end the object's life: it is still told to hide at the swap,
    // under its old name, as the journal shows below.
    EXPECT_TRUE(once->isInFreeList()) << "destroyed before the transition";
    settle();
    EXPECT_EQ(current(), "hangar");
    EXPECT_EQ(journal.back(), "show hangar");
    // Hiding the old scene comes just before showing the new one, so it is the entry next to last.
    EXPECT_EQ(journal[journal.size() - 2], "hide once");
    MStage::closeCurrentScene();
    settle();
    EXPECT_EQ(current(), "mainMenu") << "the non-stackable scene is not returned to";
}

TEST_F(Stage, ClosingAllScenesOfATypePopsOnlyThoseOnTop) {
    MStage::showItSceneLater("hangar");
    MStage::showItSceneLater("map");
    MStage::showItSceneLater("map");
    // Scenes are taken off the top as long as they are of the type or derived from it, so the two
    // maps go and then the hangar. The main menu is a LifeScene too, but as the current scene it
    // is not in the stack.
    MStage::closeAllScenesOfType("stagetest.LifeScene"); // the maps are LifeScenes too
    EXPECT_TRUE(MStage::showStack.empty());
    MStage::showItSceneLater("hangar");
    MStage::showItSceneLater("map");
    // The hangar is not a MapLikeScene, so the removal stops there and it stays.
    MStage::closeAllScenesOfType("stagetest.MapLikeScene");
    ASSERT_EQ(MStage::showStack.size(), 1u);
    EXPECT_EQ(MStage::showStack[0]->nameInLib, "hangar");
}

TEST_F(Stage, ClosingAllScenesKeepsOnlyTheBottomOne) {
    MStage::showItSceneNow("hangar");
    settle();
    MStage::showItSceneLater("map");
    MStage::showItSceneLater("shop");
    // One scene is showing and two wait above it. All three go and the menu below returns, without
    // the waiting ones being shown on the way.
    MStage::closeAllScenes();
    settle();
    EXPECT_EQ(current(), "mainMenu");
    EXPECT_TRUE(MStage::showStack.empty());
}

// ---------------------------------------------------------------- input routing

TEST_F(Stage, DuringATransitionTheSceneGetsNoInputButKeepsRunning) {
    MStage::showItSceneNow("hangar");
    auto* menu = static_cast<LifeScene*>(MStage::currentScene);
    int steps = menu->steps;
    // The input is sent before any step, so it arrives while the fader is still up and the menu is
    // still the current scene.
    h_->key(65);
    h_->click(10, 10);
    h_->step(1);
    EXPECT_GT(menu->steps, steps) << "the scene is updated under the transition";
    // Searching backwards from position 0 can only match at the start of the line, so npos means
    // that the line does not begin with the word.
    for (const auto& line : journal)
        EXPECT_EQ(line.rfind("key", 0), std::string::npos) << line;
    for (const auto& line : journal)
        EXPECT_EQ(line.rfind("down", 0), std::string::npos) << line;
    settle();
    h_->key(65);
    h_->step(1);
    // The same key sent after the transition does arrive, so the silence before was due to the
    // fader and not to the key.
    EXPECT_EQ(journal.back(), "key hangar 65");
}

TEST_F(Stage, APressBeforeASwapIsNotReleasedIntoTheNewScene) {
    h_->down(100, 100);
    h_->step(1);
    EXPECT_EQ(journal.back(), "down mainMenu");
    showNow("hangar");
    // The swap forgets the press: the position goes to -10000, far off the screen, and the flag is
    // cleared. The release that follows then has no press to belong to.
    EXPECT_EQ(MStage::mouseDownX, -10000);
    EXPECT_FALSE(MStage::downedInThisScene);
    h_->up(100, 100);
    h_->step(1);
    EXPECT_NE(journal.back(), "up hangar");
}

// Each step takes half of what is left between the pointer and the distance already scrolled. Of
// 40 across and -20 down, the first step gives 20 and -10, the second half of the remaining 20 and
// -10.
TEST_F(Stage, ADragGivesHalfTheDistanceLeftPerStepAndDiesDownAfterRelease) {
    h_->down(100, 100);
    h_->move(140, 80);
    h_->step(1);
    EXPECT_DOUBLE_EQ(MStage::scrollX, 20);
    EXPECT_DOUBLE_EQ(MStage::scrollY, -10);
    h_->step(1);
    EXPECT_DOUBLE_EQ(MStage::scrollX, 10);
    EXPECT_DOUBLE_EQ(MStage::scrollY, -5);
    h_->up(140, 80);
    h_->step(1);
    // After the release the speed loses 0.3 per step towards zero, whatever its sign.
    EXPECT_DOUBLE_EQ(MStage::scrollX, 10 - 0.3);
    EXPECT_DOUBLE_EQ(MStage::scrollY, -5 + 0.3);
    // At that rate the remaining 9.7 is used up in 33 steps, so after 40 both values must have
    // stopped at exactly 0 and not have crossed it.
    h_->step(40);
    EXPECT_EQ(MStage::scrollX, 0);
    EXPECT_EQ(MStage::scrollY, 0);
}

// The pointer is never lifted here. The stage has to make up the release itself, or the scene
// would keep a press that may never end.
TEST_F(Stage, GoingToTheBackgroundReleasesAHeldPress) {
    h_->down(100, 100);
    h_->step(1);
    ASSERT_TRUE(MStage::downedInThisScene);
    h_->deactivate();
    h_->step(1);
    EXPECT_EQ(journal.back(), "up mainMenu");
    EXPECT_FALSE(MStage::downedInThisScene);
    EXPECT_FALSE(engine::system::Keys::is_click);
}

TEST_F(Stage, ThePointerIsMappedThroughTheLetterbox) {
    // The window size is fixed when the harness is built, so the one from SetUp is replaced. It is
    // destroyed before the new one starts.
    h_.reset();
    harness::Options o = harness::Harness::testOptions();
    o.width = 1280;
    o.height = 720;
    o.assets = "/nonexistent/vellorum-assets";
    h_ = std::make_unique<harness::Harness>(o);
    ASSERT_TRUE(h_->boot());
    // The 750 x 480 logical screen fits into 1280 x 720 at min(1.707, 1.5) = 1.5. It is then 1125
    // wide, which leaves a bar of (1280 - 1125) / 2 = 77.5 on each side. The point 150 past the
    // bar is 150 / 1.5 = 100 across, and 300 / 1.5 = 200 down.
    h_->platform().post(
        platform::PlatformEvent(platform::PlatformEvent::Type::PointerDown, 0, 77.5 + 150, 300));
    h_->step(1);
    EXPECT_DOUBLE_EQ(MEngine::mouseX, 100);
    EXPECT_DOUBLE_EQ(MEngine::mouseY, 200);
    EXPECT_DOUBLE_EQ(MStage::mouseDownX, 100);
}

TEST_F(Stage, VolumeButtonsShowTheVolumeAndStepThroughIt) {
    using engine::sound::SoundVols;
    restartWithGameData(); // the volume buttons' picture comes from the game's content
    // Music starts at full volume and effects start switched off with a volume of 0.5, so the two
    // buttons cover both ends of the picture.
    SoundVols::setMusicVol(1, false);
    SoundVols::enableMusic(true, false);
    SoundVols::setFXVol(0.5, false);
    SoundVols::enableFX(false, false);
    showNow("volumes");
    engine::MButton* music = MStage::currentScene->musicButton;
    engine::MButton* fx = MStage::currentScene->fxButton;
    ASSERT_NE(music, nullptr);
    auto set = engine::system::MT::getAnim(9);
    ASSERT_NE(set, nullptr) << "the music button picture is in the texture store";
    // The number of frames comes from the content, so the expected values are worked out from it.
    // Frame 0 means off and the last frame full volume, which leaves n - 1 steps.
    const int n = static_cast<int>(set->size());
    ASSERT_GE(n, 3) << "the picture has a frame per volume step";
    EXPECT_EQ(music->frame, n - 1) << "full volume shows the last frame";
    EXPECT_EQ(fx->frame, 0) << "effects off show frame 0";
    // Going on from the last frame wraps to 0 and switches the music off; the next click switches
    // it on again at the lowest step. With five frames, for example, that is 1 / 4 = 0.25.
    music->callback();
    EXPECT_EQ(music->frame, 0);
    EXPECT_FALSE(SoundVols::musON);
    music->callback();
    EXPECT_EQ(music->frame, 1);
    EXPECT_TRUE(SoundVols::musON);
    EXPECT_DOUBLE_EQ(SoundVols::musVol, 1.0 / (n - 1));
    // The effects were off, so one click leads straight to the lowest step. The earlier volume of
    // 0.5 is not restored.
    fx->callback();
    EXPECT_TRUE(SoundVols::fxON);
    EXPECT_DOUBLE_EQ(SoundVols::fxVol, 1.0 / (n - 1));
}

TEST_F(Stage, TheBackKeyAndEscBothAskTheExitQuestionOnTheBottomScene) {
    for (int code : {27, platform::key::Back}) {
        SCOPED_TRACE(code);
        // Takes away the question left by the previous round, which would otherwise receive the
        // key as an answer.
        MStage::modalDialogRemove();
        h_->key(code);
        h_->step(1);
        ASSERT_NE(MStage::modalDialog, nullptr);
        // Without a text table the keys stand for themselves.
        EXPECT_EQ(text("title"), "SUREEXIT_TITLE");
        // A message of one line goes into the middle field, so the first one stays empty.
        EXPECT_EQ(text("txt1"), "");
        EXPECT_EQ(text("txt2"), "SUREEXIT_TEXT");
    }
    // Pressed again, the back key answers No.
    h_->key(27);
    h_->step(1);
    EXPECT_EQ(journal.back(), "click noBtn");
}

// Only the bottom scene turns Esc into the exit question. With another scene below, the key is
// passed on so that the current scene can decide what it means.
TEST_F(Stage, OnAnUpperSceneEscGoesToTheScene) {
    showNow("hangar");
    h_->key(27);
    h_->step(1);
    EXPECT_EQ(MStage::modalDialog, nullptr);
    EXPECT_EQ(journal.back(), "key hangar 27");
}

// ---------------------------------------------------------------- dialogs

TEST_F(Stage, AQuestionFreezesTheSceneAndTakesItsInput) {
    auto* menu = static_cast<LifeScene*>(MStage::currentScene);
    MStage::showQuestion("T", "M", "YES", nullptr, "NO", nullptr);
    // Read after the question is up, so any later update of the menu would show as a difference.
    int steps = menu->steps;
    h_->click(10, 10);
    h_->key(65);
    h_->step(3);
    EXPECT_EQ(menu->steps, steps);
    // The message is evaluated only when the check fails, and then the journal has at least one
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST_F(Stage, ASecondQuestionReplacesTheFirstAtOnce) {
    MStage::showQuestion("first", "", "OK");
    MDisplayObjectContainer* first = MStage::modalDialog;
    MStage::showQuestion("second", "", "OK");
    // The old dialog goes back to the free list within the call itself: no step has run, and no
    // hiding phase comes in between.
    EXPECT_TRUE(first->isInFreeList());
    EXPECT_NE(MStage::modalDialog, first);
    EXPECT_EQ(text("title"), "second");
}

TEST_F(Stage, MessageLinesAreCentredInTheLineFields) {
    struct Case {
        std::string message;
        std::vector<std::string> fields; // txt1..txt3
    };
    // The free fields are split around the text and the odd one goes below: one line starts at
    // field (3 - 1) / 2 = 1, two lines at (3 - 2) / 2 = 0. The CR LF case splits into "a", an
    // empty line and "b", so it fills all three fields.
    const Case cases[] = {
        {"one", {"", "one", ""}},     {"one\ntwo", {"one", "two", ""}},
        {"a\nb\nc", {"a", "b", "c"}}, {"a\r\nb", {"a", "", "b"}}, // each of CR and LF is a break
        {"a\nb\nc\nd", {"", "", ""}},                             // more lines than fields: none is shown
    };
    for (const Case& c : cases) {
        // Fills all three fields first. The probes keep their text when recycled, so a field the
        // next message leaves empty must be written as empty, or "old" would still be there.
        MStage::showQuestion("t", "old\nold\nold", "OK");
        MStage::showQuestion("t", c.message, "OK");
        EXPECT_EQ((std::vector<std::string>{text("txt1"), text("txt2"), text("txt3")}), c.fields)
            << c.message;
    }
}

TEST_F(Stage, AOneAnswerQuestionHidesNoAndCentresOk) {
    MStage::showQuestion("t", "m", "OK");
    auto e = engine::system::SureQuesion::find(MStage::modalDialog);
    auto* no = static_cast<ButtonProbe*>(e.noBtn);
    EXPECT_FALSE(no->visible);
    EXPECT_FALSE(no->enabled);
    // makeQuestion put the button at -100; as the only answer it moves to the middle.
    EXPECT_DOUBLE_EQ(e.okBtn->x, 0);
    EXPECT_EQ(static_cast<ButtonProbe*>(e.okBtn)->label->text, "OK");
    // The back key then clicks the hidden No button, and the question stays.
    h_->key(27);
    h_->step(1);
    EXPECT_EQ(journal.back(), "click noBtn");
    // ButtonProbe only records the click and has no handler that would close the dialog, so the
    // question stays open.
    EXPECT_NE(MStage::modalDialog, nullptr);
}

// An answer button takes its handler only together with its caption; a No button without a
// caption is left alone when a no label is given.
TEST_F(Stage, AnAnswerButtonWithoutACaptionGetsNoHandler) {
    struct Case {
        bool okCaption, noCaption;
        std::string noLabel;
        bool okHandler, noHandler, noShown;
    };
    const Case cases[] = {
        {true, true, "NO", true, true, true},
        {false, true, "NO", false, true, true},
        {true, false, "NO", true, false, true},
        {true, false, "", true, false, false}, // one answer: No hidden whatever its caption
    };
    for (const Case& c : cases) {
        auto* dialog = ClassTable::make<MDisplayObjectContainer>();
        // Real buttons are used here instead of probes, because the check is about their callback.
        auto* ok = named<engine::MButton>(dialog, "okBtn");
        auto* no = named<engine::MButton>(dialog, "noBtn");
        // The caption is created only when the case asks for it; linking it by name is what lets
        // the dialog code find it.
        if (c.okCaption) named<engine::MTextField>(ok, "label");
        if (c.noCaption) named<engine::MTextField>(no, "label");
        dialog->constructorInner();
        // Called directly on a dialog built here, so each case can leave out a caption, which the
        // fixture's own question always has. Both handlers are given every time, so an empty
        // callback means that init chose not to set it.
        engine::system::SureQuesion::init(
            dialog, "t", "m", "YES", [] {}, c.noLabel, [] {});
        // Names the case in a failure message: "10NO" has a caption on OK, none on No, and the no
        // label "NO".
        const std::string what = std::to_string(c.okCaption) + std::to_string(c.noCaption) + c.noLabel;
        EXPECT_EQ(static_cast<bool>(ok->callback), c.okHandler) << what;
        EXPECT_EQ(static_cast<bool>(no->callback), c.noHandler) << what;
        EXPECT_EQ(no->visible, c.noShown) << what;
        dialog->remove();
    }
}

TEST_F(Stage, HidingDisablesTheAnswersAndASwapRemovesTheDialog) {
    int hides = 0;
    MStage::onModalDialogueHide = [&] { ++hides; };
    MStage::showQuestion("t", "m", "YES", nullptr, "NO", nullptr);
    auto e = engine::system::SureQuesion::find(MStage::modalDialog);
    MStage::hideQuestion();
    // A second call while the dialog is already hiding must do nothing, so the callback is counted
    // once.
    MStage::hideQuestion();
    EXPECT_EQ(hides, 1);
    // Both answers are disabled at once, although the dialog may still be on screen, so that a
    // late click can't answer a question that is going away.
    EXPECT_FALSE(static_cast<ButtonProbe*>(e.okBtn)->enabled);
    EXPECT_FALSE(static_cast<ButtonProbe*>(e.noBtn)->enabled);
    MStage::showItSceneNow("hangar");
    settle();
    EXPECT_EQ(MStage::modalDialog, nullptr);
    // The hiding flag is cleared along with the dialog, or the next question would count as
    // already hiding.
    EXPECT_FALSE(MStage::modalHidding);
}

TEST_F(Stage, PauseEndsWithTheNextRealPress) {
    MStage::pause();
    ASSERT_NE(MStage::modalDialog, nullptr);
    EXPECT_EQ(MStage::modalDialog->name, "pauseLabel");
    EXPECT_TRUE(MStage::paused);
    // The other way round is allowed: a question takes the place of the pause label.
    MStage::showQuestion("t", "m", "OK");
    MDisplayObjectContainer* question = MStage::modalDialog;
    MStage::pause();
    EXPECT_EQ(MStage::modalDialog, question) << "a shown question is not replaced by the pause";
    // With the question gone nothing blocks the pause, so the next call shows the label again for
    // the click to end.
    MStage::modalDialogRemove();
    MStage::pause();
    // A click is a press and a release. The press is used up by the pause, and the release must
    // not reach the scene on its own either.
    h_->click(300, 300);
    h_->step(1);
    EXPECT_EQ(MStage::modalDialog, nullptr);
    EXPECT_FALSE(MStage::paused);
    EXPECT_TRUE(journal.empty()) << "the press that ends the pause reaches no scene";
}

TEST_F(Stage, TheWaitPanelStaysUntilRemoved) {
    MStage::showWaitScreen();
    ASSERT_NE(MStage::modalDialog, nullptr);
    EXPECT_EQ(MStage::modalDialog->name, "waitPanel");
    // Thirty steps without input: the panel has no time limit of its own.
    h_->step(30);
    EXPECT_NE(MStage::modalDialog, nullptr);
}

TEST_F(Stage, AddressesOpenThroughThePlatform) {
    MStage::openURL("https://example.org/vellorum");
    // The harness platform keeps a list of the addresses it was asked to open, so the test can
    // check both that there was one call and that the text arrived unchanged.
    ASSERT_EQ(h_->platform().openedURLs().size(), 1u);
    EXPECT_EQ(h_->platform().openedURLs()[0], "https://example.org/vellorum");
}

} // namespace stagetest
