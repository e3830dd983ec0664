// The shipped menus played through the in-process harness: the start-up transition,
// menu -> settings -> back, the exit question, and presses that must not click.
//
// Sections: the menus · the backdrop · the logo aligner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <string>
#include <utility>
#include <vector>

#include "Galaxy.h"
#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngine.h"
#include "engine/MFillSprite.h"
#include "engine/MScene.h"
#include "engine/MSprite.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/system/Call.h"
#include "engine/system/MLocale.h"
#include "gameObjects/Background.h"
#include "gameObjects/LogoAligner.h"
#include "gameObjects/scenes/MainMenu.h"
#include "gameObjects/scenes/SettingsScene.h"
#include "harness/Harness.h"
#include "platform/Services.h"
#include "platform/gpu/RecordingContext.h"

namespace menutest {

using engine::MStage;

const std::string SEP(engine::system::CALL_SEPARATOR);

struct Event {
    std::string category, action, label;
};

class RecordingAnalytics : public platform::Analytics {
  public:
    void event(const std::string& c, const std::string& a, const std::string& l) override {
        events.push_back({c, a, l});
    }
    int count(const std::string& action) const {
        int n = 0;
        for (const Event& e : events)
            n += e.action == action;
        return n;
    }
    std::vector<Event> events;
};

class Menu : public ::testing::Test {
  protected:
    void SetUp() override { platform::Services::install(&analytics); }
    void TearDown() override { platform::Services::install(static_cast<platform::Analytics*>(nullptr)); }

    harness::Harness& boot() {
        h = std::make_unique<harness::Harness>();
        EXPECT_TRUE(h->boot()) << "the game never settled into its first scene";
        return *h;
    }
    engine::MScene* scene() const { return h->scene(); }
    std::string sceneName() const { return scene() ? scene()->nameInLib : std::string(); }
    engine::MDisplayObject* child(const std::string& name) const {
        return scene() ? scene()->getChildrenByNameRecursive(name) : nullptr;
    }
    // Clicks the centre of a button of the current scene.
    void clickButton(const std::string& name) {
        engine::MDisplayObject* b = child(name);
        ASSERT_NE(b, nullptr) << name;
        h->click(b->x_Global, b->y_Global);
    }
    bool settled() const { return !MStage::currentFader && !MStage::modalDialog; }
    bool stepUntilShown(const std::string& name, int frames = 240) {
        return h->stepUntil([&] { return sceneName() == name && settled(); }, frames);
    }

