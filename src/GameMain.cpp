#include "GameMain.h"

#include <fstream>
#include <sstream>

#include "engine/MStage.h"

std::string GameMain::assets_;

GameMain::GameMain(platform::Platform& platform, const std::string& assetsDir) : engine::MEngine(platform) {
    assets_ = assetsDir;
    std::string* texts[8] = {&c_text, &c_greest, &c_classes, &c_sounds,
                             &c_reflections, &c_sceneslib, &c_objectslib, &c_fonts};
    for (int i = 0; i < 8; ++i) *texts[i] = readDataText(assetsDir, DATA_FILES[i]);
    initSettings();
    initScoreService();
    initAnalytics();
}

void GameMain::init() { engine::MStage::showItSceneNow(FIRST_SCENE); }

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
}

void GameMain::initSettings() {}
void GameMain::initScoreService() {}
void GameMain::initAnalytics() {}
