#pragma once
// The game in the in-process harness, continued into the hangar from a store prepared beforehand:
// the hangar's scene, its ports and store, and drags as a player makes them.
#include <gtest/gtest.h>

#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/system/Call.h"
#include "engine/system/Settings.h"
#include "gameObjects/Acceptor.h"
#include "gameObjects/Module.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/Hangar.h"
#include "harness/Harness.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace hangarscenetest {

using engine::MStage;
using engine::system::Settings;
using gameObjects::Acceptor;
using gameObjects::Module;
using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::Hangar;

const std::string SEP(engine::system::CALL_SEPARATOR);

// The screen point of a port cell (x -4..4, y 0 bottom..4 top).
inline double portX(int x) {
    return 492 + 50 * x;
}
inline double portY(int y) {
    return 398 - 50 * y;
}

class GameInHangar : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vellorum-hangar-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        h.reset();
        std::filesystem::remove_all(dir);
    }
    // A game store prepared before the game starts (keys of the game store).
    void storeHolds(const nlohmann::json& keys) {
        std::ofstream(dir / (std::string("vellorum") + Settings::GAME_ID + ".json")) << keys.dump();
    }
    void open() {
        harness::Options o = harness::Harness::testOptions();
        o.dataDir = dir.string();
        h = std::make_unique<harness::Harness>(o);
        ASSERT_TRUE(h->boot());
        h->call("gameObjects.scenes.GameplayScene" + SEP + "continueGame");
        ASSERT_TRUE(
            h->stepUntil([] { return (hangar() || sceneIs("mapScene")) && !MStage::currentFader; }, 300))
            << "no hangar";
        // The menu's continue of a won level shows the map over the hangar: closed, the hangar stays.
        if (sceneIs("mapScene")) MStage::closeCurrentScene();
        ASSERT_TRUE(h->stepUntil([] { return hangar() && !MStage::currentFader; }, 300)) << "no hangar";
        h->step(30);
    }
    static Hangar* hangar() { return dynamic_cast<Hangar*>(MStage::currentScene); }
    static bool sceneIs(const std::string& name) {
        return MStage::currentScene && MStage::currentScene->nameInLib == name;
    }
    // A level played and left (the level's own arrival call), then the hangar shown again.
    void comeBackFromALevel() {
        GameplayScene::hangar().playArrival();
        MStage::showItSceneNow("settings");
        ASSERT_TRUE(h->stepUntil([] { return sceneIs("settings") && !MStage::currentFader; }, 300));
        MStage::closeCurrentScene();
    }
    static Acceptor* port(int x, int y) {
        for (Acceptor* a : Hangar::aliveAcceptors)
            if (a->isSingle && a->x_Global == portX(x) && a->y_Global == portY(y)) return a;
        return nullptr;
    }
    static Module* on(int x, int y) {
        Acceptor* a = port(x, y);
        return a && a->currentModule && a->currentModule->acceptor == a ? a->currentModule : nullptr;
    }
    static Module* inStore(int type) {
        for (Module* m : hangar()->defaultAcceptor->modules)
            if (m->type == type) return m;
        return nullptr;
    }
    static std::vector<int> storeTypes() {
        std::vector<int> out;
        for (Module* m : hangar()->defaultAcceptor->modules)
            out.push_back(m->type);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Presses on the module, moves it in two steps and lets go at the point.
    void drag(Module* m, double x, double y) {
        ASSERT_NE(m, nullptr);
        const double fx = m->x_Global, fy = m->y_Global;
        h->down(fx, fy);
        h->step(1);
        h->move((fx + x) / 2, (fy + y) / 2);
        h->step(2);
        h->move(x, y);
        h->step(3);
        h->up(x, y);
        h->step(30);
    }
    int crystalsShown() const { return std::stoi(hangar()->crystallsCounter->getText()); }

    std::filesystem::path dir;
    std::unique_ptr<harness::Harness> h;
};

} // namespace hangarscenetest
