// The galaxy map and the planet details, played through the in-process harness: the layout
// against the inspector's, the playable planets, the highlight and the locks, scrolling between
// columns, the flight that makes a planet the current level, and the details' preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "AlienSettings.h"
#include "Galaxy.h"
#include "Random.h"
#include "engine/MButton.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/system/Settings.h"
#include "gameObjects/Background.h"
#include "gameObjects/DescriptionFrame.h"
#include "gameObjects/LevelSelector.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/MapScene.h"
#include "gameObjects/scenes/PlanetDetails.h"
#include "harness/Harness.h"

namespace maptest {

using engine::MStage;
using engine::system::Settings;
using gameObjects::LevelSelector;
using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::MapScene;
using gameObjects::scenes::PlanetDetails;
using json = nlohmann::json;

// Each test boots its own game, puts the wanted progress into GameplayScene's statics, shows a
// scene directly and then steps frames by hand. The map reads that progress when it is built, so
// wins and the current level are set before showMap.
class Map : public ::testing::Test {
  protected:
    void boot(const std::string& dataDir = "") {
        harness::Options o = harness::Harness::testOptions();
        o.dataDir = dataDir;
        // The new harness is built before the assignment releases the old one, so a test that
        // boots twice must reset h first.
        h = std::make_unique<harness::Harness>(o);
        ASSERT_TRUE(h->boot());
    }
    // Shows the map over the menu and waits until it is settled.
    MapScene* showMap() {
        MStage::showItSceneNow("mapScene");
        // Waiting for the fader to go as well keeps a test from acting during the transition. The
        // wait gives up after 300 frames, and the result is null if another scene is showing, so
        // callers check it.
        h->stepUntil([] { return map() && !MStage::currentFader; }, 300);
        return map();
    }
    static MapScene* map() { return dynamic_cast<MapScene*>(MStage::currentScene); }
    static std::string sceneName() { return MStage::currentScene ? MStage::currentScene->nameInLib : ""; }
    static void win(int X, int Y) {
        GameplayScene::completeLevel(X, Y);
        // The reward owed for the level is dropped, so that only the liberated planet remains of
        // the win.
        GameplayScene::clearPendingReward();
    }
    std::unique_ptr<harness::Harness> h;
};

// The file lists columns by Xa, each with its planets as they lie when the map is centred on
// column 0.
json goldenMap() {
    std::ifstream in(std::string(VELLORUM_TEST_DIR) + "/../generation/golden/map_0_11.json");
    return json::parse(in);
}

TEST_F(Map, AFreshMapIsTheInspectorsLayoutWithTheFirstTwoColumnsPlayable) {
    boot();
    MapScene* m = showMap();
    ASSERT_NE(m, nullptr);
    const json golden = goldenMap();
    // Three centres show columns 0 to 12; each column must look the same whatever came before.
    for (int centre : {0, 4, 8, 4}) {
        // These draws move the shared generator on, so a layout that depended on its state would
        // differ from the golden one. Centre 4 is visited twice, reached once from the left and
        // once from the right, for the same reason.
        for (int i = 0; i < 50; ++i)
            Random::g(); // whatever was drawn before
        m->recentre(centre);
        for (const json& column : golden) {
            const int Xa = column["Xa"];
            // The map builds four columns on either side of its centre: centre 4 shows columns 0
            // to 8.
            if (std::abs(Xa - centre) > 4) continue;
            for (const json& p : column["planets"]) {
                SCOPED_TRACE("planet " + std::to_string(Xa) + "," + std::to_string(p["Y"].get<int>()));
                LevelSelector* s = m->findPlanet(Xa, p["Y"]);
                ASSERT_NE(s, nullptr);
                // Columns are 210 apart, so centring on column 4 moves every planet 840 to the
                // left.
                EXPECT_EQ(s->x, p["x"].get<double>() - 210.0 * centre);
                EXPECT_EQ(s->y, p["y"].get<double>());
                EXPECT_EQ(s->name, p["name"]);
                EXPECT_EQ(s->isMid, p["isMid"]);
                ASSERT_NE(s->planet, nullptr);
                EXPECT_EQ(s->planet->frame, p["frame"]);
                // With nothing won, columns 0 and 1 are playable, but only column 1 is
                // highlighted; locks begin at column 2.
                EXPECT_EQ(s->available, Xa <= 1);
                EXPECT_EQ(s->getChildrenByName("map_hl") != nullptr, Xa == 1) << "the next planet shines";
                EXPECT_EQ(s->getChildrenByName("map_lock") != nullptr, Xa >= 2);
            }
        }
        int built = 0;
        for (const json& column : golden)
            if (std::abs(column["Xa"].get<int>() - centre) <= 4)
                built += static_cast<int>(column["planets"].size());
        // The golden columns end at 11. Centre 8 also builds column 12, so its total cannot be
        // compared, while centres 0 and 4 can.
        if (centre + 4 <= 11) {
            EXPECT_EQ(static_cast<int>(m->planets.size()), built);
        }
    }
    // Four columns to the left of centre 0 would start at -4, so the window has to be cut at the
    // edge.
    m->recentre(0);
    for (LevelSelector* s : m->planets)
        EXPECT_GE(s->X, 0) << "nothing before the first column";
}

TEST_F(Map, WinningPlanetThreeOpensTheNextColumns) {
    boot();
    win(0, 0);
    win(1, 1);
    win(2, -1);
    win(3, -2);
    // The map opens centred on the current level, hence the shift of 3 below.
    GameplayScene::currentLevelX = 3;
    GameplayScene::currentLevelY = -2;
    MapScene* m = showMap();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MapScene::shiftX, 3);
    for (LevelSelector* s : m->planets) {
        SCOPED_TRACE(std::to_string(s->X) + "," + std::to_string(s->Y));
        const bool done = GameplayScene::levelIsCompleted(s->X, s->Y);
        // Winning column 3 opens column 4. Planets passed over in earlier columns stay playable,
        // but only those in column 4 are highlighted.
        EXPECT_EQ(s->available, !done && s->X <= 4);
        EXPECT_EQ(s->planet->frame == 0, done) << "a liberated planet shows frame 0";
        EXPECT_EQ(s->getChildrenByName("map_hl") != nullptr, !done && s->X == 4);
        EXPECT_EQ(s->getChildrenByName("map_lock") != nullptr, s->X >= 5);
    }
    // The current planet is won: the last playable main-row planet is described.
    ASSERT_NE(m->lastPlayableMain, nullptr);
    EXPECT_EQ(MapScene::selectedX, m->lastPlayableMain->X);
    EXPECT_EQ(MapScene::selectedY, m->lastPlayableMain->Y);
    EXPECT_TRUE(m->okBtn->visible);
    EXPECT_TRUE(m->cancelBtn->visible) << "away from column 0 the map can be left";
}

