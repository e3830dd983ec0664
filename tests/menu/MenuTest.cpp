// The shipped menus played through the in-process harness: the start-up transition,
// menu -> settings -> back, the exit question, and presses that must not click.
//
// Sections: the menus · the backdrop · the logo aligner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include <string>
#include <utility>
#include <vector>

#include "Galaxy.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngine.h"
#include "engine/MFillSprite.h"
#include "engine/MScene.h"
#include "engine/MSprite.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/AchievementButton.h"
#include "engine/ads/GoogleAnality.h"
#include "engine/system/Call.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "gameObjects/Background.h"
#include "gameObjects/LogoAligner.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/MainMenu.h"
#include "gameObjects/scenes/SettingsScene.h"
#include "harness/Harness.h"
#include "platform/Services.h"
#include "platform/gpu/RecordingContext.h"

namespace menutest {

using engine::MStage;

// Joins the parts of a call string: the class, the function, then any arguments, as in
// "engine.MStage", "showItSceneNow", "settings".
const std::string SEP(engine::system::CALL_SEPARATOR);

// The value stays empty for an event reported without a number, which is not the same as a
// reported 0.
struct Event {
    std::string category, action, label;
    std::optional<double> value;
};

// An analytics service that keeps what it is told.
class RecordingAnalytics : public platform::Analytics {
  public:
    // Every method reports success, so the game sees a working service and nothing is sent
    // anywhere.
    bool supported() const override { return true; }
    platform::ServiceStatus createTracker(const std::string&) override {
        return platform::ServiceStatus::Done;
    }
    platform::ServiceStatus screenView(const std::string& screen) override {
        views.push_back(screen);
        return platform::ServiceStatus::Done;
    }
    platform::ServiceStatus event(const std::string& c, const std::string& a, const std::string& l,
                                  std::optional<double> v) override {
        events.push_back({c, a, l, v});
        return platform::ServiceStatus::Done;
    }
    // Only the action is compared. Events of different categories or labels with the same action
    // are counted together.
    int count(const std::string& action) const {
        int n = 0;
        for (const Event& e : events)
            n += e.action == action;
        return n;
    }
    // Belongs to the fixture and not to a harness, so the events of several boots within one test
    // pile up unless the test clears them.
    std::vector<Event> events;
    std::vector<std::string> views;
};

class Menu : public ::testing::Test {
  protected:
    // Installed before any harness is made, so that events reported during the start-up are
    // recorded too.
    void SetUp() override { platform::Services::install(&analytics); }
    // A bare nullptr carries no service type; the cast says that it is the analytics service being
    // taken out.
    void TearDown() override { platform::Services::install(static_cast<platform::Analytics*>(nullptr)); }

    // The analytics allowed for the run, as --analytics on gives.
    static harness::Options options() {
        harness::Options o = harness::Harness::testOptions();
        o.analytics = true;
        return o;
    }
    // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
    // After a failed boot the test goes on with this harness.
    harness::Harness& boot() {
        h = std::make_unique<harness::Harness>(options());
        EXPECT_TRUE(h->boot()) << "the game never settled into its first scene";
        return *h;
    }
    engine::MScene* scene() const { return h->scene(); }
    // Empty while no scene is shown, so it can be compared at any frame of the start-up.
    std::string sceneName() const { return scene() ? scene()->nameInLib : std::string(); }
    // Searches the whole tree under the scene, so nested buttons are found by their name alone.
    // Null when there is no scene or no such child.
    engine::MDisplayObject* child(const std::string& name) const {
        return scene() ? scene()->getChildrenByNameRecursive(name) : nullptr;
    }
    // Clicks the centre of a button of the current scene.
    void clickButton(const std::string& name) {
        engine::MDisplayObject* b = child(name);
        ASSERT_NE(b, nullptr) << name;
        h->click(b->x_Global, b->y_Global);
    }
    // A scene can already be current while the transition still covers it, and an open dialog
    // stands over it. Only when both are gone does a scene count as shown.
    bool settled() const { return !MStage::currentFader && !MStage::modalDialog; }
    // Gives false when the frames run out. An open dialog also keeps it from succeeding, so tests
    // that expect a dialog wait with a condition of their own.
    bool stepUntilShown(const std::string& name, int frames = 240) {
        return h->stepUntil([&] { return sceneName() == name && settled(); }, frames);
    }

