// The records room and the score panel in the shipped game, with the web service played by a fake
// HTTP client: pages and places, the player's own lines, stale and missing answers, the offline
// notice with local records, and the typed name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/MButton.h"
#include "engine/MMovieClip.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/HiscoreManager.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/achievements/RecordsRoom.h"
#include "engine/achievements/ScoreCodec.h"
#include "engine/achievements/SubmitDialogue.h"
#include "engine/system/Base64.h"
#include "engine/system/Call.h"
#include "engine/system/Settings.h"
#include "harness/Harness.h"
#include "platform/Http.h"

namespace recordstest {

using engine::MStage;
using engine::achievements::HiscoreManager;
using engine::achievements::RecordsRoom;
using engine::achievements::SubmitDialogue;
using engine::system::Settings;
namespace cs = engine::achievements::scores;

// Taken from the codec itself, so the answers put together by hand here split exactly where the
// game's parser splits them.
const std::string S = cs::SEP;
// Two pages in one answer. The first names id 7 as the player's own and lists ann (id 1, 900) and
// bob (id 7, 850). After the second pair of "-" fields comes a page with ann alone and no id of
// the player's.
const std::string EXAMPLE = "yourID" + S + "7" + S + "-" + S + "-" + S + "1" + S + "ann" + S + "900" + S +
                            "7" + S + "bob" + S + "850" + S + "-" + S + "-" + S + "1" + S + "ann" + S + "900";

// One record as read back from the display tree, not from the parsed answer, so the tests check
// what the room really built. A text that has no field in the line reads "(none)".
struct Line {
    std::string name, score, place;
    int star = -1;   // medal frame, -1 without a medal
    double you = -1; // alpha of the "you" marker, -1 without one
};

// The fake client goes in before the game boots and comes out only after the harness is gone, so
// the game has it in place for its whole life. The service address is set after the boot; a test
// that wants another one must set it before it opens the room.
class Records : public ::testing::Test {
  protected:
    platform::FakeHttp http;
    std::unique_ptr<harness::Harness> h;
    void SetUp() override {
        platform::Http::install(&http);
        h = std::make_unique<harness::Harness>();
        ASSERT_TRUE(h->boot());
        HiscoreManager::setServiceAddress("http://scores.test");
    }
    void TearDown() override {
        h.reset();
        platform::Http::install(nullptr);
    }
    // Null while another scene is current, so check it, or wait with inRoom(), before using the
    // result.
    RecordsRoom* room() { return dynamic_cast<RecordsRoom*>(h->scene()); }
    // True only once the fade has ended and no dialogue lies over the room.
    bool inRoom() { return room() && !MStage::currentFader && !MStage::modalDialog; }
    // Requests are numbered from 1 in the order sent, and 0 stands for the latest: with two
    // requests sent, 0 becomes 2, which is http.requests[1].
    void answer(const std::string& body, long long number = 0) {
        platform::HttpAnswer a;
        a.outcome = platform::HttpAnswer::Outcome::Ok;
        a.status = 200;
        a.body = body;
        http.answer(number ? number : static_cast<long long>(http.requests.size()), a);
    }
    // The record lines in the layer, top to bottom.
    std::vector<Line> lines() {
        std::vector<Line> out;
        // Needs the room to be the current scene, since room() is not checked here. Children of
        // the layer that are not movie clips are passed over, and the rest keep the order of the
        // child list.
        for (engine::MDisplayObject* c : room()->layer->childrens) {
            auto* line = dynamic_cast<engine::MMovieClip*>(c);
            if (!line) continue;
            // The fields hang on the first child of the line, not on the line itself.
            auto* content = dynamic_cast<engine::MDisplayObjectContainer*>(line->getChildrenAt(0));
            Line l;
            // "(none)" tells a missing field from one that is there but empty.
            auto text = [&](const char* n) {
                auto* t = dynamic_cast<engine::MTextField*>(content->getChildrenByName(n));
                return t ? t->getText() : std::string("(none)");
            };
            l.name = text("nm");
            l.score = text("score");
            l.place = text("place");
            // Frames count from 0, so the first place reads 0 and the second 1; a line without a
            // medal keeps -1.
            if (auto* s = dynamic_cast<engine::MSprite*>(content->getChildrenByName("star")))
                l.star = s->frame;
            if (auto* y = content->getChildrenByName("you")) l.you = y->alpha;
            out.push_back(l);
        }
        return out;
    }
    // Undoes the query value in reverse order, percent signs first and then the codec, and gives
    // "name|score". A request that carries neither therefore reads "|". An index past the last
    // request throws.
    std::string requestName(std::size_t i) {
        const std::string& url = http.requests.at(i).url;
        auto req = cs::decodeRequest(cs::percentDecode(url.substr(url.find("?r=") + 3)));
        return req ? req->name + "|" + req->score : "(malformed)";
    }
};

TEST_F(Records, theRoomListsTodaysRecordsWithMedalsPlacesAndThePlayersOwnLineMarked) {
    Settings::writePermanent("myRecords_1", ",,"); // empty ids never match a record without an id
    RecordsRoom::show();
    ASSERT_TRUE(h->stepUntil([&] { return inRoom(); }, 200));
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(requestName(0), "|") << "the room only reads the tables";
    EXPECT_NE(http.requests[0].url.find("http://scores.test/hiscores/?r="), std::string::npos);
    answer(EXAMPLE);
    h->step(2);
    std::vector<Line> l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].name, "ann");
    EXPECT_EQ(l[0].star, 0);
    EXPECT_EQ(l[0].place, "(none)") << "places 1 to 3 show a medal, no number";
    EXPECT_EQ(l[0].you, -1);
    EXPECT_EQ(l[1].name, "bob");
    EXPECT_EQ(l[1].star, 1);
    EXPECT_EQ(l[1].you, 1) << "the answer's own id, at full opacity";
    // The id the answer gave for the first page is now stored under that page's number.
    EXPECT_EQ(Settings::readPermanent("myRecords_0"), "7");

    // The all-time page has no record of the player's: its list is stored empty.
    h->click(90, 215);
    h->step(3);
    EXPECT_EQ(RecordsRoom::st.pageShown, 1);
    // The ",," written at the start has been replaced, since the second page of the answer names
    // no id.
    EXPECT_EQ(Settings::readPermanent("myRecords_1"), "");
}

