/*
 * Connects the menu to the rest of the game through static functions, so the stage, the engine and
 * the records room can call them without holding a menu. Construction hooks up the exit report and
 * the offered score; each showing then sets the context-loss repair, prepares the generated
 * content if that is still due, and updates the play label. A crash report's path waits in the
 * shared state until a notice can be shown. Gameplay values are partly read directly and partly
 * looked up by name, with a fallback for a missing answer.
 */
#include "gameObjects/scenes/MainMenu.h"

#include "Galaxy.h"
#include "Player.h"
#include "engine/MButton.h"
#include "engine/MEngine.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/AchievementButton.h"
#include "engine/achievements/HiscoreManager.h"
#include "engine/achievements/RecordsRoom.h"
#include "engine/ads/GoogleAnality.h"
#include "engine/ads/RateBoxManager.h"
#include "engine/system/Arith.h"
#include "engine/system/Call.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "gameObjects/Background.h"
#include "gameObjects/LevelColours.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace gameObjects::scenes {

std::string MainMenu::LEADERBOARDID = "vellorum_levels";
std::string MainMenu::IOS_LEADERBOARDID;

VELLORUM_REFLECT(gameObjects::scenes::MainMenu, "gameObjects.scenes.MainMenu", engine::MScene,
                 V_FIELD(LEADERBOARDID) V_FIELD(IOS_LEADERBOARDID) V_SLOT(exitBtn) V_SLOT(fader)
                     V_SLOT(playBtn) V_FIELD(needIit) V_METHOD(showLeaderboard) V_METHOD(moreGames)
                         V_METHOD(submit) V_METHOD(mobileSubmitClick) V_METHOD(rateboxShow)
                             V_METHOD(remakeTitle))

namespace {
const std::string SEP(engine::system::CALL_SEPARATOR);
const std::string GAMEPLAY = "gameObjects.scenes.GameplayScene";

// A number the gameplay scene keeps, or 0 while there is no such member.
int gameplayNumber(const std::string& member) {
    // The name may lead to a field or a method. A method is called and its result used, and
    // anything that is not a number ends as 0.
    engine::system::Value v = engine::system::getObjectByName(GAMEPLAY + SEP + member, nullptr);
    if (v.isMethod()) v = engine::system::call(GAMEPLAY + SEP + member, nullptr);
    return v.isNumber() ? arith::toInt(v.asNumber()) : 0;
}
} // namespace

void MainMenu::newPreConstruction() {
    MScene::newPreConstruction();
    exitBtn = nullptr;
    fader = nullptr;
    playBtn = nullptr;
    needIit = true;
}

void MainMenu::constructor() {
    MScene::constructor();
    // The lambda captures nothing and builds its label when it is called, so it reports the level
    // at the exit and not the one at launch.
    engine::MStage::onExitCallback = [] {
        engine::ads::GoogleAnality::trackEvent("System", "Exit", exitLabel());
    };
    engine::ads::GoogleAnality::trackEvent("System", "GameLaunched", "game started");
    needIit = true;
    engine::achievements::HiscoreManager::showAfterSubmit = false;
    engine::achievements::RecordsRoom::st.localBoard = LEADERBOARDID;
    // A function is handed over instead of a number, so the score is worked out when it is asked
    // for.
    engine::achievements::RecordsRoom::st.offeredScore = [] { return scoreReached(); };
}

void MainMenu::onShow() {
    engine::MEngine::onContextCreatedCallback = &MainMenu::repairAfterContextLoss;
    engine::achievements::AchievementButton::giveCallback = nullptr; // awards need nothing of the menu
    // The menu can be shown many times in a run, and the flag keeps the costly preparation to the
    // first. It belongs to the instance, so a newly constructed menu prepares again.
    if (needIit) {
        Galaxy::init();
        LevelColours::install();
        Player::init();
        needIit = false;
    }
    if (fader) fader->visible = true;
    // The play button says what it will do: continue the game kept, or start one.
    if (playBtn && playBtn->label)
        playBtn->label->setTranslatableText(GameplayScene::continuePossible() ? "CONTINUE" : "PLAY");
    // Picks up a report that arrived while another scene was on screen.
    showCrashNotice();
}

