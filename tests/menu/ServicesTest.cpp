// The outside services as the desktop game has them: analytics only with the player's consent and
// into analytics.jsonl, the rating prompt's thresholds and counts, the local leaderboard and its
// page in the records room, and platform achievements that are not available.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/MButton.h"
#include "engine/MMovieClip.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/HiscoreManager.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/achievements/RecordsRoom.h"
#include "engine/achievements/SubmitDialogue.h"
#include "engine/ads/GoogleAnality.h"
#include "engine/ads/LocalServices.h"
#include "engine/ads/RateBoxManager.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/MainMenu.h"
#include "harness/Harness.h"
#include "platform/Services.h"

namespace servicestest {

namespace fs = std::filesystem;
using engine::ads::GoogleAnality;
using engine::ads::LocalAnalytics;
using engine::ads::LocalLeaderboard;
using engine::ads::LocalRatePrompt;
using engine::ads::RateBoxManager;
using engine::system::Settings;
using platform::ServiceStatus;

// The JSON lines of the data folder's analytics file (none when there is no file).
std::vector<nlohmann::json> analyticsLines(const harness::Harness& h) {
    std::vector<nlohmann::json> out;
    std::ifstream in(fs::path(h.dataDir()) / LocalAnalytics::FILE_NAME);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

class Services : public ::testing::Test {
  protected:
    void TearDown() override {
        h.reset();
        if (!keptDir.empty()) fs::remove_all(keptDir);
    }
    // With a data folder that outlives the run when `keep` is set.
    harness::Harness& boot(std::optional<bool> analytics = std::nullopt, bool keep = false) {
        harness::Options o = harness::Harness::testOptions();
        o.analytics = analytics;
        if (keep) {
            if (keptDir.empty()) {
                std::string pattern = (fs::temp_directory_path() / "vellorum-services-XXXXXX").string();
                keptDir = mkdtemp(pattern.data());
            }
            o.dataDir = keptDir;
        }
        h = std::make_unique<harness::Harness>(o);
        EXPECT_TRUE(h->boot());
        return *h;
    }
    bool hasAnalyticsFile() const { return fs::exists(fs::path(h->dataDir()) / LocalAnalytics::FILE_NAME); }
    std::unique_ptr<harness::Harness> h;
    std::string keptDir;
};

// ---------------------------------------------------------------- analytics

TEST_F(Services, AnalyticsWriteNothingUntilThePlayerAllowsThemAndStopWhenTakenBack) {
    boot();
    EXPECT_FALSE(GoogleAnality::allowed()) << "off until the player allows it";
    GoogleAnality::trackEvent("system", "win", "level_X1_Y0", 3);
    EXPECT_FALSE(hasAnalyticsFile());

    GoogleAnality::setAllowed(true);
    EXPECT_TRUE(Settings::readPermanent(GoogleAnality::CONSENT_KEY).get<bool>());
    GoogleAnality::trackEvent("system", "win", "level_X1_Y0", 3);
    std::vector<nlohmann::json> lines = analyticsLines(*h);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["type"], "screenview");
    EXPECT_EQ(lines[0]["screen"], "Main menu");
    EXPECT_EQ(lines[0]["property"], GoogleAnality::PROPERTY);
    EXPECT_EQ(lines[1]["type"], "event");
    EXPECT_EQ(lines[1]["category"], "system");
    EXPECT_EQ(lines[1]["action"], "win");
    EXPECT_EQ(lines[1]["label"], "level_X1_Y0");
    EXPECT_EQ(lines[1]["value"], 3);
    EXPECT_TRUE(lines[1]["time"].is_string());

    GoogleAnality::setAllowed(false);
    GoogleAnality::trackEvent("System", "Exit", "at level 0,0");
    GoogleAnality::setAllowed(true); // the first screen was reported already in this run
    GoogleAnality::trackEvent("System", "Exit", "at level 1,0");
    lines = analyticsLines(*h);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["label"], "at level 1,0");
    EXPECT_FALSE(lines[2].contains("value")) << "an event without a value has none";
}

TEST_F(Services, TheRunsOverrideBeatsTheStoredConsent) {
    boot(std::nullopt, true);
    GoogleAnality::setAllowed(true);
    Settings::flush(); // as leaving the settings screen does
    const std::size_t before = analyticsLines(*h).size();
    h.reset();
    boot(false, true);
    EXPECT_FALSE(GoogleAnality::allowed());
    GoogleAnality::trackEvent("System", "Exit", "at level 0,0");
    EXPECT_EQ(analyticsLines(*h).size(), before);
    h.reset();
    boot(std::nullopt, true);
    EXPECT_TRUE(GoogleAnality::inited) << "the stored consent holds again";
    EXPECT_EQ(analyticsLines(*h).size(), before + 2) << "the first screen and the launch";
}

