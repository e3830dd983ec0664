// Timeline costs: one step of many tracks (what every animated object pays
// per logic step), and reading and writing timeline texts (library loads).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/MMovieClip.h"
#include "engine/tween/TimeLineField.h"
#include "engine/tween/TimelineText.h"

using namespace engine::tween;

namespace {
// Stands in for an animated object: x and y are reached through plain function pointers, any other
// field by name.
struct Sink : TimelineTarget {
    double x = 0, y = 0;
    static void setX(TimelineTarget& t, double v) { static_cast<Sink&>(t).x = v; }
    static void setY(TimelineTarget& t, double v) { static_cast<Sink&>(t).y = v; }
    // For the three fields of kClip this gives setX, setY and, for alpha, null; a value for alpha
    // can then only arrive through timelineWrite, which stores it in y.
    Setter timelineSetter(const std::string& f) override {
        return f == "x" ? &setX : f == "y" ? &setY : nullptr;
    }
    void timelineWrite(const std::string&, double v, int32_t) override { y = v; }
    void timelineCall(const std::string&) override {}
};

// Three tracks split by "|": x, y and alpha. BM_TrackSteps counts its items by this number, so
// change both together.
const char* kClip =
    "x{0{0{}0}0}2{}100}10}1{}40}30}0|y{0{0{}0}0}0{}-20}15}2{}5}40}1|alpha{1{0{}0}0}2{}1}5}2{}1}60}2";
} // namespace

static void BM_TrackSteps(benchmark::State& state) {
    const int clips = static_cast<int>(state.range(0));
    // Sized once and never grown, because reset takes the address of an element and a reallocation
    // would leave it dangling.
    std::vector<Sink> sinks(static_cast<size_t>(clips));
    std::vector<std::vector<TimeLineField*>> tls;
    for (int i = 0; i < clips; ++i) {
        // Parsed anew for each clip, since reset points a track at one sink.
        tls.push_back(parseTimeline(kClip));
        for (auto* f : tls.back())
            f->reset(&sinks[static_cast<size_t>(i)]);
    }
    for (auto _ : state) {
        for (auto& tl : tls)
            for (auto* f : tl)
                f->update();
        // Makes the compiler treat the sinks' memory as read, so the stores cannot be dropped.
        benchmark::ClobberMemory();
    }
    // An item is one track step: 100 clips give 300 items per iteration.
    state.SetItemsProcessed(state.iterations() * clips * 3);
    for (auto& tl : tls)
        for (auto* f : tl)
            f->dispose();
}
BENCHMARK(BM_TrackSteps)->Arg(1)->Arg(100)->Arg(1000);

static void BM_ParseAndDispose(benchmark::State& state) {
    for (auto _ : state) {
        auto tl = parseTimeline(kClip);
        benchmark::DoNotOptimize(tl.data());
        // Inside the timed loop, so the cost covers both halves and tracks do not pile up.
        for (auto* f : tl)
            f->dispose();
    }
}
BENCHMARK(BM_ParseAndDispose);

static void BM_Write(benchmark::State& state) {
    auto tl = parseTimeline(kClip);
    for (auto _ : state)
        benchmark::DoNotOptimize(writeTimeline(tl));
    for (auto* f : tl)
        f->dispose();
}
BENCHMARK(BM_Write);

// Whole clip steps (timeline, then the sprite step) of many animated objects,
// and building and recycling clips the way bullets and effects do.
static void BM_ClipSteps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto tracks = parseTimeline(kClip);
    std::vector<engine::MMovieClip*> clips;
    for (int i = 0; i < n; ++i) {
        auto* c = engine::system::ClassTable::make<engine::MMovieClip>();
        // Every clip is handed the same tracks, so they are disposed once, after all clips are
        // removed.
        c->setTimeLine(tracks);
        c->constructorInner();
        clips.push_back(c);
    }
    for (auto _ : state)
        for (auto* c : clips)
            c->updateInner();
    // An item here is a whole clip, not a track: 100 clips give 100 items per iteration.
    state.SetItemsProcessed(state.iterations() * n);
    for (auto* c : clips)
        c->remove();
    for (auto* f : tracks)
        f->dispose();
}
BENCHMARK(BM_ClipSteps)->Arg(100)->Arg(1000);

static void BM_ClipMadeAndRecycled(benchmark::State& state) {
    auto tracks = parseTimeline(kClip);
    for (auto _ : state) {
        auto* c = engine::system::ClassTable::make<engine::MMovieClip>();
        c->setTimeLine(tracks);
        c->constructorInner();
        c->remove();
    }
    for (auto* f : tracks)
        f->dispose();
}
BENCHMARK(BM_ClipMadeAndRecycled);

BENCHMARK_MAIN();
