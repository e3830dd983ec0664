// The level's two costs on the recording context (no GPU):
//
// - a level frame at the peak of a wave: the pilot flies an armed ship up a planet of level 60
//   until a wave has spawned in full and holds the camera; from then on nothing dies (enemies
//   and modules keep their hit points topped up) and every frame looks alike. The logic step
//   and the render are timed apart (counters logic_ms, render_ms; the target is logic <= 1.7 ms);
// - the level start-up of the largest planet (127,0: 26 by 128 cells, 138 resources, two spies
//   and the biggest base): the gameplay scene built from the library and shown for the first time
//   — ship, generation with the sky and level repaint, waves, placing, the base — as a first
//   visit of the planet makes it (target <= 50 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "Galaxy.h"
#include "Unit.h"
#include "Wave.h"
#include "engine/Lib.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/system/Settings.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

namespace {

using gameObjects::scenes::GameplayScene;
using Clock = std::chrono::steady_clock;

// Three tanks, two lasers and two rifles around the new-game ship's column.
constexpr const char* ARMED_SHIP =
    "5,1,4,4#5,1,3,4#5,1,5,4#25,1,4,3#0,1,4,2#15,3,3,3#15,3,5,3#10,3,3,2#10,3,5,2";

GameplayScene* playing() {
    return dynamic_cast<GameplayScene*>(engine::MStage::currentScene);
}

void keepAlive(const std::vector<Unit*>& units) {
    for (Unit* u : units)
        if (u && u->currentHP > 0) u->HP = u->currentHP = 1000000000;
}

// The level at the peak of its first full wave, flown by the pilot.
struct WavePeak {
    std::unique_ptr<harness::Harness> h;
    std::unique_ptr<harness::Pilot> pilot;

    bool reach(int X) {
        harness::Options o = harness::Harness::testOptions();
        o.startLevel = std::make_pair(X, 0);
        o.autoplay = true;
        o.ship = ARMED_SHIP;
        h = std::make_unique<harness::Harness>(o);
        pilot = std::make_unique<harness::Pilot>(*h);
        h->setBeforeFrame([this](long long f) {
            pilot->beforeFrame(f);
            keepAlive(Unit::friends);
        });
        if (!h->stepUntil([] { return playing() && !engine::MStage::currentFader; }, 900)) return false;
        // A wave holds the camera and has spawned all of its aliens.
        if (!h->stepUntil(
                [] {
                    return GameplayScene::lockScreenCounter > 0 && !Wave::hasCurrent &&
                           !Unit::enemies.empty();
                },
                30000))
            return false;
        h->setBeforeFrame([this](long long f) {
            pilot->beforeFrame(f);
            keepAlive(Unit::friends);
            keepAlive(Unit::enemies);
        });
        h->step(120); // the swarm closes in
        return playing() != nullptr;
    }
};

void BM_LevelFrameAtWavePeak(benchmark::State& state) {
    WavePeak peak;
    if (!peak.reach(60)) {
        state.SkipWithError("the pilot never met a full wave");
        return;
    }
    double logic = 0, render = 0;
    long long frames = 0;
    const int timeBefore = GameplayScene::time;
    for (auto _ : state) {
        // One display frame as the frame loop runs it: the pilot's keys, one logic step, a render.
        peak.pilot->beforeFrame(0);
        keepAlive(Unit::friends);
        keepAlive(Unit::enemies);
        const auto t0 = Clock::now();
        engine::MStage::updateGlobal();
        engine::MStage::modalDialogStep();
        const auto t1 = Clock::now();
        engine::MStage::renderGlobal();
        const auto t2 = Clock::now();
        logic += std::chrono::duration<double, std::milli>(t1 - t0).count();
        render += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++frames;
    }
    int onLayer = 0;
    if (GameplayScene::mainLayer)
        for (int i = 0; GameplayScene::mainLayer->getChildrenAt(i); ++i)
            ++onLayer;
    state.counters["steps"] = static_cast<double>(GameplayScene::time - timeBefore) / std::max(1LL, frames);
    state.counters["logic_ms"] = logic / std::max(1LL, frames);
    state.counters["render_ms"] = render / std::max(1LL, frames);
    state.counters["enemies"] = static_cast<double>(Unit::enemies.size());
    state.counters["modules"] = static_cast<double>(Unit::friends.size());
    state.counters["layer_objects"] = onLayer;
}
BENCHMARK(BM_LevelFrameAtWavePeak)->Unit(benchmark::kMicrosecond);

void BM_LevelStartUpLargestPlanet(benchmark::State& state) {
    harness::Harness h;
    if (!h.boot()) {
        state.SkipWithError("the game did not start");
        return;
    }
    engine::system::Settings::write("SHIP", ARMED_SHIP);
    GameplayScene::currentLevelX = 127;
    GameplayScene::currentLevelY = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Galaxy::currentTextures = -1; // the level repaint, as on a first visit
        engine::MScene* scene = engine::Lib::loadScene("gameplay");
        state.ResumeTiming();
        scene->onShow();
        state.PauseTiming();
        benchmark::DoNotOptimize(GameplayScene::map.data());
        state.counters["W"] = GameplayScene::W;
        state.counters["H"] = GameplayScene::H;
        state.counters["enemies"] = static_cast<double>(Unit::enemies.size());
        if (GameplayScene::currentScene == scene) {
            GameplayScene::currentScene = nullptr;
            GameplayScene::mainLayer = nullptr;
            GameplayScene::mapGrid = nullptr;
            GameplayScene::ship = nullptr;
        }
        if (Wave::host == static_cast<Wave::Host*>(dynamic_cast<GameplayScene*>(scene))) Wave::host = nullptr;
        scene->remove();
        Unit::clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelStartUpLargestPlanet)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