    RecordingAnalytics analytics;
    std::unique_ptr<harness::Harness> h;
};

// ---------------------------------------------------------------- the menus

TEST_F(Menu, StartUpSwapsOnceUnderAnOpaqueCoverIntoAPreparedMenu) {
    h = std::make_unique<harness::Harness>();
    int swaps = 0;
    double coverAtSwap = -1;
    engine::MScene* last = nullptr;
    for (int f = 0; f < 200; ++f) {
        h->step();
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
    engine::MScene* menu = scene();
    ASSERT_EQ(sceneName(), "mainMenu");

    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    auto* settings = dynamic_cast<gameObjects::scenes::SettingsScene*>(scene());
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->bg, nullptr);
    EXPECT_EQ(gameObjects::Background::currentTextures, gameObjects::scenes::SettingsScene::SKY_SEED);
    for (engine::MButton* b : {settings->resetBtn, settings->contBtn, settings->homeBtn})
        ASSERT_NE(b, nullptr);
    EXPECT_NE(settings->musicButton, nullptr);
    EXPECT_NE(settings->fxButton, nullptr);

    h->key(27);
    ASSERT_TRUE(stepUntilShown("mainMenu"));
    EXPECT_EQ(scene(), menu) << "the menu waited on the stack and comes back itself";
    EXPECT_EQ(analytics.count("GameLaunched"), 1) << "the menu was not built again";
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
    rec->clearLog();
    h->step(1);
    EXPECT_GT(rec->draws().size(), 0u);
    for (const auto& p : rec->allProblems())
        ADD_FAILURE() << p;

    h->key(27);
    h->step(1);
    EXPECT_TRUE(MStage::modalHidding) << "the second Esc clicks NO";
    ASSERT_TRUE(h->stepUntil([] { return MStage::modalDialog == nullptr; }, 60)) << "the question fades out";
    EXPECT_FALSE(h->quitRequested());
    EXPECT_EQ(sceneName(), "mainMenu");
    EXPECT_EQ(analytics.count("Exit"), 0);
}

TEST_F(Menu, QuitButtonAndYesLeaveTheGameReportingTheLevel) {
    boot();
    clickButton("exitBtn");
    h->step(3);
    ASSERT_NE(MStage::modalDialog, nullptr);
    engine::MDisplayObject* ok = MStage::modalDialog->getChildrenByNameRecursive("okBtn");
    ASSERT_NE(ok, nullptr);
    h->click(ok->x_Global, ok->y_Global);
    ASSERT_TRUE(h->stepUntil([&] { return h->quitRequested(); }, 60));
    ASSERT_EQ(analytics.count("Exit"), 1);
    for (const Event& e : analytics.events)
        if (e.action == "Exit") {
            EXPECT_EQ(e.category, "System");
            EXPECT_EQ(e.label, "at level 0,0");
        }
}

TEST_F(Menu, AReleaseClicksOnlyWithinTheToleranceOfThePress) {
    struct Case {
        double dx, dy;
        bool clicks;
    };
    const Case cases[] = {{35, 0, true}, {36, 0, false}, {0, 20, true}, {-35, 0, true}, {-36, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "moved " << c.dx << "," << c.dy);
        boot();
        engine::MDisplayObject* b = child("settingsBtn");
        ASSERT_NE(b, nullptr);
        const double x = b->x_Global, y = b->y_Global;
        h->down(x, y);
        h->step(1);
        h->move(x + c.dx, y + c.dy);
        h->step(1);
        h->up(x + c.dx, y + c.dy);
        h->step(1);
        EXPECT_EQ(MStage::currentFader != nullptr, c.clicks);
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
        EXPECT_EQ(b->frame, frames - 1) << "a fresh game plays at full volume";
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

int spacePaintings = 0;
void countSpacePainting(const gameObjects::Background::SpaceTextures&) {
    ++spacePaintings;
}

TEST_F(Menu, ANewRenderContextRepaintsTheSkyOnceWhateverSceneIsShown) {
    boot();
    clickButton("settingsBtn");
    ASSERT_TRUE(stepUntilShown("settings"));
    void (*painter)(const gameObjects::Background::SpaceTextures&) = gameObjects::Background::painter;
    gameObjects::Background::painter = &countSpacePainting;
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
    // Pressed on the menu's settings button, then the screen changes under the finger
    // to one whose main-menu button lies at the same place.
    engine::MDisplayObject* b = child("settingsBtn");
    ASSERT_NE(b, nullptr);
    const double x = b->x_Global, y = b->y_Global;
    h->down(x, y);
    h->step(1);
    h->call("engine.MStage" + SEP + "showItSceneNow" + SEP + "settings");
    ASSERT_TRUE(stepUntilShown("settings"));
    engine::MDisplayObject* home = child("homeBtn");
    ASSERT_NE(home, nullptr);
    ASSERT_LT(std::abs(home->y_Global - y), engine::MButton::CLICK_TOLERANCE)
        << "the layout no longer overlaps";
    EXPECT_FALSE(MStage::downedInThisScene);
    EXPECT_EQ(MStage::mouseDownX, -10000) << "the old press still counts";
    h->up(x, y);
    h->step(30);
    EXPECT_EQ(sceneName(), "settings");
    EXPECT_EQ(MStage::currentFader, nullptr) << "the release closed the new screen";
    EXPECT_EQ(MStage::showStack.size(), 1u);
}

TEST_F(Menu, NothingClicksWhileATransitionRuns) {
    struct Case {
        const char* what;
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
        ASSERT_TRUE(h->stepUntil([&] { return sceneName() == "settings" && MStage::currentFader; }, 120))
            << "the settings screen is shown under a running transition";
        engine::MDisplayObject* home = child("homeBtn");
        ASSERT_NE(home, nullptr);
        c.input(*h, home->x_Global, home->y_Global);
        h->step(1);
        ASSERT_NE(MStage::currentFader, nullptr) << "the input came after the transition";
        ASSERT_TRUE(stepUntilShown("settings"));
        h->step(30);
        EXPECT_EQ(sceneName(), "settings");
        EXPECT_EQ(MStage::currentFader, nullptr);
        h.reset();
    }
}

// ---------------------------------------------------------------- the backdrop

class Backdrop : public ::testing::Test {
  protected:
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
    auto* shadow = add<engine::MSprite>("shadow");
    std::vector<engine::MSprite*> planets = {add<engine::MSprite>("p", 1), add<engine::MSprite>("p", 0.5),
                                             add<engine::MSprite>("p", 2)};
    bg->l1 = l1;
    bg->l2 = l2;
    bg->shadow = shadow;
    bg->constructor();
    ASSERT_EQ(bg->planets.size(), 3u);

    const gameObjects::Background::Layout expected = gameObjects::Background::seed(5934, {1, 0.5, 2});
    bg->seedBackdrop(5934);
    EXPECT_DOUBLE_EQ(l1->x_shift_speed, expected.drift.sx / -4000);
    EXPECT_DOUBLE_EQ(l1->y_shift_speed, expected.drift.sy / -4000);
    EXPECT_DOUBLE_EQ(l2->x_shift_speed, expected.drift.sx / -2000);
    EXPECT_DOUBLE_EQ(l2->y_shift_speed, expected.drift.sy / -2000);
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
    for (std::size_t i = 3; i < 5; ++i)
        EXPECT_LE(kids[i - 1]->scale, kids[i]->scale) << "child " << i;

    // Textures only: the layout stays as it is.
    const double x0 = planets[0]->x, speed = l1->x_shift_speed;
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
    const Case cases[] = {
        {375, 240, 1, 1, 1, 0, 0, 247, 208},
        {375, 240, 0.5, 2, 1, 0, 0, 311, 176},
        {100, 50, 1, 1, 2, 40, 10, -16, 46},
    };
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