    // Declared before the harness and therefore destroyed after it, so the recorder outlives the
    // game that reports to it.
    RecordingAnalytics analytics;
    std::unique_ptr<harness::Harness> h;
};

// ---------------------------------------------------------------- the menus

// The scene the game goes on in: the hangar, or the level itself in a build without one.
std::string gameScene() {
    return engine::Lib::hasScene("hangar") ? "hangar" : "gameplay";
}

TEST_F(Menu, StartUpSwapsOnceUnderAnOpaqueCoverIntoAPreparedMenu) {
    // Built without boot(), which runs on until the first scene has settled; the swap under the
    // cover would then be over before it could be watched.
    h = std::make_unique<harness::Harness>(options());
    int swaps = 0;
    // The -1 stays if the menu is never seen, so the check for full cover cannot pass by default.
    double coverAtSwap = -1;
    engine::MScene* last = nullptr;
    for (int f = 0; f < 200; ++f) {
        h->step();
        // A swap is noticed by the scene object changing, not its name, so a second menu object
        // would be counted as a second swap.
        if (scene() && scene() != last) {
            if (sceneName() == "mainMenu") {
                ++swaps;
                ASSERT_NE(MStage::currentFader, nullptr) << "the menu appeared without a transition";
                coverAtSwap = MStage::currentFader->alpha;
            }
            last = scene();
        }
    }
    EXPECT_EQ(swaps, 1);
    EXPECT_DOUBLE_EQ(coverAtSwap, 1.0) << "the swap must happen while the cover is opaque";
    EXPECT_EQ(MStage::currentFader, nullptr) << "the transition must end itself";

    auto* menu = dynamic_cast<gameObjects::scenes::MainMenu*>(scene());
    ASSERT_NE(menu, nullptr);
    // The preparation must be finished by the time the cover has gone: the menu no longer asks for
    // it and the galaxy exists.
    EXPECT_FALSE(menu->needIit);
    EXPECT_TRUE(Galaxy::inited());
    ASSERT_NE(menu->fader, nullptr);
    EXPECT_TRUE(menu->fader->visible);
    ASSERT_NE(menu->exitBtn, nullptr);
    EXPECT_EQ(menu->exitBtn->onClick, "engine.MStage" + SEP + "exitQuestion");
    EXPECT_EQ(analytics.count("GameLaunched"), 1);
}

TEST_F(Menu, SettingsAndBackReturnToTheSameMenuWithoutPreparingItAgain) {
    boot();
    // The object itself is kept, since a menu built anew would have the same name and could only
    // be told apart by its address.
    engine::MScene* menu = scene();
    ASSERT_EQ(sceneName(), "mainMenu");

    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    auto* settings = dynamic_cast<gameObjects::scenes::SettingsScene*>(scene());
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->bg, nullptr);
    // The settings screen asks for its own sky by a fixed seed, and this shows that the textures
    // now belong to it.
    EXPECT_EQ(gameObjects::Background::currentTextures, gameObjects::scenes::SettingsScene::SKY_SEED);
    for (engine::MButton* b : {settings->resetBtn, settings->contBtn, settings->homeBtn})
        ASSERT_NE(b, nullptr);
    EXPECT_NE(settings->musicButton, nullptr);
    EXPECT_NE(settings->fxButton, nullptr);

    // 27 is the key code of Esc.
    h->key(27);
    ASSERT_TRUE(stepUntilShown("mainMenu"));
    EXPECT_EQ(scene(), menu) << "the menu waited on the stack and comes back itself";
    EXPECT_EQ(analytics.count("GameLaunched"), 1) << "the menu was not built again";
    // The menu has been taken off the stack to become the current scene; an entry left here would
    // bring it back a second time.
    EXPECT_TRUE(MStage::showStack.empty());

    // The settings screen's main-menu button leaves it the same way.
    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    clickButton("homeBtn");
    ASSERT_TRUE(stepUntilShown("mainMenu"));
    EXPECT_EQ(scene(), menu);
}