// An empty path is ignored, and a second report arriving before the notice is shown replaces the
// first.
void MainMenu::tellCrashReport(const std::string& reportPath) {
    if (reportPath.empty()) return;
    st.crashReportToTell = reportPath;
    if (dynamic_cast<MainMenu*>(engine::MStage::currentScene)) showCrashNotice();
}

void MainMenu::showCrashNotice() {
    if (st.crashReportToTell.empty()) return;
    // The text has to be built before the path is cleared, as it is made from that same string.
    const std::string text = crashNoticeText(st.crashReportToTell);
    st.crashReportToTell.clear(); // told once, whatever the player does with the notice
    engine::MStage::showQuestion(engine::system::MLocale::g("CRASH_TITLE"), text, "OK");
}

// With HOME set to "/home/u", the report "/home/u/game/crash.txt" is shown as file "crash.txt" in
// folder "~/game". Without HOME the folder is shown in full.
std::string MainMenu::crashNoticeText(const std::string& reportPath) {
    const std::filesystem::path report(reportPath);
    std::string folder = report.parent_path().string();
    // The home folder as "~": the place stays readable on the panel's line.
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::string h = home;
        // Trailing slashes would spoil the comparison below, so "/home/u/" becomes "/home/u". A
        // lone "/" is kept.
        while (h.size() > 1 && h.back() == '/')
            h.pop_back();
        // The added slash keeps a neighbour such as "/home/u2" from passing as a folder inside
        // "/home/u".
        if (folder == h || folder.starts_with(h + "/")) folder = "~" + folder.substr(h.size());
    }
    return engine::system::MLocale::g("CRASH_TEXT") + "\n" + engine::system::MLocale::g("CRASH_REPORT") +
           " " + report.filename().string() + "\n" + folder;
}

void MainMenu::repairAfterContextLoss() {
    Galaxy::recreateTexturesAfterContextLose();
    Player::recreateTextures(true);
    Background::createBGtextures();
}

int MainMenu::scoreReached() {
    const int kept = arith::toInt(engine::system::Settings::readNumber("currentLevelX", 0));
    // The larger of the live level number and the saved one wins, so a saved game counts before it
    // has been loaded: 0 live and 7 saved give 7.
    return std::max(GameplayScene::getCurrentLevelNum(), kept);
}

std::string MainMenu::exitLabel() {
    return "at level " + std::to_string(gameplayNumber("currentLevelX")) + "," +
           std::to_string(gameplayNumber("currentLevelY"));
}

void MainMenu::showLeaderboard() {
    engine::achievements::HiscoreManager::showLeaderboard(LEADERBOARDID, IOS_LEADERBOARDID);
}

void MainMenu::moreGames() {
    showLeaderboard();
}

void MainMenu::submit(int score) {
    engine::achievements::HiscoreManager::submitScores(LEADERBOARDID, score, IOS_LEADERBOARDID);
}

void MainMenu::mobileSubmitClick() {
    engine::system::Value v = engine::system::call(GAMEPLAY + SEP + "getCurrentLevelNum", nullptr);
    // Without a number nothing is submitted, unlike gameplayNumber, whose fallback of 0 would be
    // sent as a real score.
    if (v.isNumber()) submit(arith::toInt(v.asNumber()));
}

void MainMenu::rateboxShow() {
    engine::ads::RateBoxManager::incrementEvent(RATE_LAUNCHES, RATE_EVENTS, RATE_DAYS, RATE_COOL_DOWN_DAYS);
}

void MainMenu::remakeTitle() {
    // Both ends are included, so ids 56 to 67 make twelve pictures.
    for (int id = FIRST_LETTER_ID; id <= LAST_LETTER_ID; ++id)
        Player::makeLetter(id);
}

} // namespace gameObjects::scenes
