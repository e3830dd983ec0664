// The score service under load on loopback: a fixed number of submissions and table reads from a
// few client threads against a fresh vellorum-scores, reporting requests per second and the 50th
// and 99th percentile of the answer time. Bounded: 4000 requests per run, loopback only.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/achievements/ScoreCodec.h"
#include "support/ScoreServerProcess.h"

namespace cs = engine::achievements::scores;

// REQUESTS is the total for a run, shared by the client threads, so 16 clients make about 250
// requests each.
static void BM_ScoreService(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    constexpr int REQUESTS = 4000;
    // The process id in the path keeps two benchmark processes from sharing a database.
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("vellorum-scores-bench-").append(std::to_string(::getpid())));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        testsupport::ScoreServerProcess server((dir / "bench.db").string());
        if (!server.start()) {
            state.SkipWithError("vellorum-scores did not start");
            return;
        }
        std::vector<double> latencies;
        std::mutex m;
        // Both counters are touched by every client thread, hence atomic.
        std::atomic<int> next{0}, failed{0};
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        // c is captured by value because the loop changes it while threads run; the rest is by
        // reference and outlives them through the joins below.
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                std::vector<double> mine;
                // Each number from 0 to 3999 is claimed by exactly one thread, giving 3000
                // submissions and 1000 reads. Client 0 submits as "AA", client 15 as "PP", with i
                // as the score.
                for (int i; (i = next++) < REQUESTS;) {
                    // Three submissions for every read of the tables, as players do.
                    const std::string r = i % 4 == 3
                                              ? cs::requestValue("", "", "bench")
                                              : cs::requestValue(std::string(2, static_cast<char>('A' + c)),
                                                                 std::to_string(i), "bench");
                    const auto t0 = std::chrono::steady_clock::now();
                    auto res = client.Get(std::string(cs::PATH) + "?r=" + r);
                    const auto t1 = std::chrono::steady_clock::now();
                    // A failed request still adds its time to the latencies.
                    if (!res || res->status != 200) ++failed;
                    mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                }
                // Times are gathered per thread and merged once, so the lock is not taken between
                // requests.
                std::lock_guard<std::mutex> lock(m);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        for (auto& t : threads)
            t.join();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        server.stop();
        std::filesystem::remove_all(dir);
        std::sort(latencies.begin(), latencies.end());
        // Needs the sorted list. With 4000 times, 0.99 * 3999 = 3959.01, which picks index 3959.
        auto pct = [&](double p) { return latencies[static_cast<std::size_t>(p * (latencies.size() - 1))]; };
        state.counters["requests_per_s"] = REQUESTS / seconds;
        state.counters["p50_ms"] = pct(0.50);
        state.counters["p99_ms"] = pct(0.99);
        state.counters["failed"] = failed.load();
        // The timer was paused for the clean-up and must run again before the loop's next check.
        state.ResumeTiming();
    }
}
// Real time is used because the work happens in other threads and the server process, which the
// main thread's processor time would miss.
BENCHMARK(BM_ScoreService)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