// The one test of the exit question in the real game (the stage's own rules for it are tested
// with stand-ins in tests/stage).
TEST_F(Menu, EscOnTheMenuAsksToQuitAndEscAgainAnswersNo) {
    boot();
    h->key(27);
    h->step(3);
    ASSERT_NE(MStage::modalDialog, nullptr) << "Esc on the bottom scene shows the exit question";
    auto* title = dynamic_cast<engine::MTextField*>(MStage::modalDialog->getChildrenByNameRecursive("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getText(), engine::system::MLocale::g("SUREEXIT_TITLE"));
    // It is drawn, and nothing of it is what a GPU would refuse.
    auto* rec = dynamic_cast<platform::RecordingContext*>(h->context());
    ASSERT_NE(rec, nullptr);
    // Emptied first, so that the draws and problems read below come from the one frame stepped
    // next, with the question on the screen.
    rec->clearLog();
    h->step(1);
    EXPECT_GT(rec->draws().size(), 0u);
    for (const auto& p : rec->allProblems())
        ADD_FAILURE() << p;

    h->key(27);
    h->step(1);
    EXPECT_TRUE(MStage::modalHidding) << "the second Esc clicks NO";
    ASSERT_TRUE(h->stepUntil([] { return MStage::modalDialog == nullptr; }, 60)) << "the question fades out";
    // Answering NO must only close the dialog: no quit is requested, the menu stays and no exit
    // event is recorded.
    EXPECT_FALSE(h->quitRequested());
    EXPECT_EQ(sceneName(), "mainMenu");
    EXPECT_EQ(analytics.count("Exit"), 0);
}

TEST_F(Menu, QuitButtonAndYesLeaveTheGameReportingTheLevel) {
    struct Case {
        const char* what;
        bool played; // the kept game at planet (3, 1) continued, then back to the menu
        const char* label;
    };
    // The label carries the level the game stands at. Without a kept game that is 0,0; with 3 and
    // 1 written and the game continued, it is 3,1.
    const Case cases[] = {{"no game", false, "at level 0,0"}, {"after the hangar", true, "at level 3,1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder outlives each harness, so without this the second case would also count the
        // first one's exit.
        analytics.events.clear();
        boot();
        if (c.played) {
            // Written before the play button is clicked, because continuing is what takes the kept
            // level over into the game.
            engine::system::Settings::write("currentLevelX", 3);
            engine::system::Settings::write("currentLevelY", 1);
            clickButton("playBtn");
            ASSERT_TRUE(stepUntilShown(gameScene()));
            MStage::closeCurrentScene();
            ASSERT_TRUE(stepUntilShown("mainMenu"));
        }
        clickButton("exitBtn");
        h->step(3);
        ASSERT_NE(MStage::modalDialog, nullptr);
        engine::MDisplayObject* ok = MStage::modalDialog->getChildrenByNameRecursive("okBtn");
        ASSERT_NE(ok, nullptr);
        h->click(ok->x_Global, ok->y_Global);
        // The harness only notes that the game asked to quit, so the test can go on and read the
        // events reported on the way out.
        ASSERT_TRUE(h->stepUntil([&] { return h->quitRequested(); }, 60));
        ASSERT_EQ(analytics.count("Exit"), 1);
        for (const Event& e : analytics.events)
            if (e.action == "Exit") {
                EXPECT_EQ(e.category, "System");
                EXPECT_EQ(e.label, c.label);
            }
        h.reset();
    }
}

TEST_F(Menu, AReleaseClicksOnlyWithinTheToleranceOfThePress) {
    struct Case {
        double dx, dy;
        bool clicks;
    };
    // The limit lies between 35 and 36 units from the press, in both directions along x: a release
    // 35 away still clicks, one 36 away does not.
    const Case cases[] = {{35, 0, true}, {36, 0, false}, {0, 20, true}, {-35, 0, true}, {-36, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "moved " << c.dx << "," << c.dy);
        boot();
        engine::MDisplayObject* b = child("settingsBtn");
        ASSERT_NE(b, nullptr);
        const double x = b->x_Global, y = b->y_Global;
        h->down(x, y);
        // Press, move and release each get a frame of their own, so the game handles them one
        // after another as it would a real drag.
        h->step(1);
        h->move(x + c.dx, y + c.dy);
        h->step(1);
        h->up(x + c.dx, y + c.dy);
        h->step(1);
        // A click on this button starts a transition in the frame of the release, so the fader
        // tells at once whether it counted.
        EXPECT_EQ(MStage::currentFader != nullptr, c.clicks);
        // Long enough for a started transition to end in the settings, and for a click that should
        // not have happened to show itself.
        h->step(120);
        EXPECT_EQ(sceneName(), c.clicks ? "settings" : "mainMenu");
        h.reset();
    }
}

TEST_F(Menu, AOneFingerTapClicksTheButton) {
    boot();
    engine::MDisplayObject* b = child("settingsBtn");
    ASSERT_NE(b, nullptr);
    h->touchBegin(1, b->x_Global, b->y_Global);
    h->step(1);
    h->touchEnd(1, b->x_Global, b->y_Global);
    ASSERT_TRUE(stepUntilShown("settings"));
    EXPECT_EQ(MStage::showStack.size(), 1u) << "only the menu waits under the settings screen";
    // Sixty more frames give a second click from the same tap time to show. It would change the
    // scene or put another one on the stack.
    h->step(60);
    EXPECT_EQ(sceneName(), "settings");
    EXPECT_EQ(MStage::showStack.size(), 1u);
}

TEST_F(Menu, VolumeButtonsStepThroughTheirFramesFromFullToOffAndUp) {
    for (const char* name : {"musicButton", "fxButton"}) {
        SCOPED_TRACE(name);
        boot();
        auto* b = dynamic_cast<engine::MButton*>(child(name));
        ASSERT_NE(b, nullptr);
        const int frames = b->totalFrames();
        ASSERT_GE(frames, 3) << "a volume picture needs off, steps and full";
        // The last frame is full volume and frame 0 is off.
        EXPECT_EQ(b->frame, frames - 1) << "a fresh game plays at full volume";
        // The first click wraps from full to 0, the next ones go up to 1 and 2. With exactly three
        // frames, 2 is full again, which is why at least three are required above.
        const std::vector<int> expected = {0, 1, 2};
        for (int want : expected) {
            h->click(b->x_Global, b->y_Global);
            h->step(2);
            EXPECT_EQ(b->frame, want);
        }
        EXPECT_EQ(sceneName(), "mainMenu");
        h.reset();
    }
}

// Kept outside the fixture because the painter is a plain function pointer and cannot carry any
// state of a test.
int spacePaintings = 0;
// Stands in for the real painter: it counts the calls and paints nothing.
void countSpacePainting(const gameObjects::Background::SpaceTextures&) {
    ++spacePaintings;
}

TEST_F(Menu, ANewRenderContextRepaintsTheSkyOnceWhateverSceneIsShown) {
    boot();
    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    // The painter is shared by all tests of the program, so the real one is kept here and put back
    // before the checks, where a failure can no longer leave the counter installed.
    void (*painter)(const gameObjects::Background::SpaceTextures&) = gameObjects::Background::painter;
    gameObjects::Background::painter = &countSpacePainting;
    // Counting starts after the settings have settled, so the painting done for opening them is
    // left out.
    spacePaintings = 0;
    h->loseContext();
    h->step(30);
    gameObjects::Background::painter = painter;
    EXPECT_EQ(spacePaintings, 1);
    EXPECT_EQ(gameObjects::Background::currentTextures, gameObjects::scenes::SettingsScene::SKY_SEED)
        << "repainted for the sky last asked for";
    EXPECT_EQ(sceneName(), "settings");
}

TEST_F(Menu, APressMadeBeforeASwapCannotClickAfterIt) {
    boot();
    // Pressed on the menu, then the screen changes under the finger to one whose main-menu
    // button lies at that place.
    const double x = 530, y = 340;
    h->down(x, y);
    h->step(1);
    h->call("engine.MStage" + SEP + "showItSceneNow" + SEP + "settings");
    ASSERT_TRUE(stepUntilShown("settings"));
    engine::MDisplayObject* home = child("homeBtn");
    ASSERT_NE(home, nullptr);
    ASSERT_LT(std::abs(home->y_Global - y), engine::MButton::CLICK_TOLERANCE)
        << "the layout no longer overlaps";
    ASSERT_LT(std::abs(home->x_Global - x), engine::MButton::CLICK_TOLERANCE)
        << "the layout no longer overlaps";
    // The swap has to drop the press in two ways: the flag no longer says the finger went down in
    // this scene, and the press position is moved so far off the screen that no release can be
    // within the tolerance.
    EXPECT_FALSE(MStage::downedInThisScene);
    EXPECT_EQ(MStage::mouseDownX, -10000) << "the old press still counts";
    h->up(x, y);
    h->step(30);
    EXPECT_EQ(sceneName(), "settings");
    EXPECT_EQ(MStage::currentFader, nullptr) << "the release closed the new screen";
    // The one entry is the menu waiting underneath, so the settings were neither closed nor opened
    // again.
    EXPECT_EQ(MStage::showStack.size(), 1u);
}

TEST_F(Menu, NothingClicksWhileATransitionRuns) {
    struct Case {
        const char* what;
        // Both kinds of input share this signature. The hot key has no use for the position, but
        // the loop can then treat the cases alike.
        void (*input)(harness::Harness&, double x, double y);
    };
    const Case cases[] = {
        {"a click on the main-menu button", [](harness::Harness& hh, double x, double y) { hh.click(x, y); }},
        {"the back hot key", [](harness::Harness& hh, double, double) { hh.key(27); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot();
        clickButton("settingsBtn");
        // Stops in the first frame in which the settings are already current and the fader still
        // runs. That is when the button exists and must not react yet.
        ASSERT_TRUE(h->stepUntil([&] { return sceneName() == "settings" && MStage::currentFader; }, 120))
            << "the settings screen is shown under a running transition";
        engine::MDisplayObject* home = child("homeBtn");
        ASSERT_NE(home, nullptr);
        c.input(*h, home->x_Global, home->y_Global);
        h->step(1);
        // Guards the test itself: had the transition ended in this frame, the input would have
        // been an ordinary one and the case would check nothing.
        ASSERT_NE(MStage::currentFader, nullptr) << "the input came after the transition";
        ASSERT_TRUE(stepUntilShown("settings"));
        // An input held back until the end of the transition would take effect within these
        // frames.
        h->step(30);
        EXPECT_EQ(sceneName(), "settings");
        EXPECT_EQ(MStage::currentFader, nullptr);
        h.reset();
    }
}

// ---------------------------------------------------------------- where every button leads

// A game that can be continued: a level reached and the ship's record kept.
void keepAGame() {
    // Writes into the settings of the running game, so it is called after the boot. A level other
    // than the first is what makes the game one that can be continued.
    engine::system::Settings::write("currentLevelX", 3);
    engine::system::Settings::write("currentLevelY", 0);
}

// No dialog gives an empty string and a dialog without a title field gives "(no title)", so a
// failed comparison says which of the two happened.
std::string dialogTitle() {
    if (!MStage::modalDialog) return "";
    auto* t = dynamic_cast<engine::MTextField*>(MStage::modalDialog->getChildrenByNameRecursive("title"));
    return t ? t->getText() : "(no title)";
}

TEST_F(Menu, EveryMenuButtonReachesItsSceneOrDialog) {
    // A marker instead of a name: the table is built before the first boot, while gameScene() has
    // to ask the library, so the real name is looked up only at the check.
    const std::string GAME = "(game)";
    struct Case {
        const char* button;
        bool gameKept;
        std::string scene;  // shown after the click (GAME: the game's scene), or "" for a dialog
        std::string dialog; // the dialog's title key
    };
    // Only the new game depends on what is kept: with nothing to lose it starts at once, with a
    // kept game it asks first. Play leads to the game either way.
    const Case cases[] = {
        {"playBtn", false, GAME, ""},
        {"playBtn", true, GAME, ""},
        {"newBtn", false, GAME, ""},
        {"newBtn", true, "", "SUREENEW_TITLE"},
        {"settingsBtn", false, "settings", ""},
        {"trophyBtn", false, "trophyRoom", ""},
        {"recordsBtn", false, "recordsRoom", ""},
        {"exitBtn", false, "", "SUREEXIT_TITLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.gameKept ? " with a game kept" : ""));
        boot();
        if (c.gameKept) keepAGame();
        h->step(1);
        clickButton(c.button);
        if (c.scene.empty()) {
            ASSERT_TRUE(h->stepUntil([] { return MStage::modalDialog != nullptr; }, 30));
            EXPECT_EQ(dialogTitle(), engine::system::MLocale::g(c.dialog));
            // The dialog lies over the menu and does not replace it as the current scene.
            EXPECT_EQ(sceneName(), "mainMenu");
        } else {
            EXPECT_TRUE(stepUntilShown(c.scene == GAME ? gameScene() : c.scene)) << "on " << sceneName();
            ASSERT_EQ(MStage::showStack.size(), 1u) << "the menu waits at the bottom";
            EXPECT_EQ(MStage::showStack[0]->nameInLib, "mainMenu");
        }
        h.reset();
    }
}

// The notice of the last run's crash: shown at once on the menu, or when the menu next shows
// (a report told while another scene is up), and only once; closed by its OK.
TEST_F(Menu, ACrashNoticeShowsOnceOnTheMenuNamingTheReport) {
    using gameObjects::scenes::MainMenu;
    // Always gives three entries, with "(none)" for a missing line, so a single line can be read
    // by its index even when no dialog is open.
    auto noticeLines = [] {
        std::vector<std::string> lines;
        for (const char* name : {"txt1", "txt2", "txt3"}) {
            auto* t =
                MStage::modalDialog
                    ? dynamic_cast<engine::MTextField*>(MStage::modalDialog->getChildrenByNameRecursive(name))
                    : nullptr;
            lines.push_back(t ? t->getText() : "(none)");
        }
        return lines;
    };
    auto clickOk = [&] {
        engine::MDisplayObject* ok =
            MStage::modalDialog ? MStage::modalDialog->getChildrenByNameRecursive("okBtn") : nullptr;
        ASSERT_NE(ok, nullptr);
        h->click(ok->x_Global, ok->y_Global);
    };
    boot();
    MainMenu::tellCrashReport("/games/data/crash/crash-17-4.txt");
    h->step(3);
    // The report's path is split at its last slash: the second line names the file,
    // crash-17-4.txt, and the third its folder, /games/data/crash.
    EXPECT_EQ(dialogTitle(), engine::system::MLocale::g("CRASH_TITLE"));
    EXPECT_EQ(noticeLines(),
              (std::vector<std::string>{engine::system::MLocale::g("CRASH_TEXT"),
                                        engine::system::MLocale::g("CRASH_REPORT") + " crash-17-4.txt",
                                        "/games/data/crash"}));
    clickOk();
    ASSERT_TRUE(h->stepUntil([] { return MStage::modalDialog == nullptr; }, 60)) << "OK closes the notice";
    h->step(10);

    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    MainMenu::tellCrashReport("/games/data/crash/crash-18-5.txt");
    h->step(3);
    EXPECT_EQ(MStage::modalDialog, nullptr) << "the notice waits for the menu";
    h->key(27);
    // stepUntilShown cannot be used here: it waits for a scene without a dialog, and the notice
    // opens as soon as the menu is back.
    ASSERT_TRUE(h->stepUntil(
        [&] { return sceneName() == "mainMenu" && MStage::modalDialog && !MStage::currentFader; }, 240));
    EXPECT_EQ(noticeLines()[1], engine::system::MLocale::g("CRASH_REPORT") + " crash-18-5.txt");
    clickOk();
    ASSERT_TRUE(h->stepUntil([] { return MStage::modalDialog == nullptr; }, 60));
    h->step(10);
    // Leaves the menu and returns once more without a new report, which is the moment a notice
    // that was not used up would appear again.
    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    h->key(27);
    ASSERT_TRUE(stepUntilShown("mainMenu"));
    h->step(3);
    EXPECT_EQ(MStage::modalDialog, nullptr) << "a notice is shown once";
}

TEST(CrashNotice, TheReportsFolderUnderHomeIsWrittenWithATilde) {
    // The text is copied, since the pointer from getenv may no longer hold the old value after
    // setenv. Whether the variable existed at all is kept in the pointer and decides how it is
    // restored.
    const char* old = std::getenv("HOME");
    const std::string saved = old ? old : "";
    // The home directory counts only as a whole folder: a slash at its end makes no difference, a
    // path that merely begins with the same letters stays as it is, and an empty HOME shortens
    // nothing.
    struct Case {
        const char* home;
        const char* report;
        const char* folder;
    } const cases[] = {
        {"/home/ann", "/home/ann/.local/share/vellorum/crash/crash-1-2.txt", "~/.local/share/vellorum/crash"},
        {"/home/ann/", "/home/ann/crash/crash-1-2.txt", "~/crash"},
        {"/home/ann", "/home/anna/crash/crash-1-2.txt", "/home/anna/crash"},
        {"", "/tmp/d/crash/crash-1-2.txt", "/tmp/d/crash"},
    };
    for (const Case& c : cases) {
        setenv("HOME", c.home, 1);
        const std::string text = gameObjects::scenes::MainMenu::crashNoticeText(c.report);
        // The folder is the text after the last line break.
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.folder) << c.home << " " << c.report;
    }
    // An unset variable is removed again and not left behind empty, so later tests find the
    // environment as it was.
    if (old)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(Menu, ThePlayButtonSaysContinueOnlyWhenThereIsAGameToContinue) {
    boot();
    // This pointer stays good through the visit to the settings below, because the menu waits on
    // the stack and is not built again.
    auto* play = dynamic_cast<engine::MButton*>(child("playBtn"));
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->label, nullptr);
    EXPECT_EQ(play->label->getTranslatableID(), "PLAY");
    keepAGame();
    // The kept game is written while the menu is already shown; the label is checked after the
    // menu has been left and shown again.
    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    clickButton("homeBtn");
    ASSERT_TRUE(stepUntilShown("mainMenu"));
    EXPECT_EQ(play->label->getTranslatableID(), "CONTINUE");
}

TEST_F(Menu, NewGameAndResetAskFirstThenStartAfreshKeepingVolumesAndLanguage) {
    struct Case {
        const char* what;
        bool fromSettings;
    };
    for (const Case& c : {Case{"the menu's new game", false}, Case{"the settings' reset", true}}) {
        SCOPED_TRACE(c.what);
        boot();
        keepAGame();
        clickButton("musicButton"); // full volume -> off
        h->step(2);
        // Read after the click, so it is the changed value. A new game that went back to the
        // defaults would lose it.
        const engine::system::Settings::Value musicOn = engine::system::Settings::read("MUSENABLED");
        clickButton("settingsBtn");
        ASSERT_TRUE(stepUntilShown("settings"));
        clickButton("langBtn");
        h->step(2);
        const std::string language = engine::system::MLocale::chosen;
        // The language must differ from the default, or its surviving the new game could not be
        // told from a reset.
        ASSERT_NE(language, "default");
        // The language is chosen in the settings in both cases; only the new-game case then
        // returns to the menu, where its button is.
        if (!c.fromSettings) {
            clickButton("homeBtn");
            ASSERT_TRUE(stepUntilShown("mainMenu"));
        }
        clickButton(c.fromSettings ? "resetBtn" : "newBtn");
        ASSERT_TRUE(h->stepUntil([] { return MStage::modalDialog != nullptr; }, 30)) << "it asks first";
        EXPECT_EQ(dialogTitle(), engine::system::MLocale::g("SUREENEW_TITLE"));
        EXPECT_EQ(engine::system::Settings::read("currentLevelX"), 3) << "nothing is lost before the answer";
        engine::MDisplayObject* ok = MStage::modalDialog->getChildrenByNameRecursive("okBtn");
        ASSERT_NE(ok, nullptr);
        h->click(ok->x_Global, ok->y_Global);
        ASSERT_TRUE(stepUntilShown(gameScene()));
        // Both an absent entry and a stored 0 stand for the first planet.
        EXPECT_TRUE(engine::system::Settings::read("currentLevelX").is_null() ||
                    engine::system::Settings::read("currentLevelX") == 0)
            << "a new game starts at the first planet";
        EXPECT_EQ(engine::system::Settings::read("MUSENABLED"), musicOn);
        EXPECT_EQ(engine::system::Settings::read("langOver"), language);
        EXPECT_EQ(engine::system::MLocale::chosen, language);
        // This holds for the reset too: the settings screen it was asked from must not stay under
        // the new game.
        ASSERT_EQ(MStage::showStack.size(), 1u) << "only the menu waits under the new game";
        EXPECT_EQ(MStage::showStack[0]->nameInLib, "mainMenu");
        h.reset();
    }
}

TEST_F(Menu, SettingsContinueGoesOnWithTheGameOverTheMenu) {
    boot();
    keepAGame();
    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    clickButton("contBtn");
    ASSERT_TRUE(stepUntilShown(gameScene()));
    // The game takes the place of the settings on top of the menu, so leaving it leads to the menu
    // and not back to the options.
    ASSERT_EQ(MStage::showStack.size(), 1u) << "the settings do not wait under the game";
    EXPECT_EQ(MStage::showStack[0]->nameInLib, "mainMenu");
}

TEST_F(Menu, EscClosesTheSettingsAndAsksToQuitOnlyOnTheMenu) {
    boot();
    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    h->key(27);
    ASSERT_TRUE(stepUntilShown("mainMenu"));
    // The first Esc must be used up by closing the settings; reaching the menu with the same press
    // would already open the question.
    EXPECT_EQ(MStage::modalDialog, nullptr);
    h->key(27);
    h->step(3);
    EXPECT_EQ(dialogTitle(), engine::system::MLocale::g("SUREEXIT_TITLE"));
}

// ---------------------------------------------------------------- the settings' options

TEST_F(Menu, TheOptionsTakeEffectAtOnceAndAreThereOnTheNextRun) {
    using gameObjects::scenes::SettingsScene;
    // Taken from the harness directly and not from options(), which allows the analytics; here
    // they have to start switched off.
    harness::Options o = harness::Harness::testOptions();
    // mkdtemp replaces the six X in place, so the pattern has to be a string that can be written
    // to.
    std::string pattern = (std::filesystem::temp_directory_path() / "vellorum-options-XXXXXX").string();
    o.dataDir = mkdtemp(pattern.data());
    h = std::make_unique<harness::Harness>(o);
    ASSERT_TRUE(h->boot());
    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    auto* settings = dynamic_cast<SettingsScene*>(scene());
    ASSERT_NE(settings, nullptr);
    // Looks up the part of a button that shows its current choice. It takes the button as an
    // argument, so it also serves the settings screen of the second run.
    auto value = [&](engine::MButton* b) { return b ? b->getChildrenByName("value") : nullptr; };
    auto* lang = dynamic_cast<engine::MTextField*>(value(settings->langBtn));
    auto* full = dynamic_cast<engine::MSprite*>(value(settings->fullscreenBtn));
    auto* stats = dynamic_cast<engine::MSprite*>(value(settings->analyticsBtn));
    ASSERT_TRUE(lang && full && stats);
    EXPECT_EQ(lang->getText(), "ENGLISH");
    EXPECT_EQ(full->frame, 0);
    EXPECT_EQ(stats->frame, 0) << "the analytics are off until the player allows them";
    auto* title = dynamic_cast<engine::MTextField*>(child("title"));
    ASSERT_NE(title, nullptr);
    const std::string englishTitle = title->getText();

    clickButton("langBtn");
    clickButton("fullscreenBtn");
    clickButton("analyticsBtn");
    h->step(3);
    // The first click moves on from the default language to Russian.
    EXPECT_EQ(lang->getText(), SettingsScene::languageName("ru"));
    EXPECT_NE(title->getText(), englishTitle) << "the shown texts are translated at once";
    EXPECT_EQ(title->getText(), engine::system::MLocale::g("SETTINGS"));
    EXPECT_EQ(full->frame, 1);
    EXPECT_EQ(stats->frame, 1);
    EXPECT_TRUE(engine::ads::GoogleAnality::inited);
    // The waiting menu is not the current scene, so its button is reached through the bottom of
    // the stack and not through child().
    auto* menuPlay =
        dynamic_cast<engine::MButton*>(MStage::showStack[0]->getChildrenByNameRecursive("playBtn"));
    ASSERT_TRUE(menuPlay && menuPlay->label);
    EXPECT_EQ(menuPlay->label->getText(), engine::system::MLocale::g("PLAY"))
        << "the menu waiting under it too";

    clickButton("homeBtn"); // leaving flushes the stores
    ASSERT_TRUE(stepUntilShown("mainMenu"));
    // The first game is ended completely before the second starts on the same directory, so what
    // the second finds can only come from the stores.
    h.reset();
    h = std::make_unique<harness::Harness>(o);
    ASSERT_TRUE(h->boot());
    EXPECT_EQ(engine::system::MLocale::chosen, "ru");
    EXPECT_TRUE(SettingsScene::fullscreenWanted());
    EXPECT_TRUE(engine::ads::GoogleAnality::inited);
    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    // The old pointer belonged to the first run's scene, which is gone with its harness.
    settings = dynamic_cast<SettingsScene*>(scene());
    EXPECT_EQ(dynamic_cast<engine::MSprite*>(value(settings->fullscreenBtn))->frame, 1);
    clickButton("langBtn"); // and round to the first language again
    h->step(2);
    EXPECT_EQ(engine::system::MLocale::chosen, "default");
    h.reset();
    std::filesystem::remove_all(o.dataDir);
}

// ---------------------------------------------------------------- the win screen

TEST_F(Menu, TheWinScreenGivesWinnerOnceAndLeadsToAFreshHangarKeepingTheOptions) {
    using engine::achievements::AchievementButton;
    using engine::system::Settings;
    namespace fs = std::filesystem;
    harness::Options o = harness::Harness::testOptions();
    std::string pattern = (fs::temp_directory_path() / "vellorum-win-XXXXXX").string();
    o.dataDir = mkdtemp(pattern.data());
    // The last planet won, music at a third, Russian chosen.
    std::ofstream(fs::path(o.dataDir) / (std::string("vellorum") + Settings::GAME_ID + ".json"))
        << nlohmann::json{{"SHIP", "5,1,4,4#25,1,4,3#0,1,4,2"},
                          {"playerStore", ""},
                          {"currentLevelX", 127},
                          {"7f|0c", true},
                          {"MUSVOL", 0.33},
                          {"langOver", "ru"}}
               .dump();
    // The stream above is a temporary, closed at the end of its statement, so the store is
    // complete on disk before the harness is made.
    h = std::make_unique<harness::Harness>(o);
    ASSERT_TRUE(h->boot());
    // Fatal, because the rest of the test runs through the hangar and would only fail later with
    // less to go on.
    ASSERT_TRUE(engine::Lib::hasScene("hangar")) << "the game's library has no hangar";
    clickButton("playBtn");
    ASSERT_TRUE(h->stepUntil([&] { return sceneName() == "mapScene" && settled(); }, 600))
        << "a won level continues on the map";
    MStage::closeCurrentScene();
    ASSERT_TRUE(stepUntilShown("hangar", 600));
    // Home from a level: the hangar opens the win screen after the last planet.
    gameObjects::scenes::GameplayScene::hangar().playArrival();
    // Opening the settings over the hangar and closing them shows the hangar anew, and it is from
    // there that the win screen comes up.
    MStage::showItSceneNow("settings");
    ASSERT_TRUE(stepUntilShown("settings"));
    MStage::closeCurrentScene();
    ASSERT_TRUE(stepUntilShown("winroom", 600));
    AchievementButton* winner = AchievementButton::find(AchievementButton::WINNER);
    ASSERT_NE(winner, nullptr);
    EXPECT_TRUE(winner->gived);
    // Reaching the win screen is already enough to start afresh: the level number and the won
    // planets are cleared before anything is pressed, while volume and language are kept.
    EXPECT_EQ(gameObjects::scenes::GameplayScene::getCurrentLevelNum(), 0) << "a new galaxy";
    EXPECT_TRUE(Settings::read("7f|0c").is_null()) << "the won planets are forgotten";
    EXPECT_EQ(Settings::read("MUSVOL"), 0.33);
    EXPECT_EQ(Settings::read("langOver"), "ru");

    h->key(27); // the win screen's button leaves it
    ASSERT_TRUE(stepUntilShown("hangar", 600));
    // 300 frames without input, so that a hangar still believing the last planet was just won
    // would have time to open another scene.
    h->step(300);
    EXPECT_EQ(sceneName(), "hangar") << "no loop back to the win screen or the map";
    EXPECT_EQ(MStage::showStack.size(), 1u);
    EXPECT_EQ(engine::system::MLocale::chosen, "ru");

    // A second visit changes nothing: the award is given once.
    const int counter = winner->currentCounter;
    // Shown directly this time. The counter must stay where it was, since the achievement has
    // already been given.
    MStage::showItSceneNow("winroom");
    ASSERT_TRUE(stepUntilShown("winroom"));
    EXPECT_EQ(winner->currentCounter, counter);
    h.reset();
    fs::remove_all(o.dataDir);
}

// ---------------------------------------------------------------- the backdrop

class Backdrop : public ::testing::Test {
  protected:
    // Makes an object in the way the game does, names it and hangs it under the backdrop. The
    // backdrop's children are disposed of with it in TearDown, so tests must not free what they
    // get.
    template <class T> T* add(const std::string& name, double scale = 1) {
        T* o = engine::system::ClassTable::make<T>();
        o->name = name;
        o->scale = scale;
        bg->addChild(o);
        return o;
    }
    void SetUp() override { bg = engine::system::ClassTable::make<gameObjects::Background>(); }
    void TearDown() override { engine::MDisplayObject::disposeObjectAndChildrens(bg); }
    gameObjects::Background* bg = nullptr;
};

TEST_F(Backdrop, SeedDriftsTheLayersAndStacksPlanetsBySizeUnderTheShadow) {
    auto* l1 = add<engine::MFillSprite>("l1");
    auto* l2 = add<engine::MFillSprite>("l2");
    // Added before the planets on purpose: it can end up last only if seeding sorts the children
    // again.
    auto* shadow = add<engine::MSprite>("shadow");
    // The scales are out of order, so a stacking by size cannot come from the order of adding.
    std::vector<engine::MSprite*> planets = {add<engine::MSprite>("p", 1), add<engine::MSprite>("p", 0.5),
                                             add<engine::MSprite>("p", 2)};
    bg->l1 = l1;
    bg->l2 = l2;
    bg->shadow = shadow;
    // Called by hand after the children are added, because it is what collects the planets from
    // them.
    bg->constructor();
    ASSERT_EQ(bg->planets.size(), 3u);

    // The same seed and the scales in the same order give the layout to compare with, so the test
    // repeats none of its numbers.
    const gameObjects::Background::Layout expected = gameObjects::Background::seed(5934, {1, 0.5, 2});
    bg->seedBackdrop(5934);
    // Both layers drift against the seeded direction, the second twice as fast as the first: a
    // drift of 4000 gives speeds of -1 and -2.
    EXPECT_DOUBLE_EQ(l1->x_shift_speed, expected.drift.sx / -4000);
    EXPECT_DOUBLE_EQ(l1->y_shift_speed, expected.drift.sy / -4000);
    EXPECT_DOUBLE_EQ(l2->x_shift_speed, expected.drift.sx / -2000);
    EXPECT_DOUBLE_EQ(l2->y_shift_speed, expected.drift.sy / -2000);
    // Goes by the order in which the planets were added, which is also the order of the scales
    // given to seed(), not by their place among the sorted children.
    for (std::size_t i = 0; i < planets.size(); ++i) {
        EXPECT_DOUBLE_EQ(planets[i]->x, expected.planets[i].x);
        EXPECT_DOUBLE_EQ(planets[i]->xSpeed, expected.planets[i].vx);
        EXPECT_DOUBLE_EQ(planets[i]->scale, expected.planets[i].scale);
    }
    // Planets in ascending scale above the layers, the shadow last of all.
    const std::vector<engine::MDisplayObject*>& kids = bg->childrens;
    ASSERT_EQ(kids.size(), 6u);
    EXPECT_EQ(kids[0], l1);
    EXPECT_EQ(kids[1], l2);
    EXPECT_EQ(kids.back(), shadow);
    // Children 2, 3 and 4 are the planets, compared pair by pair: 0.5, 1, 2 before the layout's
    // own scaling.
    for (std::size_t i = 3; i < 5; ++i)
        EXPECT_LE(kids[i - 1]->scale, kids[i]->scale) << "child " << i;

    // Textures only: the layout stays as it is.
    const double x0 = planets[0]->x, speed = l1->x_shift_speed;
    // The second argument limits the call to the textures: the new seed is remembered for the sky
    // while positions and speeds stay.
    bg->seedBackdrop(697, true);
    EXPECT_EQ(gameObjects::Background::currentTextures, 697);
    EXPECT_DOUBLE_EQ(planets[0]->x, x0);
    EXPECT_DOUBLE_EQ(l1->x_shift_speed, speed);
}

TEST_F(Backdrop, PlanetsWrapAroundTheScreen) {
    struct Case {
        double x, y, wantX, wantY;
    };
    // A planet without a picture has no size: it wraps exactly at the screen edges.
    const Case cases[] = {
        {-1, 100, 750, 100}, {751, 100, 0, 100}, {100, -1, 100, 480},
        {100, 481, 100, 0},  {0, 480, 0, 480}, // on the edge stays
    };
    auto* p = add<engine::MSprite>("p");
    bg->constructor();
    for (const Case& c : cases) {
        p->x = c.x;
        p->y = c.y;
        // No seed was given, so the planet has no drift of its own and one update changes only
        // what lies outside the screen of 750 by 480.
        bg->update();
        EXPECT_DOUBLE_EQ(p->x, c.wantX) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(p->y, c.wantY) << c.x << "," << c.y;
    }
}

// ---------------------------------------------------------------- the logo aligner

TEST(LogoAligner, CentresA256By64LogoOnItselfInDevicePixels) {
    struct Case {
        double x, y, scaleX, scaleY, multiplier, shiftX, shiftY;
        double wantX, wantY;
    };
    // The wanted corner is the position times the multiplier, plus the shift, less half the scaled
    // logo. Third case: 100 * 2 + 40 - 128 * 2 = -16 and 50 * 2 + 10 - 32 * 2 = 46. In the second
    // case the halves are 64 and 64, which gives 311 and 176.
    const Case cases[] = {
        {375, 240, 1, 1, 1, 0, 0, 247, 208},
        {375, 240, 0.5, 2, 1, 0, 0, 311, 176},
        {100, 50, 1, 1, 2, 40, 10, -16, 46},
    };
    // The engine's scale and shifts are shared by the whole program, so they are kept and put back
    // at the end. The checks in the loop are not fatal, so a failing case still reaches the
    // restoring lines.
    const double k0 = engine::MEngine::sizeMultiplier, x0 = engine::MEngine::XSHIFT,
                 y0 = engine::MEngine::YSHIFT;
    auto* a = engine::system::ClassTable::make<gameObjects::LogoAligner>();
    for (const Case& c : cases) {
        a->x_Global = c.x;
        a->y_Global = c.y;
        a->scaleX = c.scaleX;
        a->scaleY = c.scaleY;
        engine::MEngine::sizeMultiplier = c.multiplier;
        engine::MEngine::XSHIFT = c.shiftX;
        engine::MEngine::YSHIFT = c.shiftY;
        const gameObjects::LogoAligner::Placement p = a->logoPlacement();
        EXPECT_DOUBLE_EQ(p.x, c.wantX) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(p.y, c.wantY) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(p.scaleX, c.scaleX * c.multiplier);
        EXPECT_DOUBLE_EQ(p.scaleY, c.scaleY * c.multiplier);
    }
    engine::MEngine::sizeMultiplier = k0;
    engine::MEngine::XSHIFT = x0;
    engine::MEngine::YSHIFT = y0;
    engine::MDisplayObject::disposeObjectAndChildrens(a);
}

} // namespace menutest
