// Heap allocations per steady display frame of the real game on OpenGL ES 2 (offscreen): the main
// menu, the hangar (once the game has one) and a level at the peak of a wave, flown by the
// pilot. Every allocation of the process counts, the GL driver's included: malloc and its
// relatives are replaced by counting ones that hand on to the C library's own.
//
// `game` counts what the game and the engine allocate; `driver` what the GL driver allocates
// inside a call made to it (an allocation with a driver library on its call stack); `pilot` what
// the pilot flying a level allocates (it plays in the benchmark's place, it is not the game).
// Mesa's llvmpipe mallocs the shaded vertices of every draw it is given, so its share is about
// two per batch the context hands it; the game's share should be none.
//
//     build/release/bench_frame_allocations
//     VELLORUM_ALLOC_TRACE=1 build/release/bench_frame_allocations --benchmark_filter=Menu
//
// The second form prints the call stack of each of the game's allocations in the measured frames
// (on standard error), to find what allocates.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/MScene.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"
#include "platform/RenderContext.h"

// ---- counting allocator

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> gameAllocations{0};
std::atomic<long long> driverAllocations{0};
std::atomic<long long> pilotAllocations{0};
bool tracing = false;
thread_local bool inCount = false;

// Address ranges of the GL driver's libraries (found once, before counting starts).
struct Range {
    std::uintptr_t from, to;
};
Range driverRanges[64];
int driverRangeCount = 0;

bool isDriverLibrary(const char* name) {
    for (const char* part : {"/dri/", "libGL", "libEGL", "libgallium", "libLLVM", "libglapi"})
        if (std::strstr(name, part)) return true;
    return false;
}

void findDriver() {
    driverRangeCount = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (!info->dlpi_name || !isDriverLibrary(info->dlpi_name)) return 0;
            for (int i = 0; i < info->dlpi_phnum && driverRangeCount < 64; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
                const std::uintptr_t from = info->dlpi_addr + ph.p_vaddr;
                driverRanges[driverRangeCount++] = {from, from + ph.p_memsz};
            }
            return 0;
        },
        nullptr);
}

bool inDriver(void* const* frames, int n) {
    for (int f = 0; f < n; ++f) {
        const auto at = reinterpret_cast<std::uintptr_t>(frames[f]);
        for (int r = 0; r < driverRangeCount; ++r)
            if (at >= driverRanges[r].from && at < driverRanges[r].to) return true;
    }
    return false;
}

// The pilot flies the level in these runs as a player would; it is the benchmark's own driver,
// not the game, so what it allocates is counted apart.
bool inPilot(void* const* frames, int n) {
    for (int f = 0; f < n; ++f) {
        Dl_info info;
        if (dladdr(frames[f], &info) && info.dli_sname &&
            std::strncmp(info.dli_sname, "_ZN7harness5Pilot", 17) == 0)
            return true;
    }
    return false;
}

void counted() {
    if (!counting.load(std::memory_order_relaxed) || inCount) return;
    inCount = true; // backtrace() may allocate the first time
    void* frames[48];
    const int n = backtrace(frames, 48);
    if (inDriver(frames, n)) {
        driverAllocations.fetch_add(1, std::memory_order_relaxed);
    } else if (inPilot(frames, n)) {
        pilotAllocations.fetch_add(1, std::memory_order_relaxed);
    } else {
        gameAllocations.fetch_add(1, std::memory_order_relaxed);
        if (tracing) {
            static const char line[] = "---- allocation\n";
            (void)!write(2, line, sizeof line - 1);
            backtrace_symbols_fd(frames + 1, n - 1, 2);
        }
    }
    inCount = false;
}

} // namespace

