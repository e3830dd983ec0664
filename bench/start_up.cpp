// Start-up of the real game to its first main-menu frame: the game is started as its own process
// (headless, on OpenGL ES 2 offscreen, a fresh data folder of its own each time) again and again,
// and the time from starting the process to the moment it reports the first drawn frame of the
// main menu (`--verbose`) is taken. The first run of the benchmark is the coldest one (nothing
// of the game in the system's file cache unless it ran just before); the others are warm.
// Each run's set-up steps (the game's own "context set-up" line) are summed up as medians.
//
//     build/release/bench_start_up [--benchmark_counters_tabular=true]
//
// The machine is shared: read the spread (min, median, max), not one figure; the processor time
// of a whole run (`run_cpu_median_ms`) is steadier under load than the wall time. The second
// benchmark starts the game with a picture cache folder of its own (`--cache-dir`), empty before
// its first run: that run is the cache's cold start, the others its warm starts.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 9;
const char* const kMenuFrame = "(mainMenu):";

struct Run {
    double menuMs = -1;                  // to the first main-menu frame; -1: never drawn
    double cpuMs = 0;                    // processor time of the whole run (60 frames)
    std::map<std::string, double> steps; // the set-up steps the game reported, in ms
};

// "context set-up: data 6 ms, pictures 164 ms, ..." -> {data: 6, pictures: 164, ...}
void readSteps(const std::string& line, std::map<std::string, double>& steps) {
    std::size_t at = line.find(':');
    while (at != std::string::npos && at + 1 < line.size()) {
        const std::size_t start = line.find_first_not_of(" ,", at + 1);
        if (start == std::string::npos) break;
        const std::size_t space = line.find(' ', start);
        if (space == std::string::npos) break;
        steps[line.substr(start, space - start)] = std::atof(line.c_str() + space + 1);
        at = line.find(',', space);
    }
}

// One run of the game; with a cache folder, its rasterised pictures are kept there.
Run runOnce(const std::string& cacheDir = {}) {
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 0, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> args = {VELLORUM_BIN, "--headless", "--frames", "60", "--verbose"};
    if (!cacheDir.empty()) args.insert(args.end(), {"--cache-dir", cacheDir});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VELLORUM_BIN, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    FILE* in = fdopen(out[0], "r");
    char* line = nullptr;
    std::size_t capacity = 0;
    while (getline(&line, &capacity, in) > 0) {
        const std::string text = line;
        if (run.menuMs < 0 && text.rfind("frame ", 0) == 0 && text.find(kMenuFrame) != std::string::npos)
            run.menuMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        else if (text.rfind("context set-up:", 0) == 0)
            readSteps(text, run.steps);
    }
    free(line);
    fclose(in);
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.menuMs = -1;
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    run.cpuMs = ms(use.ru_utime) + ms(use.ru_stime);
    return run;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The spread of the runs: the first one alone, then the others.
void report(benchmark::State& state, const std::vector<Run>& runs) {
    std::vector<double> warm, cpu;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].menuMs < 0) {
            state.SkipWithError("a run of the game did not reach the main menu");
            return;
        }
        if (i > 0) warm.push_back(runs[i].menuMs);
        cpu.push_back(runs[i].cpuMs);
    }
    state.counters["first_run_ms"] = runs[0].menuMs;
    state.counters["warm_min_ms"] = *std::min_element(warm.begin(), warm.end());
    state.counters["warm_median_ms"] = median(warm);
    state.counters["warm_max_ms"] = *std::max_element(warm.begin(), warm.end());
    state.counters["run_cpu_median_ms"] = median(cpu);
    std::map<std::string, std::vector<double>> steps;
    for (const Run& r : runs)
        for (const auto& [step, ms] : r.steps)
            steps[step].push_back(ms);
    for (const auto& [step, values] : steps)
        state.counters["setup_" + step + "_ms"] = median(values);
}

void BM_StartUpToTheMenu(benchmark::State& state) {
    std::vector<Run> runs;
    for (auto _ : state)
        for (int i = 0; i < kRuns; ++i)
            runs.push_back(runOnce());
    report(state, runs);
}
BENCHMARK(BM_StartUpToTheMenu)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with a picture cache folder of its own, empty at first: the first run rasterises
// every picture and fills it (a cold start), the others read it (warm starts).
void BM_StartUpWithPictureCache(benchmark::State& state) {
    char folder[] = "/tmp/vellorum-start-up-cache-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no scratch folder for the cache");
        return;
    }
    std::vector<Run> runs;
    for (auto _ : state)
        for (int i = 0; i < kRuns; ++i)
            runs.push_back(runOnce(folder));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    report(state, runs);
}
BENCHMARK(BM_StartUpWithPictureCache)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