TEST_F(Services, AnAnalyticsFileThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
    boot();
    fs::create_directory(fs::path(h->dataDir()) / LocalAnalytics::FILE_NAME); // a folder in its place
    GoogleAnality::setAllowed(true);
    GoogleAnality::trackEvent("System", "Exit", "at level 0,0");
    bool logged = false;
    for (const std::string& l : h->logLines())
        logged = logged || l.find("Analytics: event Exit failed") != std::string::npos;
    EXPECT_TRUE(logged);
    h->step(5);
    EXPECT_EQ(h->scene()->nameInLib, "mainMenu");
}

// ---------------------------------------------------------------- rating prompt

class RecordingRating : public platform::RatePrompt {
  public:
    bool supported() const override { return true; }
    ServiceStatus create(const std::string& app, const platform::RateTexts& texts,
                         const platform::RateThresholds& t) override {
        created.push_back(t);
        application = app;
        title = texts.title;
        return ServiceStatus::Done;
    }
    ServiceStatus countEvent() override {
        ++events;
        return ServiceStatus::Done;
    }
    std::vector<platform::RateThresholds> created;
    std::string application, title;
    int events = 0;
};

TEST_F(Services, TheFirstRatingEventFixesThePromptsThresholdsAndEveryEventIsCounted) {
    boot();
    RecordingRating rating;
    platform::Services::install(&rating);
    gameObjects::scenes::MainMenu::rateboxShow();
    RateBoxManager::incrementEvent(9, 9, 9, 9);
    platform::Services::install(static_cast<platform::RatePrompt*>(nullptr));
    ASSERT_EQ(rating.created.size(), 1u);
    EXPECT_EQ(rating.created[0], (platform::RateThresholds{2, 5, 2, 0}));
    EXPECT_EQ(rating.application, RateBoxManager::APPLICATION);
    EXPECT_EQ(rating.title, engine::system::MLocale::g("RATEAPP_T"));
    EXPECT_EQ(rating.events, 2);
}

TEST_F(Services, TheDesktopHasNoStoreToRateInButKeepsTheCounts) {
    boot();
    EXPECT_FALSE(platform::Services::rating().supported());
    gameObjects::scenes::MainMenu::rateboxShow();
    gameObjects::scenes::MainMenu::rateboxShow();
    EXPECT_TRUE(RateBoxManager::rateboxCreated);
    EXPECT_EQ(RateBoxManager::st.thresholds, (platform::RateThresholds{2, 5, 2, 0}));
    const LocalRatePrompt::Counts c = LocalRatePrompt::counts();
    EXPECT_EQ(c.events, 2);
    EXPECT_EQ(c.launches, 1);
    EXPECT_GT(c.firstDay, 0);
}

// ---------------------------------------------------------------- leaderboard and achievements

// The record lines a records room shows, in order.
struct Lines {
    std::vector<std::string> names, scores;
    std::vector<bool> mine;
};
Lines shownLines(engine::achievements::RecordsRoom* room) {
    Lines out;
    if (!room || !room->layer) return out;
    for (engine::MDisplayObject* c : room->layer->childrens) {
        auto* line = dynamic_cast<engine::MMovieClip*>(c);
        auto* content =
            line ? dynamic_cast<engine::MDisplayObjectContainer*>(line->getChildrenAt(0)) : nullptr;
        if (!content || !line->visible) continue;
        out.names.push_back(dynamic_cast<engine::MTextField*>(content->getChildrenByName("nm"))->getText());
        out.scores.push_back(
            dynamic_cast<engine::MTextField*>(content->getChildrenByName("score"))->getText());
        out.mine.push_back(content->getChildrenByName("you") != nullptr);
    }
    return out;
}

TEST_F(Services, TheLocalLeaderboardKeepsEachNamesBestScorePerBoard) {
    boot();
    struct Submit {
        const char* board;
        const char* name;
        long long score;
    };
    const Submit submits[] = {{"levels", "ACE", 5}, {"levels", "BOB", 9},  {"levels", "ACE", 3},
                              {"levels", "ACE", 7}, {"other", "ACE", 100}, {"levels", "", 1}};
    for (const Submit& s : submits)
        EXPECT_TRUE(LocalLeaderboard::record(s.board, s.name, s.score));
    const std::vector<LocalLeaderboard::Entry> levels = LocalLeaderboard::entries("levels");
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].name, "BOB");
    EXPECT_EQ(levels[0].score, 9);
    EXPECT_EQ(levels[1].name, "ACE");
    EXPECT_EQ(levels[1].score, 7) << "a lower score keeps the best";
    EXPECT_EQ(levels[2].name, "");
    ASSERT_EQ(LocalLeaderboard::entries("other").size(), 1u);
    EXPECT_EQ(LocalLeaderboard::boardIds(), (std::vector<std::string>{"levels", "other"}));
    EXPECT_FALSE(LocalLeaderboard::record("", "ACE", 1));
    EXPECT_EQ(LocalLeaderboard().submitScore("", 1), ServiceStatus::Failed);
}