extern "C" {
void* malloc(std::size_t n) {
    counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    counted();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    counted();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    counted();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}

namespace {

harness::Options gpuOptions() {
    harness::Options o = harness::Harness::testOptions();
    o.noGpu = false; // the real driver: its allocations count too
    return o;
}

// Counts the allocations of each frame (one per iteration) and reports, for the game and for the
// driver, the median and the largest per frame; with the batches the GPU was given per frame.
void measure(benchmark::State& state, harness::Harness& h) {
    tracing = std::getenv("VELLORUM_ALLOC_TRACE") != nullptr;
    findDriver();
    std::vector<long long> game, driver, pilot;
    game.reserve(static_cast<std::size_t>(state.max_iterations));
    driver.reserve(static_cast<std::size_t>(state.max_iterations));
    long long batches = 0, draws = 0, mostBatches = 0;
    for (auto _ : state) {
        gameAllocations = 0;
        driverAllocations = 0;
        pilotAllocations = 0;
        counting = true;
        h.step(1);
        counting = false;
        game.push_back(gameAllocations.load());
        driver.push_back(driverAllocations.load());
        pilot.push_back(pilotAllocations.load());
        if (const platform::RenderContext* c = h.context()) {
            batches += c->lastFrameStats().batches;
            mostBatches = std::max<long long>(mostBatches, c->lastFrameStats().batches);
            draws += c->lastFrameStats().drawCalls;
        }
    }
    if (game.empty()) return;
    const double frames = static_cast<double>(game.size());
    auto report = [&](const char* name, std::vector<long long>& perFrame) {
        std::sort(perFrame.begin(), perFrame.end());
        long long total = 0;
        for (long long n : perFrame)
            total += n;
        state.counters[std::string(name) + "_median"] = static_cast<double>(perFrame[perFrame.size() / 2]);
        state.counters[std::string(name) + "_max"] = static_cast<double>(perFrame.back());
        state.counters[std::string(name) + "_mean"] = static_cast<double>(total) / frames;
    };
    report("game", game);
    report("driver", driver);
    if (std::any_of(pilot.begin(), pilot.end(), [](long long n) { return n > 0; })) report("pilot", pilot);
    state.counters["draws"] = static_cast<double>(draws) / frames;
    state.counters["batches"] = static_cast<double>(batches) / frames;
    state.counters["batches_max"] = static_cast<double>(mostBatches);
}

void BM_MenuFrameAllocations(benchmark::State& state) {
    harness::Harness h(gpuOptions());
    if (!h.boot()) {
        state.SkipWithError("the game did not start");
        return;
    }
    h.step(300); // warm-up: pools, caches, the driver's own
    measure(state, h);
}
BENCHMARK(BM_MenuFrameAllocations)->Iterations(120)->Unit(benchmark::kMillisecond);

void BM_HangarFrameAllocations(benchmark::State& state) {
    harness::Harness h(gpuOptions());
    if (!h.boot()) {
        state.SkipWithError("the game did not start");
        return;
    }
    h.call("engine.MStage\xE2\x90\x9EshowItSceneNow\xE2\x90\x9Ehangar");
    h.step(300);
    if (!h.scene() || h.scene()->nameInLib != "hangar") {
        state.SkipWithError("the game has no hangar scene yet");
        return;
    }
    measure(state, h);
}
BENCHMARK(BM_HangarFrameAllocations)->Iterations(120)->Unit(benchmark::kMillisecond);

// The level of planet (X, Y), flown by the pilot: its first wave warms up what play needs; the
// frames counted are those of the next wave, from the moment it holds half of the first one's
// aliens.
void BM_LevelPeakFrameAllocations(benchmark::State& state) {
    harness::Options o = gpuOptions();
    o.startLevel = std::make_pair(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    o.autoplay = true;
    harness::Harness h(o);
    harness::Pilot pilot(h);
    h.setBeforeFrame([&](long long frame) { pilot.beforeFrame(frame); });
    auto alive = [] {
        const nlohmann::json s = harness::Pilot::levelState();
        return s.contains("enemiesAlive") && s["enemiesAlive"].is_number() ? s["enemiesAlive"].get<int>() : 0;
    };
    int peak = 0;
    bool firstDone = false, ready = false;
    for (long long f = 0; f < 6000 && !ready; ++f) {
        h.step(1);
        const int n = alive();
        if (!firstDone) {
            peak = std::max(peak, n);
            firstDone = peak > 0 && n == 0;
        } else {
            ready = n >= std::max(1, peak / 2);
        }
    }
    if (!ready) {
        state.SkipWithError("no second wave came");
        return;
    }
    state.counters["aliens_first_wave"] = peak;
    state.counters["aliens_before"] = alive();
    measure(state, h);
    state.counters["aliens_after"] = alive();
}
BENCHMARK(BM_LevelPeakFrameAllocations)
    ->Args({90, 1})
    ->Args({40, 0})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
