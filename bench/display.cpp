// Display tree: one logic step and one draw walk over a scene of many objects,
// and the cost of creating and destroying recycled objects.
#include "engine/MDisplayObjectContainer.h"
#include "engine/MScene.h"

#include <benchmark/benchmark.h>

using engine::MDisplayObject;
using engine::MDisplayObjectContainer;
using engine::MScene;
using engine::system::ClassTable;

namespace {

// Each leaf sits under a container that is itself shifted and turned, so the walks have nested
// placements to combine.
MScene* buildScene(int groups, int perGroup) {
    auto* scene = ClassTable::make<MScene>();
    for (int g = 0; g < groups; ++g) {
        auto* c = ClassTable::make<MDisplayObjectContainer>();
        c->x = g * 3;
        c->r = g * 0.01;
        scene->addChild(c);
        for (int i = 0; i < perGroup; ++i) {
            auto* o = ClassTable::make<MDisplayObject>();
            o->x = i;
            o->y = -i;
            c->addChild(o);
        }
    }
    // Called once the whole tree is attached, so it runs with all groups and leaves already in
    // place.
    scene->constructorInner();
    return scene;
}

void TreeStep(benchmark::State& state) {
    // The argument counts leaf objects: 1000 gives 50 groups of 20. The containers and the scene
    // are walked too but are left out of the item count. A count that is not a multiple of 20
    // would build fewer leaves than SetItemsProcessed reports.
    MScene* scene = buildScene(static_cast<int>(state.range(0)) / 20, 20);
    for (auto _ : state) {
        scene->updateInner();
        scene->renderInner();
        benchmark::DoNotOptimize(scene->childrens.back()->x_Global);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scene->remove();
}
BENCHMARK(TreeStep)->Arg(1000)->Arg(5000);

void RecycledCreateRemove(benchmark::State& state) {
    auto* scene = ClassTable::make<MScene>();
    for (auto _ : state) {
        auto* o = ClassTable::make<MDisplayObject>();
        scene->addChild(o);
        o->remove();
    }
    scene->remove();
}
BENCHMARK(RecycledCreateRemove);

} // namespace

BENCHMARK_MAIN();
