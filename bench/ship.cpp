// The ship: building a full 45-module ship's view and links from its record (a level start, the
// hangar's show), and rebuilding the links of a full 9 by 5 grid (every drop in the hangar).
#include "gameObjects/Ship.h"
#include "Player.h"
#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/system/MLocale.h"
#include "gameObjects/Module.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using gameObjects::Module;
using gameObjects::Ship;

namespace {

void readLibrary() {
    static const bool done = [] {
        engine::Lib::readDataTexts(engine::DataFiles::startUp(VELLORUM_SOURCE_ASSETS, false));
        Player::initModilesTable();
        return true;
    }();
    (void)done;
}

// A full grid: a cabin in the middle of the top row and every kind of module around it, at
// levels 1 to 9 (cached catalogue values after the first pass, as in a running game).
std::string fullShipRecord() {
    const int types[] = {Module::RIFFLE,  Module::LASER,  Module::ROCKET,   Module::SHIELD,  Module::FUEL,
                         Module::GRABBER, Module::PLASMA, Module::ALIENGUN, Module::SHIELD2, Module::NUKE,
                         Module::HEAL,    Module::CALL,   Module::CABIN_1,  Module::CABIN_2, Module::CABIN_3};
    std::string out = "0,1,4,0";
    int i = 0;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 5; ++row) {
            if (col == 4 && row == 0) continue;
            const int type = types[i % 15];
            const int fields[4] = {type, 1 + i % 9, col, row};
            out += '#';
            for (int k = 0; k < 4; ++k) {
                if (k > 0) out += ',';
                out += std::to_string(fields[k]);
            }
            ++i;
        }
    return out;
}

Ship* makeShip() {
    using engine::system::ClassTable;
    auto* ship = ClassTable::make<Ship>();
    ship->guns = ClassTable::make<engine::MDisplayObjectContainer>();
    ship->links = ClassTable::make<engine::MDisplayObjectContainer>();
    ship->modules = ClassTable::make<engine::MDisplayObjectContainer>();
    for (auto* l : {ship->links, ship->modules, ship->guns})
        ship->addChild(l);
    return ship;
}

// Every module built from its record (view, bar, turret, claws, buttons), then the links.
void BM_FullShipViewAndLinks(benchmark::State& state) {
    readLibrary();
    const std::string record = fullShipRecord();
    Ship* ship = makeShip();
    for (auto _ : state) {
        for (Module* m : Ship::modulesOfRecord(record))
            ship->modules->addChild(m);
        ship->rebuildLinks();
        ship->reclacStats();
        benchmark::DoNotOptimize(ship->lastPlan.sprites.size());
        state.PauseTiming();
        ship->disposeModules();
        ship->disposeLinks();
        state.ResumeTiming();
    }
    ship->remove();
}
BENCHMARK(BM_FullShipViewAndLinks)->Unit(benchmark::kMicrosecond);

// The links, engines and wings of a full grid, pictures included.
void BM_RebuildLinksFullGrid(benchmark::State& state) {
    readLibrary();
    Ship* ship = makeShip();
    for (Module* m : Ship::modulesOfRecord(fullShipRecord()))
        ship->modules->addChild(m);
    for (auto _ : state) {
        ship->rebuildLinks();
        benchmark::DoNotOptimize(ship->lastPlan.engines.size());
    }
    ship->remove();
}
BENCHMARK(BM_RebuildLinksFullGrid)->Unit(benchmark::kMicrosecond);

// The grid computation alone (the hangar's planning, the inspector).
void BM_PlanLinksFullGrid(benchmark::State& state) {
    readLibrary();
    std::vector<Module*> list = Ship::modulesOfRecord(fullShipRecord());
    for (auto _ : state) {
        Ship::LinkPlan plan = Ship::planLinks(list, 0, 0);
        benchmark::DoNotOptimize(plan.linkedCells.size());
    }
    for (Module* m : list)
        m->remove();
}
BENCHMARK(BM_PlanLinksFullGrid)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
