#pragma once
// The first screen and the bottom of the scene stack for the whole run. Prepares the generated
// content once per run and repairs it after a render-context loss; reports the launch (and, through
// the stage's exit callback, the exit with the current level) to the analytics. Its buttons are
// data: play/continue and new game lead to the hangar (GameplayScene's continueGame and
// startNewGameSafe), the settings, trophy and records rooms, and the exit question. The records
// room offers the score reached (scoreReached) in its score panel. After a crash the start tells
// the player, once, where the crash report is (tellCrashReport). Nothing here throws; the
// leaderboard operations log what the game services answer.
#include "engine/MScene.h"
#include "engine/system/State.h"

#include <string>

namespace engine {
class MButton;
}

namespace gameObjects::scenes {

class MainMenu : public engine::MScene {
    VELLORUM_CLASS(MainMenu)

    static std::string LEADERBOARDID;
    static std::string IOS_LEADERBOARDID;

    engine::MButton* exitBtn = nullptr; // named child slots
    engine::MDisplayObject* fader = nullptr;
    engine::MButton* playBtn = nullptr; // its label: "CONTINUE" when a game can be continued, else "PLAY"
    bool needIit = true;                // the generated content still has to be prepared

    // Title letter pictures, in the order remakeTitle paints them.
    static constexpr int FIRST_LETTER_ID = 56;
    static constexpr int LAST_LETTER_ID = 67;

    void newPreConstruction() override;
    void constructor() override;
    void onShow() override;

    // The rating prompt's thresholds.
    static constexpr int RATE_LAUNCHES = 2, RATE_EVENTS = 5, RATE_DAYS = 2, RATE_COOL_DOWN_DAYS = 0;

    static void showLeaderboard();
    static void moreGames();
    static void submit(int score);
    static void mobileSubmitClick();
    // One significant event for the rating prompt (the menu's button, and every won level).
    static void rateboxShow();
    static void remakeTitle();

    // The score the records room offers to submit: the number of the level the game kept has
    // reached (0 without a game).
    static int scoreReached();
    // "at level X,Y" from the gameplay scene's current level (0 while it has none).
    static std::string exitLabel();
    // What a new render context needs repainted: galaxy, module art, backdrop.
    static void repairAfterContextLoss();

    // The last run crashed and left the report at `reportPath`: the menu shows a notice with its
    // place and an OK button, now when it is on screen, else when it next shows; once.
    static void tellCrashReport(const std::string& reportPath);
    // The notice's three lines: what happened, the report's file name, its folder ("~" for home).
    static std::string crashNoticeText(const std::string& reportPath);

    struct State {
        State() {}
        std::string crashReportToTell; // a report the player has not seen the notice of yet
    };
    static inline State st;
    static void resetState() { st = {}; }
    static inline const bool stateRegistered_ =
        engine::system::StateRegistry::add("MainMenu", &MainMenu::resetState);

  private:
    static void showCrashNotice();
};

} // namespace gameObjects::scenes
