#include "GameMain.h"

#include <fstream>
#include <sstream>

#include "engine/Context.h"
#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/achievements/AchievementButton.h"
#include "engine/achievements/Notify.h"
#include "engine/achievements/TrophyRoom.h"
#include "engine/reest/Reests.h"
#include "engine/sound/Music.h"
#include "engine/sound/SoundVols.h"
#include "engine/system/Keys.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/MT.h"
#include "engine/system/Settings.h"
#include "platform/Audio.h"
#include "platform/Pictures.h"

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
        platform::Picture::setSearchDirs({assetsDir + "/content/pictures"});
        platform::Audio::setSoundsDir(assetsDir + "/content/sounds");
    }
    std::string* texts[8] = {&c_text,        &c_greest,    &c_classes,    &c_sounds,
                             &c_reflections, &c_sceneslib, &c_objectslib, &c_fonts};
    for (int i = 0; i < 8; ++i)
        *texts[i] = readDataText(assetsDir, DATA_FILES[i]);
    initSettings();
    initScoreService();
    initAnalytics();
}

void GameMain::init() {
    engine::MStage::showItSceneNow(FIRST_SCENE);
}

std::string GameMain::readDataText(const std::string& assetsDir, const std::string& relativePath) {
    std::string path = assetsDir.empty() ? relativePath : assetsDir + "/" + relativePath;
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
    engine::MStage::reset();
    engine::MEngine::resetStatics();
    engine::Context::reset();
    engine::system::Settings::close();
    engine::system::MLocale::reset();
    engine::reest::Reests::reset();
    for (auto& [name, scene] : engine::Lib::staticScenes)
        engine::MStage::forgetTree(scene);
    engine::Lib::reset();
    engine::system::MT::reset();
    engine::system::Keys::resetAll();
    engine::sound::Music::forgetAll();
    engine::sound::SoundVols::reset();
    engine::achievements::AchievementButton::reset();
    engine::achievements::Notify::reset();
    engine::achievements::TrophyRoom::reset();
}

void GameMain::initSettings() {
    using engine::system::Settings;
    if (!Settings::log) Settings::log = [](const std::string& line) { engine::system::log(line); };
    Settings::init(GAME_ID);
}
void GameMain::initScoreService() {}
void GameMain::initAnalytics() {}
