// A peak combat step: a 45-module ship with 20 turrets and three grabbers, 130 enemies (all firing
// back), about 300 projectiles in flight and 40 resources, stepped as the level's
// main layer is stepped. The enemies and the ship do not die, so every step looks alike. Also
// counts the heap allocations of the steady steps (a counting global allocator).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "Unit.h"
#include "engine/Lib.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/system/Reflect.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Bullet.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Module.h"
#include "gameObjects/Resource.h"
#include "gameObjects/Ship.h"
#include "gameObjects/TargetDummy.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "harness/Harness.h"

// ---- counting allocator
#include "harness/CountingNew.h"

namespace {
using harness::counted::allocations;
using harness::counted::counting;
} // namespace

namespace {

using gameObjects::Module;
using gameObjects::scenes::GameplayScene;

// 45 modules on the 9 by 5 grid: 20 turrets, 3 grabbers, the cabins and the rest.
std::string shipRecord() {
    const int turrets[] = {10, 15, 30, 35, 36};
    std::string rec;
    int turret = 0, k = 0;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 5; ++row, ++k) {
            int type = 5, level = 2; // fuel tanks fill the rest
            if (col == 4 && row == 2)
                type = 0, level = 1;
            else if (col == 4 && row == 1)
                type = 1, level = 1; // fire-rate cabin
            else if (col == 4 && row == 3)
                type = 2, level = 1; // armour cabin
            else if (row == 4 && (col == 1 || col == 4 || col == 7))
                type = 25, level = col == 1 ? 1 : col == 4 ? 2 : 3;
            else if ((row + col) % 2 == 0 && turret < 20)
                type = turrets[turret++ % 5], level = 3 + turret % 3;
            else if (k % 4 == 0)
                type = 20, level = 3; // shields
            if (!rec.empty()) rec += "#";
            rec += std::to_string(type) + "," + std::to_string(level) + "," + std::to_string(col) + "," +
                   std::to_string(row);
        }
    return rec;
}

struct Battle {
    engine::MDisplayObjectContainer* layer = nullptr;
    gameObjects::Ship* ship = nullptr;

    Battle() {
        using engine::system::ClassTable;
        layer = ClassTable::make<engine::MDisplayObjectContainer>();
        layer->recalcGlobals();
        gameObjects::Battlefield::setMainLayer(layer);
        GameplayScene::st.gameIsEnded = false;
        Module::dragTime = false;
        gameObjects::Gun::lockAll = false;
        Unit::clear();
        gameObjects::Resource::clear();

        ship = ClassTable::make<gameObjects::Ship>();
        ship->links = ClassTable::make<engine::MDisplayObjectContainer>();
        ship->modules = ClassTable::make<engine::MDisplayObjectContainer>();
        ship->guns = ClassTable::make<engine::MDisplayObjectContainer>();
        ship->addChild(ship->links);
        ship->addChild(ship->modules);
        ship->addChild(ship->guns);
        ship->x = 375;
        ship->y = 300;
        layer->addChild(ship);
        for (Module* m : gameObjects::Ship::modulesOfRecord(shipRecord())) {
            ship->modules->addChild(m);
            m->isOnShipModule = true;
        }
        ship->rebuildLinks();
        for (Module* m : ship->modulesInPlay()) {
            m->init(false);
            m->HP = m->currentHP = 1000000000; // a peak that lasts
        }
        gameObjects::Ship::sortModulesByGunLen(ship->modules->childrens);
        ship->reclacStats();
        ship->normalize();
        Module::ship = ship;
        GameplayScene::ship = ship;

        for (int i = 0; i < 130; ++i) {
            auto* d = dynamic_cast<gameObjects::TargetDummy*>(engine::Lib::loadObject("arena_gunner"));
            // a ring around the ship: the nearer ones in its turrets' reach, the farther ones
            // firing from beyond it
            const double a = i * 2.399963, rad = 280 + (i % 9) * 30;
            d->x = 375 + std::cos(a) * rad;
            d->y = 300 + std::sin(a) * rad * 0.7;
            d->HP = 1000000000;
            d->delay = 12 + i % 9;
            d->bulletsCount = 4;
            d->range = 400;
            layer->addChild(d);
            d->init(true);
        }
        topUpResources();
    }
    // Free resources back to 40 (the claws fetch some); the later ones lie farther out.
    void topUpResources() {
        for (int i = static_cast<int>(gameObjects::Resource::all.size()); i < 40; ++i) {
            auto* r = engine::Lib::loadObjectAs<gameObjects::Resource>(i % 4 ? "res_C" : "res_R");
            r->x = 375 + std::cos(i * 0.7) * (120 + i * 6);
            r->y = 300 + std::sin(i * 0.7) * (90 + i * 3);
            layer->addChild(r);
            r->addtolist();
        }
        layer->recalcGlobalsRecursive();
    }
    ~Battle() {
        layer->remove();
        Module::ship = nullptr;
        GameplayScene::ship = nullptr;
        gameObjects::Battlefield::setMainLayer(nullptr);
        Unit::clear();
        gameObjects::Resource::clear();
    }
    void step() {
        GameplayScene::time += 1;
        layer->updateChildsAndGlobalVars();
    }
    int projectiles() const {
        int n = 0;
        for (engine::MDisplayObject* o : layer->childrens)
            n += dynamic_cast<gameObjects::Bullet*>(o) != nullptr;
        return n;
    }
};

void BM_PeakCombatStep(benchmark::State& state) {
    harness::Harness h;
    if (!h.boot()) {
        state.SkipWithError("the game did not start");
        return;
    }
    Battle b;
    // Warm-up: the free lists and list capacities reach the fight's peaks, loads fill up.
    for (int i = 0; i < 6000; ++i) {
        b.step();
        if (i % 500 == 0) b.topUpResources();
    }
    b.topUpResources();
    for (int i = 0; i < 600; ++i) // the pools settle after the top-up
        b.step();
    long long steps = 0, projectiles = 0;
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        b.step();
        ++steps;
    }
    counting = false;
    for (int i = 0; i < 10; ++i) {
        b.step();
        projectiles += b.projectiles();
    }
    state.counters["allocs"] = static_cast<double>(allocations.load());
    state.counters["allocs_per_step"] = static_cast<double>(allocations.load()) / std::max(1LL, steps);
    state.counters["projectiles"] = static_cast<double>(projectiles) / 10;
    state.counters["enemies"] = static_cast<double>(Unit::enemies.size());
    state.counters["modules"] = static_cast<double>(Unit::friends.size());
    state.counters["turrets"] = static_cast<double>(gameObjects::Gun::all.size());
    state.counters["resources"] = static_cast<double>(gameObjects::Resource::all.size());
}
BENCHMARK(BM_PeakCombatStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