TEST_F(Map, DraggingPastAColumnShiftsTheMapWithinTheGalaxy) {
    boot();
    MapScene* m = showMap();
    ASSERT_NE(m, nullptr);
    // Dragging by more than a column moves the centre on by one and gives the layer 210 back: -300
    // + 210 = -90. The tolerance leaves room for the layer's own movement during the step.
    m->layer->x = -300;
    h->step();
    EXPECT_EQ(MapScene::shiftX, 1);
    EXPECT_NEAR(m->layer->x, -90, 30);
    EXPECT_NE(m->findPlanet(5, -2), nullptr) << "column 5 is built now";
    // Nearly two columns to the right, but from centre 1 there is only one to go back.
    m->layer->x = 400;
    h->step();
    EXPECT_EQ(MapScene::shiftX, 0) << "never before the first column";
    // The last column is 127, yet the centre stops at 126, so a further drag must leave it there.
    m->recentre(126);
    m->layer->x = -400;
    h->step();
    EXPECT_EQ(MapScene::shiftX, 126) << "never past the last column";
    for (LevelSelector* s : m->planets)
        EXPECT_LE(s->X, 127);
}

TEST_F(Map, TheChoiceIsStoredOnlyWhenTheFlightEnds) {
    const std::string dir = ::testing::TempDir() + "/map_flight_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    boot(dir);
    // Saving first puts a real 0 in the store; otherwise the later read would return its fallback
    // of -1.
    GameplayScene::hangar().saveProgress();
    MapScene* m = showMap();
    ASSERT_NE(m, nullptr);
    LevelSelector* next = m->findPlanet(1, 1);
    ASSERT_NE(next, nullptr);
    // A click only selects and describes the planet; go starts the flight to whatever is selected.
    m->planetClick(next);
    EXPECT_EQ(MapScene::selectedX, 1);
    m->go();
    ASSERT_TRUE(MapScene::going);
    // The button pointer is null from here on and must not be followed until a new map is built.
    EXPECT_EQ(m->okBtn, nullptr) << "the buttons hide";
    // The final approach alone lasts 100 frames, so after 40 the flight is certainly still under
    // way.
    h->step(40);
    // Mid-flight nothing is chosen yet, in play or in the store.
    EXPECT_EQ(GameplayScene::currentLevelX, 0);
    EXPECT_EQ(Settings::readNumber("currentLevelX", -1), 0);
    h->deactivate(); // the game is closed during the flight: the stores are written
    // The step lets the game handle the deactivation before the harness is destroyed.
    h->step();
    h.reset();

    boot(dir);
    // Progress is read back from the store, which must still name the planet the flight started
    // from.
    GameplayScene::hangar().loadProgress();
    EXPECT_EQ(GameplayScene::currentLevelX, 0);
    EXPECT_EQ(GameplayScene::currentLevelY, 0);
    m = showMap();
    ASSERT_NE(m, nullptr);
    m->planetClick(m->findPlanet(1, 1));
    m->go();
    const long long from = h->frame();
    // Leaving the map scene marks the end of the flight, and only then do the statics and the
    // store change together.
    ASSERT_TRUE(h->stepUntil([] { return !map(); }, 1200)) << "the flight ends by closing the map";
    EXPECT_GT(h->frame() - from, 100) << "the final approach alone takes 100 frames";
    EXPECT_EQ(GameplayScene::currentLevelX, 1);
    EXPECT_EQ(GameplayScene::currentLevelY, 1);
    EXPECT_EQ(Settings::readNumber("currentLevelX", -1), 1);
    EXPECT_EQ(Settings::readNumber("currentLevelY", -1), 1);
    // The game is released before its data directory is deleted.
    h.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(Map, DescribingAPlanetShowsItsDangerOrItsLiberation) {
    boot();
    // The current level is still 0,0, so this win is what makes the current planet a liberated
    // one.
    win(0, 0);
    MapScene* m = showMap();
    ASSERT_NE(m, nullptr);
    m->planetClick(m->findPlanet(0, 0));
    EXPECT_FALSE(m->okBtn->visible) << "a liberated planet cannot be played again";
    EXPECT_FALSE(m->cancelBtn->visible) << "on column 0 with the current planet won, a planet must be chosen";
    ASSERT_NE(m->descFrame->txt1, nullptr);
    EXPECT_EQ(m->descFrame->txt1->getText(), "LIBERATED");
    EXPECT_EQ(m->descFrame->txt1->colG, 1);
    // The coordinates shown are X + 143 and Y + 157, so planet 1,1 reads 144:158 below.
    EXPECT_EQ(m->descFrame->txt3->getText(), "COORDINATES 143:157");
    m->planetClick(m->findPlanet(1, 1));
    EXPECT_EQ(m->descFrame->txt1->getText(), "DANGER LEVEL 1");
    EXPECT_EQ(m->descFrame->txt3->getText(), "COORDINATES 144:158");
    EXPECT_TRUE(m->okBtn->visible);
    EXPECT_TRUE(m->infoBtn->visible);
    // With only column 0 won, column 2 is still locked: it can be described, but neither flown to
    // nor inspected.
    m->planetClick(m->findPlanet(2, -1));
    EXPECT_FALSE(m->okBtn->visible) << "a locked planet";
    EXPECT_FALSE(m->infoBtn->visible);
}

TEST_F(Map, TheDetailsPreviewThePlanetInGreenEvenAfterAContextLoss) {
    boot();
    // The scene takes its planet from these statics, so they are set before it is shown.
    PlanetDetails::lX = 64;
    PlanetDetails::lY = 1;
    MStage::showItSceneNow("details");
    ASSERT_TRUE(h->stepUntil([] { return sceneName() == "details" && !MStage::currentFader; }, 300));
    auto* d = dynamic_cast<PlanetDetails*>(MStage::currentScene);
    ASSERT_NE(d, nullptr);
    // Opening the details generates the planet into Galaxy's statics, and the expectations below
    // read them from there.
    EXPECT_EQ(Galaxy::SEED, Galaxy::xyToSeed(64, 1));
    EXPECT_EQ(d->title->getText(), Galaxy::name);
    EXPECT_EQ(d->danger->getText(), "DANGER LEVEL 64");
    char hex[16];
    // The file name in the description carries the seed in lower-case hexadecimal.
    std::snprintf(hex, sizeof hex, "%x", Galaxy::xyToSeed(64, 1));
    EXPECT_EQ(d->desc->getText(), std::string("ARCHIVE VIDEO mov_") + hex + ".avi");
    // One panel per living size, in size order.
    std::vector<const AlienSettings*> living;
    // Panels are filled without gaps: if only small and big aliens live here, the first panel
    // shows the small, the second the big, and the third is hidden.
    if (Galaxy::smallPresent) living.push_back(&AlienSettings::settingsSmall);
    if (Galaxy::midPresent) living.push_back(&AlienSettings::settingsMiddle);
    if (Galaxy::bigPresent) living.push_back(&AlienSettings::settingsBig);
    engine::MDisplayObjectContainer* panels[] = {d->desc1, d->desc2, d->desc3};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(panels[i]->visible, i < living.size());
        if (i >= living.size()) continue;
        auto field = [&](const char* n) {
            return dynamic_cast<engine::MTextField*>(panels[i]->getChildrenByName(n))->getText();
        };
        EXPECT_EQ(field("h"), "HEALTH " + std::to_string(living[i]->HP));
        EXPECT_EQ(field("d"), "DAMAGE " + std::to_string(living[i]->damage));
    }
    EXPECT_EQ(d->bc->visible, Galaxy::bigPresent);
    auto* stage = dynamic_cast<engine::MDisplayObjectContainer*>(d->bc->getChildrenByName("bc"));
    ASSERT_NE(stage, nullptr);
    if (Galaxy::bigPresent) {
        EXPECT_GE(stage->childrens.size(), 3u) << "the body and its two arms";
    }
    EXPECT_EQ(d->enginer2->visible, Galaxy::enginersCount >= 1);
    EXPECT_EQ(d->aust2->visible, Galaxy::pilotsCount >= 1);

    EXPECT_TRUE(Galaxy::currentIsGrayscqle) << "the level's pictures are painted green";
    EXPECT_TRUE(gameObjects::Background::st.paintedPreview) << "and the sky";
    // Were the mode left on, pictures painted later for other scenes would turn green too.
    EXPECT_FALSE(Galaxy::isGrayScale) << "the preview mode is only on while painting";
    // Losing the context discards the painted pictures. The 30 frames give the scene time to paint
    // them again, and they must come back green and for the same planet, not in the level's normal
    // colours.
    h->loseContext();
    h->step(30);
    EXPECT_TRUE(Galaxy::currentIsGrayscqle);
    EXPECT_TRUE(gameObjects::Background::st.paintedPreview);
    EXPECT_EQ(Galaxy::currentTextures, Galaxy::xyToSeed(64, 1) + 1332);
}

} // namespace maptest
