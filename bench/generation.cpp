// Level generation cost: the full build of the largest levels (without
// painting), all 640 planet names, and the module catalogue.
#include "Galaxy.h"
#include "Player.h"
#include "Random.h"
#include "Wave.h"
#include "engine/system/MLocale.h"
#include "gameObjects/Module.h"
#include "generators/AlienBaseGenerator.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

// Times the parts of level generation: a whole level, the tile view refresh, the planet names, the
// module catalogue and a single random draw. All but the random draw first call loadTexts, which
// loads the texts and sets up the Galaxy once per process, outside the timed loops. The generators
// work through static state in Galaxy, so each result replaces the one before it.
void loadTexts() {
    static bool done = false;
    if (done) return;
    done = true;
    std::ifstream in(std::string(VELLORUM_SOURCE_ASSETS) + "/data/texts.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    engine::system::MLocale::init(s.str());
    Galaxy::init();
}

void BM_FullLevel(benchmark::State& state) {
    loadTexts();
    const int X = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Galaxy::currentTextures = -1; // repaint plan every time, as on a first visit
        Galaxy::generate(X, 0);
        Wave::init(Galaxy::xyToSeed(X, 0));
        // Must follow Galaxy::generate, since the lair position and isGround are read from what it
        // leaves in Galaxy.
        auto base = generators::AlienBaseGenerator::generate(
            X, 0, Galaxy::xyToSeed(X, 0), Galaxy::mapGenerator.alienLairX, Galaxy::mapGenerator.alienLairY,
            Galaxy::isGround);
        benchmark::DoNotOptimize(base.placements.data());
        benchmark::DoNotOptimize(Galaxy::tiles.data());
    }
    state.counters["cells"] = Galaxy::W * Galaxy::H;
}
BENCHMARK(BM_FullLevel)->Arg(0)->Arg(80)->Arg(127)->Unit(benchmark::kMicrosecond);

void BM_TileSweep(benchmark::State& state) {
    loadTexts();
    // Generated once, so each pass refreshes the same map.
    Galaxy::generate(127, 0);
    for (auto _ : state) {
        Galaxy::refreshMapTileView();
        benchmark::DoNotOptimize(Galaxy::tiles.data());
    }
}
BENCHMARK(BM_TileSweep)->Unit(benchmark::kMicrosecond);

void BM_AllNames(benchmark::State& state) {
    loadTexts();
    for (auto _ : state) {
        // Five Y values for each X: 640 names means X runs from 0 to 127.
        for (int X = 0; X <= Galaxy::MAXLEVEL; ++X)
            for (int Y = -2; Y <= 2; ++Y) {
                Galaxy::generateName(Galaxy::xyToSeed(X, Y));
                benchmark::DoNotOptimize(Galaxy::name.data());
            }
    }
}
BENCHMARK(BM_AllNames)->Unit(benchmark::kMicrosecond);

void BM_Catalogue(benchmark::State& state) {
    const int types[] = {0, 1, 2, 3, 5, 10, 15, 20, 25, 30, 35, 36, 40};
    for (auto _ : state) {
        Player::initModilesTable(); // empty caches: every level computed
        // 13 types at 20 levels make 260 modules per pass.
        for (int t : types)
            for (int level = 1; level <= 20; ++level) {
                gameObjects::Module m;
                m.type = t;
                m.level = level;
                Player::setModuleParameters(m);
                benchmark::DoNotOptimize(m.HP);
            }
    }
}
BENCHMARK(BM_Catalogue)->Unit(benchmark::kMicrosecond);

void BM_Draw(benchmark::State& state) {
    // A fixed seed gives each run the same starting point.
    Random::seed(266226);
    for (auto _ : state)
        benchmark::DoNotOptimize(Random::g());
}
BENCHMARK(BM_Draw);

} // namespace

BENCHMARK_MAIN();
