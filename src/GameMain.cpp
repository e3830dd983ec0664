#include "GameMain.h"

#include "gameObjects/scenes/GameplayScene.h"

#include <fstream>
#include <sstream>

#include "engine/DataCheck.h"
#include "engine/Lib.h"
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

std::string GameMain::assets_;

const char* const GameMain::DATA_FILES[8] = {
    engine::DataFiles::TEXTS,   engine::DataFiles::TEXTURES,    engine::DataFiles::CLASSES,
    engine::DataFiles::SOUNDS,  engine::DataFiles::REFLECTIONS, engine::DataFiles::SCENES,
    engine::DataFiles::OBJECTS, engine::DataFiles::FONTS,
};

GameMain::GameMain(platform::Platform& platform, const std::string& assetsDir) : engine::MEngine(platform) {
    assets_ = assetsDir;
    engine::system::MLocale::deviceLanguage = platform.language();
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
    engine::MStage::showItSceneNow(FIRST_SCENE);
}

std::string GameMain::readDataText(const std::string& assetsDir, const std::string& relativePath) {
    std::string path = platform::assets::find(assetsDir, relativePath);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        debugOut("data file missing: " + path);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void GameMain::resetForNewRun() {
    // Every subsystem that holds its state in a registered State struct.
    engine::system::StateRegistry::resetAll();
    // The subsystems not converted to a registered State yet.
    engine::MStage::reset();
    engine::MEngine::resetStatics();
    engine::system::Settings::close();
    engine::reest::Reests::reset();
    for (auto& [name, scene] : engine::Lib::staticScenes)
        engine::MStage::forgetTree(scene);
    engine::Lib::reset();
    gameObjects::scenes::GameplayScene::resetState();
}

void GameMain::initSettings() {
    using engine::system::Settings;
    if (!Settings::log) Settings::log = [](const std::string& line) { engine::system::log(line); };
    // Two games on one data folder would interleave their writes: the second one stops here
    // (platform::StorageError "the game is already running with the data folder ...").
    platform::Storage::lockRoot();
    Settings::init(GAME_ID);
}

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
    engine::ads::LocalRatePrompt::countLaunch();
    engine::ads::GoogleAnality::init(engine::ads::GoogleAnality::PROPERTY);
}
