// Achievements in the shipped game: registration in the trophy room, counting with stored progress
// steps, awarding with notifications, and the trophy room's celebration of new ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/MButton.h"
#include "engine/MMovieClip.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/AchievementButton.h"
#include "engine/achievements/DescriptionPane.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/achievements/Notify.h"
#include "engine/achievements/TrophyRoom.h"
#include "engine/system/Call.h"
#include "engine/system/Settings.h"
#include "harness/Harness.h"

namespace achievementstest {

using engine::MStage;
using engine::achievements::AchievementButton;
using engine::achievements::Notify;
using engine::achievements::TrophyRoom;
using engine::system::Settings;

// Held as a std::string so that the call strings below can be joined to plain literals with +.
const std::string SEP(engine::system::CALL_SEPARATOR);

// Each test gets a freshly booted harness. The fatal checks in SetUp keep a test body from running
// without a trophy room, which the helpers below dereference unchecked.
class Achievements : public ::testing::Test {
  protected:
    std::unique_ptr<harness::Harness> h;
    void SetUp() override {
        h = std::make_unique<harness::Harness>();
        ASSERT_TRUE(h->boot());
        ASSERT_NE(TrophyRoom::instance(), nullptr);
    }
    AchievementButton* ach(const std::string& key) { return AchievementButton::find(key); }
    // Returns -1 when no number is stored, which keeps "never stored" apart from a stored 0.
    double storedCount(const std::string& key) {
        Settings::Value v = Settings::readPermanent(AchievementButton::counterKey(key));
        return v.is_number() ? v.get<double>() : -1;
    }
    bool storedGiven(const std::string& key) {
        Settings::Value v = Settings::readPermanent(AchievementButton::givenKey(key));
        return v.is_boolean() && v.get<bool>();
    }
    std::string sceneName() { return h->scene() ? h->scene()->nameInLib : ""; }
    // A scene change counts as finished only when no fader is running and no modal dialog is open;
    // tests wait for this before they click or read the room.
    bool settled() { return !MStage::currentFader && !MStage::modalDialog; }
    // The pane's description lines as shown.
    std::vector<std::string> paneLines() {
        std::vector<std::string> out;
        TrophyRoom* room = TrophyRoom::instance();
        auto* holder = room->pane->container;
        // Fields are named txt1, txt2 and so on without gaps, so the first missing one ends the
        // search. Empty fields are skipped but do not stop it.
        for (int i = 1;; ++i) {
            auto* f = dynamic_cast<engine::MTextField*>(holder->getChildrenByName("txt" + std::to_string(i)));
            if (!f) break;
            if (!f->getText().empty()) out.push_back(f->getText());
        }
        return out;
    }
    std::string paneTitle() {
        TrophyRoom* room = TrophyRoom::instance();
        auto* f = dynamic_cast<engine::MTextField*>(room->pane->container->getChildrenByName("title"));
        return f ? f->getText() : "";
    }
};

TEST_F(Achievements, theTrophyRoomRegistersItsAchievementsFromTheStoreAndNothingOutsideIt) {
    std::vector<std::string> keys;
    for (AchievementButton* a : AchievementButton::achivements)
        keys.push_back(a->name);
    EXPECT_EQ(keys, (std::vector<std::string>{"BUILD45", "KILL3BOSS", "SAVE20", "UPGRADE20", "WINNER"}));
    for (AchievementButton* a : AchievementButton::achivements) {
        EXPECT_FALSE(a->gived) << a->name;
        EXPECT_NE(a->pic, a->pic_noGived) << a->name;
    }
    // An unknown key reports as already given, and awarding it has no visible effect: no
    // notification appears.
    EXPECT_TRUE(AchievementButton::isGived("NO_SUCH_KEY"));
    AchievementButton::giveIt("NO_SUCH_KEY");
    EXPECT_TRUE(Notify::active().empty());

    // An imported permanent store shows at once.
    Settings::importFromString(R"({"p": {"A_UPGRADE20": true, "AC_UPGRADE20": 1, "AC_SAVE20": 7}})");
    EXPECT_TRUE(ach("UPGRADE20")->gived);
    EXPECT_EQ(ach("SAVE20")->currentCounter, 7);
    EXPECT_FALSE(ach("SAVE20")->gived);

    // A button outside the trophy room stays an ordinary button.
    auto* stray = engine::system::ClassTable::make<AchievementButton>();
    stray->name = "STRAY";
    h->scene()->addChild(stray);
    // Registration is attempted in this call, so the button needs its name and its parent scene
    // first. Outside the trophy room it must only log a message and stay out of find().
    stray->constructorInner();
    EXPECT_EQ(AchievementButton::find("STRAY"), nullptr);
    bool logged = false;
    for (const std::string& l : h->logLines())
        logged |= l.find("Achievements must be created inside trophyRoom scene only.") != std::string::npos;
    EXPECT_TRUE(logged);
    stray->remove();
}

TEST_F(Achievements, progressIsStoredAtEachTwentiethOfTheGoalAndOnEveryAwardForSmallOrEmptyGoals) {
    struct Case {
        int goal;
        int awards;
        int storesExpected;
    };
    // Goal 100: at 5, 10, ..., 100. Goal 3 and 20: every award. Goal 0: earned at once, stored.
    for (Case c : {Case{100, 100, 20}, Case{3, 3, 3}, Case{20, 20, 20}, Case{0, 1, 1}}) {
        // The store is cleared before the buttons reload from it, so each case starts uncounted
        // and not given; otherwise the previous case would leave SAVE20 earned.
        Settings::clearAll(true);
        AchievementButton::reloadAll();
        AchievementButton* a = ach("SAVE20");
        ASSERT_NE(a, nullptr);
        a->countToGive = c.goal;
        int stores = 0;
        double last = storedCount("SAVE20");
        for (int i = 0; i < c.awards; ++i) {
            // Checked before every award, the last included, so the achievement may become given
            // only on the award that reaches the goal.
            EXPECT_FALSE(a->gived) << "goal " << c.goal << " award " << i;
            AchievementButton::giveIt("SAVE20");
            // Stores are counted by watching the saved value change. After the clear it reads -1,
            // so the first store is noticed too.
            if (storedCount("SAVE20") != last) ++stores;
            last = storedCount("SAVE20");
        }
        EXPECT_EQ(stores, c.storesExpected) << "goal " << c.goal;
        EXPECT_EQ(last, c.awards) << "goal " << c.goal;
        EXPECT_TRUE(a->gived) << "goal " << c.goal;
        EXPECT_TRUE(storedGiven("SAVE20")) << "goal " << c.goal;
        AchievementButton::giveIt("SAVE20"); // earned: no more counting
        EXPECT_EQ(storedCount("SAVE20"), c.awards);
    }
}

TEST_F(Achievements, notificationsStack70UnitsApartDownToTheBottomSlot) {
    std::vector<double> ys;
    for (int i = 0; i < 8; ++i)
        if (auto n = Notify::notify(205, nullptr)) ys.push_back(n->clip->y);
    // The shipped notification stands at 60: 60, 130, ..., 410, then 480 is below the last slot.
    EXPECT_EQ(ys, (std::vector<double>{60, 130, 200, 270, 340, 410, 480, 480}));
    // All eight share picture 205, so one call has to remove every one of them, from the active
    // list and from the scene.
    Notify::hideByPic(205);
    EXPECT_TRUE(Notify::active().empty());
    EXPECT_EQ(h->scene()->getChildrenByName("notify"), nullptr);
}

TEST_F(Achievements, anAwardOpensTheTrophyRoomFromItsNotificationAndIsCelebratedThere) {
    // The call string joins class, method and argument. KILL3BOSS needs three awards but must
    // announce itself once, so together with WINNER there are two notifications.
    for (int i = 0; i < 3; ++i)
        h->call("engine.achievements.AchievementButton" + SEP + "giveIt" + SEP + "KILL3BOSS");
    h->call("engine.achievements.AchievementButton" + SEP + "giveIt" + SEP + "WINNER");
    // Gives the notifications time to slide in, since the click below uses the button's position
    // on screen at that moment.
    h->step(30);
    ASSERT_EQ(Notify::active().size(), 2u);
    EXPECT_TRUE(storedGiven("KILL3BOSS"));
    EXPECT_EQ(storedCount("KILL3BOSS"), 3);

    // The first notification's button, where it stands on screen once slid in.
    engine::MButton* btn = Notify::active().front()->button;
    ASSERT_NE(btn, nullptr);
    h->click(btn->x_Global + 100, btn->y_Global);
    ASSERT_TRUE(h->stepUntil([&] { return sceneName() == "trophyRoom" && settled(); }, 200));
    EXPECT_TRUE(Notify::active().empty()) << "the room hides the notifications of its achievements";

    AchievementButton* kill = ach("KILL3BOSS");
    AchievementButton* winner = ach("WINNER");
    EXPECT_EQ(kill->animation, kill->pic_noGived) << "not celebrated yet";
    // Each celebration starts a countdown of 60 steps, at whose end the layer glides to the next one.
    engine::achievements::MScrollLayer* layer = TrophyRoom::instance()->container;
    // Frame numbers of the two events, with -1 meaning not seen yet; the checks after the wait
    // fail if either never happened.
    long long killAt = -1, nextGlideAt = -1;
    h->stepUntil(
        [&] {
            // The condition doubles as a probe run while stepping: it notes the first frame where
            // KILL3BOSS has been celebrated, then the first where the layer is scrolling towards
            // WINNER. Waiting ends once WINNER's own celebration has begun.
            if (killAt < 0 && !kill->needAnim) killAt = h->frame();
            if (killAt >= 0 && nextGlideAt < 0 && layer->scrolling &&
                layer->targetX == layer->targetFor(*winner).x)
                nextGlideAt = h->frame();
            return !winner->needAnim;
        },
        400);
    ASSERT_GE(killAt, 0);
    ASSERT_GE(nextGlideAt, 0);
    EXPECT_EQ(nextGlideAt - killAt, 60);
    EXPECT_EQ(kill->animation, kill->pic);
    EXPECT_EQ(winner->animation, winner->pic);
    // The room ends on the achievement celebrated last, so the pane must show WINNER's title and
    // text.
    EXPECT_EQ(TrophyRoom::instance()->selected, winner);
    EXPECT_EQ(paneTitle(), "LIBERATOR");
    EXPECT_EQ(paneLines(), (std::vector<std::string>{"You freed the whole galaxy!"}));
}

TEST_F(Achievements, anUnearnedAchievementDescribesItsGoalAndProgress) {
    // Adds 2 in one call, which stays below the goal of 20, so the pane still shows progress for
    // SAVE20.
    AchievementButton::giveIt("SAVE20", 2);
    MStage::showItSceneNow(TrophyRoom::LIB_NAME);
    ASSERT_TRUE(h->stepUntil([&] { return sceneName() == "trophyRoom" && settled(); }, 200));
    struct Case {
        const char* key;
        std::vector<std::string> lines;
    };
    // Three forms of progress are covered: a row of dashes for the small goal of 3 with nothing
    // done, a plain number for the goal of 20, and no progress line at all for BUILD45.
    for (const Case& c : {Case{"KILL3BOSS", {"Destroy the hearts of 3 alien bases.", "PROGRESS:- - -"}},
                          Case{"SAVE20", {"Bring home 20 stranded pilots or engineers.", "PROGRESS:2"}},
                          Case{"BUILD45", {"Build the largest launch pad (port size 45)."}}}) {
        AchievementButton* a = ach(c.key);
        h->click(a->x_Global, a->y_Global);
        // Lets the click be handled and the pane refill before the selection and text are read.
        h->step(2);
        EXPECT_EQ(TrophyRoom::instance()->selected, a) << c.key;
        EXPECT_EQ(paneLines(), c.lines) << c.key;
    }
}

} // namespace achievementstest
