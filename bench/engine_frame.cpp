// One display frame of the booted game (the main menu: one logic step and one render) on the
// recording context, and the start-up from the first frame to a settled first scene.
#include <benchmark/benchmark.h>

#include "harness/Harness.h"

static void BM_MenuFrame(benchmark::State& state) {
    harness::Harness h;
    if (!h.boot()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state)
        h.step(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

static void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        harness::Harness h;
        if (!h.boot()) {
            state.SkipWithError("the game did not start");
            return;
        }
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
