// The game against the real vellorum-scores on loopback, through curl: a score typed in the score
// panel reaches the service and comes back on both pages with the player's line marked; with
// nothing listening, the room says so within seconds and closes by back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/MMovieClip.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/HiscoreManager.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/achievements/RecordsRoom.h"
#include "harness/Harness.h"
#include "support/ScoreServerProcess.h"

namespace gameservicetest {

using engine::MStage;
using engine::achievements::HiscoreManager;
using engine::achievements::RecordsRoom;

class GameService : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::unique_ptr<harness::Harness> h;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vellorum-game-scores-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        h = std::make_unique<harness::Harness>();
        ASSERT_TRUE(h->boot());
    }
    void TearDown() override {
        h.reset();
        std::filesystem::remove_all(dir);
    }
    // Frames until `done`, giving the network real time: at most `seconds`.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            h->step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // The records room, once shown and settled (no transition running).
    RecordsRoom* room() { return MStage::currentFader ? nullptr : dynamic_cast<RecordsRoom*>(h->scene()); }
    // The "you" marker's alpha on the line of that name in the current page (-1 none, -2 no line).
    double marker(const std::string& name) {
        for (engine::MDisplayObject* c : room()->layer->childrens) {
            auto* line = dynamic_cast<engine::MMovieClip*>(c);
            auto* content =
                line ? dynamic_cast<engine::MDisplayObjectContainer*>(line->getChildrenAt(0)) : nullptr;
            auto* nm =
                content ? dynamic_cast<engine::MTextField*>(content->getChildrenByName("nm")) : nullptr;
            if (!nm || nm->getText() != name || line->isInFreeList()) continue;
            engine::MDisplayObject* you = content->getChildrenByName("you");
            return you ? you->alpha : -1;
        }
        return -2;
    }
};

TEST_F(GameService, aSubmittedScoreComesBackOnBothPagesWithThePlayersLineMarked) {
    testsupport::ScoreServerProcess server((dir / "scores.db").string());
    ASSERT_TRUE(server.start());
    HiscoreManager::setServiceAddress(server.address());

    // Someone else's score first, straight from another game.
    HiscoreManager::_submitWebScore("RIVAL", "30", [](const engine::achievements::WebResult&) {});
    ASSERT_TRUE(waitFor([] { return !HiscoreManager::st.waiting; }, 10));

    RecordsRoom::showScore(12);
    h->step(20);
    h->text("ace");
    h->step(2);
    h->click(375, 340); // the panel's submit button
    ASSERT_TRUE(waitFor([&] { return room() && RecordsRoom::st.pageShown == 0; }, 10));
    EXPECT_FALSE(room()->notice->visible);
    EXPECT_EQ(marker("ACE"), 1);
    EXPECT_EQ(marker("RIVAL"), -1);
    h->click(90, 215); // all time
    ASSERT_TRUE(waitFor([&] { return RecordsRoom::st.pageShown == 1; }, 2));
    h->step(30);
    EXPECT_EQ(marker("ACE"), 1);
    EXPECT_EQ(server.stop(), 0);
}

TEST_F(GameService, withNothingListeningTheRoomSaysSoWithinSecondsAndClosesByBack) {
    HiscoreManager::setServiceAddress("http://127.0.0.1:9"); // the discard port: nothing there
    const auto start = std::chrono::steady_clock::now();
    RecordsRoom::show();
    ASSERT_TRUE(waitFor(
        [&] { return room() && room()->notice && room()->notice->visible && !RecordsRoom::st.waiting; }, 10));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_NE(RecordsRoom::st.failure, engine::achievements::WebFailure::None);
    h->key(27);
    EXPECT_TRUE(waitFor(
        [&] { return h->scene() && h->scene()->nameInLib == "mainMenu" && !MStage::currentFader; }, 5))
        << (h->scene() ? h->scene()->nameInLib : "none") << " fader " << (MStage::currentFader != nullptr)
        << " dialog " << (MStage::modalDialog != nullptr);
}

} // namespace gameservicetest