TEST_F(Services, ASubmittedScoreShowsOnThisComputersPageAndSurvivesANewGame) {
    using engine::achievements::RecordsRoom;
    boot();
    engine::achievements::SubmitDialogue::setPlayerName("ACE");
    LocalLeaderboard::record(gameObjects::scenes::MainMenu::LEADERBOARDID, "BOB", 20);
    gameObjects::scenes::MainMenu::submit(12);
    gameObjects::scenes::GameplayScene::reset(); // a new game
    Settings::flush();

    gameObjects::scenes::MainMenu::showLeaderboard();
    ASSERT_TRUE(h->stepUntil(
        [] {
            return dynamic_cast<RecordsRoom*>(engine::MStage::currentScene) && !engine::MStage::currentFader;
        },
        240));
    EXPECT_EQ(RecordsRoom::st.pageShown, RecordsRoom::LOCAL_PAGE);
    auto* room = dynamic_cast<RecordsRoom*>(engine::MStage::currentScene);
    const Lines lines = shownLines(room);
    EXPECT_EQ(lines.names, (std::vector<std::string>{"BOB", "ACE"}));
    EXPECT_EQ(lines.scores, (std::vector<std::string>{"20", "12"}));
    EXPECT_EQ(lines.mine, (std::vector<bool>{false, true}));
    EXPECT_FALSE(room->notice && room->notice->visible) << "the web's notice is not for this page";
}

// The records room offers the level the kept game has reached in the score panel; the score
// submitted there is shown in the same room (not a second one over it) and kept on this computer.
TEST_F(Services, TheRecordsRoomOffersTheLevelReachedAndShowsTheSubmittedScoreInPlace) {
    using engine::MStage;
    using engine::achievements::RecordsRoom;
    auto roomShown = [] { return dynamic_cast<RecordsRoom*>(MStage::currentScene) && !MStage::currentFader; };
    struct Case {
        const char* what;
        int levelKept; // -1: no game
        bool offered;
    };
    const Case cases[] = {
        {"no game", -1, false}, {"a game at the first planet", 0, false}, {"level 7", 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.reset(); // one game at a time
        boot();
        if (c.levelKept >= 0) Settings::write("currentLevelX", c.levelKept);
        MStage::showItSceneNow(RecordsRoom::LIB_NAME);
        ASSERT_TRUE(h->stepUntil(roomShown, 240));
        auto* room = dynamic_cast<RecordsRoom*>(MStage::currentScene);
        engine::MDisplayObject* offer = room->getChildrenByNameRecursive("offerBtn");
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->visible, c.offered);
        room->showThisComputer();
        h->step(2);
        ASSERT_NE(room->notice, nullptr);
        EXPECT_TRUE(room->notice->visible) << "an empty page says so";
        EXPECT_EQ(room->notice->getText(), engine::system::MLocale::g("NORECORDS"));
        if (!c.offered) continue;

        h->click(offer->x_Global, offer->y_Global);
        h->step(30);
        auto* panel =
            dynamic_cast<engine::achievements::SubmitDialogue*>(room->getChildrenByNameRecursive("scoresUI"));
        ASSERT_NE(panel, nullptr) << "the score panel opens in the room";
        ASSERT_NE(panel->scoreTxt, nullptr);
        EXPECT_EQ(panel->scoreTxt->getText(), "7");
        EXPECT_EQ(panel->androidLeaderboardID, gameObjects::scenes::MainMenu::LEADERBOARDID);
        h->text("ACE");
        h->step(2);
        ASSERT_NE(panel->submitBtn, nullptr);
        h->click(panel->submitBtn->x_Global, panel->submitBtn->y_Global);
        h->step(2);
        EXPECT_EQ(room->getChildrenByNameRecursive("scoresUI"), nullptr) << "the panel is gone";
        ASSERT_TRUE(h->stepUntil(roomShown, 240));
        EXPECT_EQ(MStage::currentScene, room) << "the same room shows the answer";
        EXPECT_EQ(MStage::showStack.size(), 1u) << "only the menu waits under it";
        h->step(60);
        const Lines lines = shownLines(room);
        ASSERT_EQ(lines.names, (std::vector<std::string>{"ACE"}));
        EXPECT_EQ(lines.scores, (std::vector<std::string>{"7"}));
        const std::vector<LocalLeaderboard::Entry> board =
            LocalLeaderboard::entries(gameObjects::scenes::MainMenu::LEADERBOARDID);
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].name, "ACE");
        EXPECT_EQ(board[0].score, 7);
        room->showThisComputer();
        h->step(60); // the old lines play their way out
        EXPECT_EQ(shownLines(room).names, (std::vector<std::string>{"ACE"}));
        EXPECT_FALSE(room->notice->visible) << "the page has a record now";
    }
}

TEST_F(Services, PlatformAchievementsAreNotAvailableOnTheDesktop) {
    boot();
    EXPECT_EQ(platform::Services::game().unlockAchievement("CgkI_winner"), ServiceStatus::NotAvailable);
    engine::achievements::HiscoreManager::unlockAchievement("CgkI_winner", "WINNER");
    bool logged = false;
    for (const std::string& l : h->logLines())
        logged = logged || l == "Achievement WINNER (CgkI_winner): platform unlock: not available";
    EXPECT_TRUE(logged);
}

} // namespace servicestest
