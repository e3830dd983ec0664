// The generated module art: the repair after a render-context loss (rockets, every frame of a
// full ship of different designs, the title: a bound for the repair frame), and one new module
// frame and one new turret frame (a cache miss while a screen builds its modules).
#include "Galaxy.h"
#include "ModuleArt.h"
#include "Player.h"
#include "engine/Context.h"
#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "engine/system/MT.h"
#include "gameObjects/Module.h"
#include "platform/Pictures.h"
#include "platform/gpu/RecordingContext.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using gameObjects::Module;

namespace {

std::unique_ptr<platform::RecordingContext> context;

void setUp() {
    static const bool done = [] {
        platform::Picture::setSearchDirs({std::string(VELLORUM_SOURCE_ASSETS) + "/content/pictures"});
        engine::Lib::readDataTexts(engine::DataFiles::startUp(VELLORUM_SOURCE_ASSETS));
        context = std::make_unique<platform::RecordingContext>();
        context->setRecording(false);
        engine::Context::init(context.get());
        engine::system::MT::initAll();
        Galaxy::init();
        Player::init();
        Module::dragTime = true;
        return true;
    }();
    (void)done;
}

// A full 9 by 5 ship in which every module shows a design of its own where it can: the module
// kinds with generated art at levels 1 to 15.
std::vector<Module*> fullShipOfDesigns() {
    const int kinds[] = {Module::RIFFLE,   Module::LASER,  Module::ROCKET,  Module::SHIELD, Module::FUEL,
                         Module::ALIENGUN, Module::PLASMA, Module::SHIELD2, Module::CRAFTED};
    std::vector<Module*> ship{Module::getNew(Module::CABIN, 1, 200, 0)};
    for (int i = 0; i < 44; ++i) {
        const int type = kinds[i % 9], level = 1 + i % 15;
        ship.push_back(type == Module::CRAFTED
                           ? Module::getNew(type, level, 0, 0, 2 + i, 120, 1 + i % 3, 20, 30)
                           : Module::getNew(type, level, 50.0 * (i % 9), 50.0 * (i / 9)));
    }
    return ship;
}

void BM_RepairAfterContextLoss(benchmark::State& state) {
    setUp();
    static const std::vector<Module*> ship = fullShipOfDesigns();
    for (int id = ModuleArt::FIRST_LETTER; id <= ModuleArt::LAST_LETTER; ++id)
        Player::makeLetter(id);
    for (auto _ : state) {
        state.PauseTiming();
        engine::system::MT::initAll(); // the store rebuilt from the pictures, sets cut back
        state.ResumeTiming();
        Player::recreateTextures(true);
    }
    state.counters["turretFrames"] = Player::st.turrets.size();
    state.counters["moduleFrames"] = Player::st.modules.size();
    state.counters["rockets"] = Player::st.rocketsPainted;
}
BENCHMARK(BM_RepairAfterContextLoss)->Unit(benchmark::kMillisecond);

// One frame painted for a key not seen before (a level 11 design, the most detailed).
void BM_NewFrame(benchmark::State& state) {
    setUp();
    const bool turret = state.range(0) == 1;
    int seed = 1;
    for (auto _ : state) {
        Player::ArtFrame art;
        if (turret)
            benchmark::DoNotOptimize(art.turret(37, ++seed, 11));
        else
            benchmark::DoNotOptimize(art.module(52, ++seed, 11));
        art.release();
    }
}
BENCHMARK(BM_NewFrame)->Arg(0)->Arg(1)->ArgName("turret")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
