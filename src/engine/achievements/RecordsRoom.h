#pragma once
// The records room (scene "recordsRoom"): today's and the all-time tables of the web score service,
// one "recordLine" per record in the scroll layer "layer" (places 1 to 3 with a medal, the others
// with their number; the player's own records marked by the line's "you" child, fainter for older
// ones), switched by the scene's direct child buttons whose tag is the page they show (0 today,
// 1 all time). The shown page's button dims and slides 30 units right.
//
// A third page (tag 2, LOCAL_PAGE) is "this computer": the local leaderboard's best score of each
// player name (engine/ads/LocalServices.h), always available, the current player's line marked;
// showLocal opens the room on it (the desktop's way of showing a leaderboard).
//
// The button "offerBtn" (anywhere in the room but not a direct child) opens the score panel with
// the score the game offers (st.offeredScore, set by the game); it is hidden while there is none
// (no game, or a score of 0). A score submitted from the panel is shown in the room where it
// stands: the room asks for the tables again in place, it does not open over itself.
//
// The tables are asked for when the room opens (show, or open after a submission). Without a web
// service, or when it cannot be reached, does not answer in time or answers nonsense, the text
// field "notice" says so and the room lists the player's local records instead: a failure never
// looks like a success. Otherwise, on a page without records, the notice says there are none yet.
// The back button must not be a direct child with tag 0 or 1.
// Nothing here throws; a page the answer lacks closes the room.
#include "engine/MScene.h"
#include "engine/achievements/HiscoreManager.h"
#include "engine/system/State.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class MButton;
class MMovieClip;
class MTextField;
} // namespace engine

namespace engine::achievements {

class MScrollLayer;

class RecordsRoom : public MScene {
    VELLORUM_CLASS(RecordsRoom)

    static constexpr const char* LIB_NAME = "recordsRoom";
    static constexpr double FIRST_LINE_Y = 100;
    static constexpr double LINE_STEP = 40;
    static constexpr double MEDAL_EXTRA = 10;
    static constexpr int32_t LOCAL_PAGE = 2;

    MMovieClip* waiter = nullptr; // named child slots
    MScrollLayer* layer = nullptr;
    MTextField* notice = nullptr;
    std::map<MButton*, double> authoredX; // of the direct child buttons

    struct State {
        State() {}
        RecordsRoom* room = nullptr; // the room being shown
        int32_t pageShown = -1;
        bool pageEmpty = false; // the page shown has no records
        std::optional<std::vector<scores::Page>> pages;
        bool waiting = false;
        WebFailure failure = WebFailure::None;
        int32_t startPage = 0;                 // the page the room opens on
        std::string localBoard;                // the leaderboard of the local page ("": see localBoardPage)
        std::function<int32_t()> offeredScore; // the player's score to submit (none or 0: no offer)
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(RecordsRoom)

    // Asks for the tables and opens the room.
    static void show();
    // The same after a submission: sends name and score with the request.
    static void open(const std::string& name, const std::string& score, int32_t startPage = 0);
    // Opens the room on the local page of that leaderboard.
    static void showLocal(const std::string& leaderboard);
    // Builds the score panel ("scoresUI") with the score and its leaderboard ids in the current scene.
    static void showScores(uint32_t score, const std::string& scoreText, const std::string& leaderboard = "",
                           const std::string& leaderboard2 = "");
    // The same for a call path: the score as its own text.
    static void showScore(int32_t score);
    void showDaily();
    void showOweral();
    void showThisComputer();
    // The score panel with the offered score for the local page's leaderboard (nothing without one).
    void offerScore();
    void showPage(int32_t page);

    void newPreConstruction() override;
    void constructor() override;
    void onShow() override;
    void onHide() override;
    void update() override;

    // The player's own record ids of a page as stored ("myRecords_" + page), without empty ids.
    static std::vector<std::string> storedOwnIds(int32_t page);
    // Pages made of the local records when the web service gives none (today's, then all).
    static std::vector<scores::Page> localPages();
    // The local leaderboard's page: st.localBoard, else the board of this run's last submission,
    // else the first board kept. The current player's line is "yours".
    static scores::Page localBoardPage();
    // The text key of the notice for a failure ("" for none).
    static std::string noticeKey(WebFailure failure, bool waiting);

  private:
    static void answered(const WebResult& r);
    void showNotice();
};

} // namespace engine::achievements
