/*
 * Boots the game around the engine and takes it down again. The constructor points pictures and
 * sounds at the assets folder, reads the data texts, then starts settings, score service and
 * analytics, and applies the window option last; init() shows the first scene. The services belong
 * to the instance but are registered with platform::Services as bare pointers, so the destructor
 * withdraws them before their owners go. The data folder stays locked from the settings step until
 * the destructor's end.
 */
#include "GameMain.h"

#include "gameObjects/scenes/GameplayScene.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "engine/MEngineLinks.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/achievements/HiscoreManager.h"
#include "engine/ads/GoogleAnality.h"
#include "engine/ads/LocalServices.h"
#include "engine/reest/Reests.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "engine/system/State.h"
#include "gameObjects/scenes/SettingsScene.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Pictures.h"
#include "platform/Services.h"
#include "platform/Storage.h"

// The constructor stores entry i in texts[i], so the two lists must change together. missingData()
// also compares its count with the literal 8.
const char* const GameMain::DATA_FILES[8] = {
    engine::DataFiles::TEXTS,   engine::DataFiles::TEXTURES,    engine::DataFiles::CLASSES,
    engine::DataFiles::SOUNDS,  engine::DataFiles::REFLECTIONS, engine::DataFiles::SCENES,
    engine::DataFiles::OBJECTS, engine::DataFiles::FONTS,
};

GameMain::GameMain(platform::Platform& platform, const std::string& assetsDir) : engine::MEngine(platform) {
    assets_ = assetsDir;
    engine::system::MLocale::deviceLanguage = platform.language();
    // With an empty folder name the search directories stay as they were, but the data texts are
    // still looked up.
    if (!assetsDir.empty()) {
        platform::Picture::setSearchDirs(platform::assets::subDirs(assetsDir, "content/pictures"));
        platform::Audio::setSoundsDirs(platform::assets::subDirs(assetsDir, "content/sounds"));
    }
    std::string* texts[8] = {&c_text,        &c_greest,    &c_classes,    &c_sounds,
                             &c_reflections, &c_sceneslib, &c_objectslib, &c_fonts};
    for (int i = 0; i < 8; ++i)
        *texts[i] = readDataText(assetsDir, DATA_FILES[i]);
    initSettings();
    initScoreService();
    initAnalytics();
    // The window as the player left it (fullscreen or not).
    gameObjects::scenes::SettingsScene::applyWindowOption(platform);
}

void GameMain::init() {
    // Without its first scene the game would show an empty black screen: that is a failed start.
    if (!engine::links::hasScene(FIRST_SCENE))
        throw std::runtime_error(std::string("the scene library (") + engine::DataFiles::SCENES +
                                 ") has no scene \"" + FIRST_SCENE + "\"");
    engine::MStage::showItSceneNow(FIRST_SCENE);
}

// The error_code overloads turn a file system error into "missing" instead of an exception. An
// empty result means that nothing is lacking.
std::string GameMain::missingData(const std::string& assetsDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir, ec))
        return "the assets folder " + assetsDir + " does not exist";
    std::string missing;
    int count = 0;
    for (const char* file : DATA_FILES) {
        std::string path = platform::assets::find(assetsDir, file);
        if (std::filesystem::is_regular_file(path, ec)) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(file);
        ++count;
    }
    if (count == 0) return {};
    if (count == 8) return "the assets folder " + assetsDir + " holds none of the game's data files (data/*)";
    return "the assets folder " + assetsDir + " lacks " + missing;
}

std::string GameMain::readDataText(const std::string& assetsDir, const std::string& relativePath) {
    std::string path = platform::assets::find(assetsDir, relativePath);
    // Binary mode keeps the bytes as stored, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::system::problem("data file missing: " + path);
        return {};
    }
    std::ostringstream text;
    // Inserting an empty buffer sets the stream's fail bit, yet str() still works: an empty file
    // gives an empty text with no problem line.
    text << in.rdbuf();
    return text.str();
}

void GameMain::resetForNewRun() {
    // Every subsystem holds its process-wide state in a registered State struct.
    engine::system::StateRegistry::resetAll();
}

void GameMain::initSettings() {
    using engine::system::Settings;
    // A log hook that is already installed stays in place.
    if (!Settings::log) Settings::log = [](const std::string& line) { engine::system::log(line); };
    // Two games on one data folder would interleave their writes: the second one stops here
    // (platform::StorageError "the game is already running with the data folder ...").
    platform::Storage::lockRoot();
    Settings::init(GAME_ID);
}

// The casts pick the provide() overload, which a bare nullptr could not. The members are destroyed
// after this body, so no registered pointer outlives its object. The destructor is defined here
// because the header only declares the service classes, and unique_ptr needs the full types to
// delete them.
GameMain::~GameMain() {
    platform::Services::provide(static_cast<platform::GameServices*>(nullptr));
    platform::Services::provide(static_cast<platform::Analytics*>(nullptr));
    platform::Services::provide(static_cast<platform::RatePrompt*>(nullptr));
    platform::Storage::unlockRoot();
}

void GameMain::initScoreService() {
    leaderboard_ = std::make_unique<engine::ads::LocalLeaderboard>();
    platform::Services::provide(leaderboard_.get());
    engine::achievements::HiscoreManager::init();
}

void GameMain::initAnalytics() {
    analytics_ = std::make_unique<engine::ads::LocalAnalytics>();
    rating_ = std::make_unique<engine::ads::LocalRatePrompt>();
    platform::Services::provide(analytics_.get());
    platform::Services::provide(rating_.get());
    // Runs once for each GameMain, so a process that boots several counts a launch for each.
    engine::ads::LocalRatePrompt::countLaunch();
    engine::ads::GoogleAnality::init(engine::ads::GoogleAnality::PROPERTY);
}