TEST_F(Records, onlyTheLatestRequestsAnswerFillsTheRoomAndAMissingAnswerEndsWithANotice) {
    RecordsRoom::show();
    h->step(5);
    // Both requests are now open, so the answers below must be given by number.
    RecordsRoom::show(); // asked again before the first answer
    ASSERT_TRUE(h->stepUntil([&] { return inRoom(); }, 200));
    ASSERT_EQ(http.requests.size(), 2u);
    // This body is well formed, so only its being the answer to request 1 can keep it out of the
    // room.
    answer("1" + S + "old" + S + "5", 1);
    h->step(2);
    EXPECT_FALSE(RecordsRoom::st.pages) << "a stale answer is dropped";

    platform::HttpAnswer late;
    late.outcome = platform::HttpAnswer::Outcome::TimedOut;
    late.error = "timed out";
    http.answer(2, late);
    h->step(2);
    ASSERT_NE(room()->notice, nullptr);
    EXPECT_TRUE(room()->notice->visible);
    EXPECT_EQ(room()->notice->getText(), "Score service did not answer: your own records");
    // The limit travels with the request itself.
    EXPECT_EQ(http.requests[1].timeoutMs, HiscoreManager::TIMEOUT_MS);
    h->key(27);
    EXPECT_TRUE(h->stepUntil([&] { return h->scene() && h->scene()->nameInLib == "mainMenu"; }, 200))
        << "the room closes by back";
}

TEST_F(Records, withoutAServiceTheRoomSaysSoAndShowsTheLocalRecords) {
    // Undoes the address from SetUp before the room opens, so no request can go out.
    HiscoreManager::setServiceAddress("");
    HiscoreManager::keepLocalRecord("ACE", 40);
    HiscoreManager::keepLocalRecord("ZED", 90);
    RecordsRoom::show();
    ASSERT_TRUE(h->stepUntil([&] { return inRoom(); }, 200));
    h->step(2);
    EXPECT_TRUE(http.requests.empty()) << "nothing is sent without an address";
    EXPECT_EQ(room()->notice->getText(), "Online records are off: your own records");
    std::vector<Line> l = lines();
    ASSERT_EQ(l.size(), 2u);
    // Kept as 40 and then 90 but listed as 90 and then 40: the order follows the score, not the
    // time of keeping.
    EXPECT_EQ(l[0].name, "ZED");
    EXPECT_EQ(l[1].score, "40");
}

TEST_F(Records, theScorePanelTakesTypedLettersDigitsAndSpacesAndSendsTheNameWithTheScore) {
    RecordsRoom::showScore(12);
    h->step(2);
    auto* panel = dynamic_cast<SubmitDialogue*>(h->scene()->getChildrenByName("scoresUI"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->scoreTxt->getText(), "12");
    // Up and F1 type nothing (key codes are never characters); Left, Backspace and Delete remove one.
    struct Case {
        // All texts of a case go in first and the keys after them, so the removing keys work on
        // the finished name.
        std::vector<std::string> typed;
        std::vector<int> keys;
        std::string name;
    };
    // In the second case "&", "(" and ")" are dropped, leaving "AB", and Left (37) takes the B. In
    // the third, U+241E is dropped and the Cyrillic letter is kept and raised to its capital. The
    // fourth types 17 letters and keeps 16.
    for (const Case& c : {Case{{"ace 7"}, {}, "ACE 7"}, Case{{"a&(b)"}, {38, 112, 37}, "A"},
                          Case{{"x\xE2\x90\x9Ey", "\xD0\xB6"}, {}, "XY\xD0\x96"},
                          Case{{"abcdefghijklmnopq"}, {}, "ABCDEFGHIJKLMNOP"}, Case{{"abc"}, {8, 46}, "A"}}) {
        // The name is static and outlives each case, so without this the next one would add to it.
        SubmitDialogue::playerName.clear();
        for (const std::string& t : c.typed)
            h->text(t);
        for (int k : c.keys)
            h->key(k);
        h->step(1);
        EXPECT_EQ(SubmitDialogue::playerName, c.name);
        EXPECT_EQ(panel->nameTxt->getText(), c.name);
    }
    SubmitDialogue::playerName.clear();
    h->text("ace");
    h->step(1);
    h->click(375, 340);
    ASSERT_TRUE(h->stepUntil([&] { return inRoom(); }, 200));
    // A single request both hands in the score and serves the room that opens after it.
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(requestName(0), "ACE|12") << "the typed name reaches the service";
    EXPECT_EQ(Settings::readPermanent("playerName"), "ACE");
    // The score is kept locally as well, even with a service address set.
    ASSERT_EQ(HiscoreManager::localRecords().size(), 1u);
}

} // namespace recordstest
