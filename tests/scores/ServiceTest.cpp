// vellorum-scores on loopback: what it stores and answers, and that it keeps every acknowledged
// score under concurrent load, through a kill -9, and against thousands of malformed requests.
// Every loop here is bounded in count; nothing leaves 127.0.0.1.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "engine/achievements/ScoreCodec.h"
#include "engine/system/Base64.h"
#include "support/ScoreServerProcess.h"

namespace cs = engine::achievements::scores;
using testsupport::ScoreServerProcess;

namespace {

// The id that path() puts into each request; the refusal test swaps in "bad game!" for one case of
// its own.
const char* GAME = "orejby_bzdt_sqb_em_kmyz";

// Gives each test its own empty folder and a database path inside it. The test starts the service
// itself on that path, talks to it through path() and submit(), and compares the answers with what
// storedIds() finds in the file.
class Service : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::string db;
    void SetUp() override {
        // The process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("vellorum-scores-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early can leave a folder behind, and an old database in it would upset
        // the counts of stored ids.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db = (dir / "scores.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The stored ids, straight from the file.
    std::set<long long> storedIds() {
        std::set<long long> ids;
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return ids;
        sqlite3_stmt* q = nullptr;
        // The join keeps an id only if it is in both tables, so a score written to just one of
        // them shows up as missing.
        sqlite3_prepare_v2(h, "SELECT a.id FROM alltime a JOIN daily d ON d.id = a.id", -1, &q, nullptr);
        // q stays null if the statement cannot be prepared; the loop is then skipped, and
        // finalizing null does nothing.
        while (q && sqlite3_step(q) == SQLITE_ROW)
            ids.insert(sqlite3_column_int64(q, 0));
        sqlite3_finalize(q);
        sqlite3_close(h);
        return ids;
    }
    // The score is passed as text so that tests can also send values such as "12x" that no int
    // could hold.
    static std::string path(const std::string& name, const std::string& score) {
        return std::string(cs::PATH) + "?r=" + cs::requestValue(name, score, GAME);
    }
    // Submits and returns the id the service gives, or -1.
    static long long submit(httplib::Client& c, const std::string& name, int score) {
        auto res = c.Get(path(name, std::to_string(score)));
        // A null result means no HTTP answer arrived at all, as happens once the service has been
        // killed; callers see the same -1 as for a refusal.
        if (!res || res->status != 200) return -1;
        auto pages = cs::parseAnswer(res->body);
        if (!pages || pages->empty() || !(*pages)[0].yourId) return -1;
        return std::stoll(*(*pages)[0].yourId);
    }
};

TEST_F(Service, aSubmissionIsStoredAsDataAndAnsweredOnBothPagesWithTheSubmittersId) {
    ScoreServerProcess server(db);
    ASSERT_TRUE(server.start());
    httplib::Client c("127.0.0.1", server.port());

    // An empty request only reads the tables: two empty pages, nothing stored.
    auto empty = c.Get(path("", ""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 200);
    auto none = cs::parseAnswer(empty->body);
    ASSERT_TRUE(none);
    ASSERT_EQ(none->size(), 2u);
    EXPECT_TRUE((*none)[0].records.empty());

    ASSERT_GT(submit(c, "ANN", 900), 0);
    const std::string sly = "X'); DROP TABLE";
    const long long id = submit(c, sly, 950); // a name that would break spliced SQL
    ASSERT_GT(id, 0);
    auto res = c.Get(path("\xC3\xBF\xC3\xBE?>", "10")); // Base64 with "+" and "/"
    ASSERT_TRUE(res);
    auto pages = cs::parseAnswer(res->body);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 2u);
    // Both pages must rank by score: 950, then 900, then 10. The last request submitted the 10, so
    // yourId must match the third record.
    for (const cs::Page& p : *pages) {
        ASSERT_EQ(p.records.size(), 3u);
        EXPECT_EQ(p.records[0].name, sly);
        EXPECT_EQ(p.records[0].id, std::to_string(id));
        EXPECT_EQ(p.records[2].name, "\xC3\xBF\xC3\xBE?>");
        EXPECT_EQ(p.yourId, p.records[2].id);
    }
    // The service is stopped first, so the ids are read from what it left on disk.
    EXPECT_EQ(server.stop(), 0) << "SIGTERM ends it cleanly";
    EXPECT_EQ(storedIds().size(), 3u);
}

TEST_F(Service, concurrentSubmissionsAreNeitherLostNorDuplicated) {
    ScoreServerProcess server(db);
    ASSERT_TRUE(server.start());
    // 8 threads with 60 submissions each make 480 ids. Thread 2 sends the name "C" with scores
    // 2000 to 2059, so no two submissions are alike.
    constexpr int THREADS = 8, EACH = 60;
    std::mutex m;
    std::vector<long long> ids;
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t)
        workers.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", server.port());
            for (int i = 0; i < EACH; ++i) {
                long long id = submit(c, std::string(1, static_cast<char>('A' + t)), t * 1000 + i);
                // Taken only after submit() returns, so the lock guards the list while the
                // requests themselves still overlap.
                std::lock_guard<std::mutex> lock(m);
                ids.push_back(id);
            }
        });
    for (auto& w : workers)
        w.join();
    // Failures all collapse into a single -1 here, and a repeated id would leave the set smaller
    // than 480.
    std::set<long long> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.count(-1), 0u) << "every submission was acknowledged";
    EXPECT_EQ(unique.size(), static_cast<std::size_t>(THREADS * EACH)) << "no id given twice";
    EXPECT_EQ(server.stop(), 0);
    // Equality works both ways: a lost score and an unannounced extra one both fail.
    EXPECT_EQ(storedIds(), unique);
}

TEST_F(Service, aKilledServiceLosesNoAcknowledgedScore) {
    ScoreServerProcess server(db);
    ASSERT_TRUE(server.start());
    std::mutex m;
    std::set<long long> acknowledged;
    std::atomic<bool> go{true};
    std::atomic<int> count{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", server.port());
            // One-second limits keep a worker from hanging in a request to the dead service, which
            // would block the join below.
            c.set_connection_timeout(1, 0);
            c.set_read_timeout(1, 0);
            for (int i = 0; i < 2000 && go; ++i) {
                long long id = submit(c, std::string(2, static_cast<char>('K' + t)), i);
                // A failed request counts as unacknowledged, so its id is not recorded, and the
                // worker ends.
                if (id < 0) break;
                std::lock_guard<std::mutex> lock(m);
                acknowledged.insert(id);
                ++count;
            }
        });
    // Waits for 150 acknowledged scores, but at most 400 times 5 ms, about two seconds.
    for (int i = 0; i < 400 && count < 150; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.kill(); // mid-load, with requests in flight
    // Cleared only after the kill, so the workers are still sending when it strikes.
    go = false;
    for (auto& w : workers)
        w.join();
    // With nothing acknowledged, the loop at the end would check nothing and pass.
    ASSERT_GT(acknowledged.size(), 0u);

    ScoreServerProcess again(db);
    ASSERT_TRUE(again.start()) << "the file opens again after the kill";
    httplib::Client c("127.0.0.1", again.port());
    EXPECT_GT(submit(c, "AFTER", 1), 0);
    EXPECT_EQ(again.stop(), 0);
    std::set<long long> stored = storedIds();
    // Checked one way only: the file may rightly hold more, such as "AFTER" or a score stored just
    // before its answer was cut off.
    for (long long id : acknowledged)
        EXPECT_TRUE(stored.count(id)) << "acknowledged id " << id << " lost";
}

TEST_F(Service, malformedOversizedAndNonUtf8RequestsAreRefusedAndStoreNothing) {
    ScoreServerProcess server(db);
    ASSERT_TRUE(server.start());
    httplib::Client c("127.0.0.1", server.port());
    // The fixed seed makes the random requests repeat from run to run, so a reported request
    // number can be found again.
    std::mt19937 rng(7);
    // Kept without percent-encoding, so that the cut below shortens the value itself and never
    // splits an escape.
    const std::string good = cs::scramble(engine::system::Base64::encode(cs::payload("ANN", "5", GAME)));
    std::vector<std::string> bad = {
        std::string(cs::PATH),                                  // no request
        std::string(cs::PATH) + "?r=",                          // empty
        std::string(cs::PATH) + "?r=" + std::string(5000, 'A'), // over 4 KB
        path("A\xFF\xFE", "5"),                                 // not UTF-8
        path("ANN", "12x"),                                     // not a whole number
        path("ANN", "99999999999"),                             // too large
        path("ANN", "-5"),                                      // negative
        path("SEVENTEEN CHARS!!", "5"),                         // too long a name
        path("TAB\tNAME", "5"),                                 // a control character
        path("", "5"),                                          // a score without a name
        std::string(cs::PATH) + "?r=" + cs::requestValue("ANN", "5", "bad game!"),
        path("ANN", "5") + "&r=" + cs::requestValue("BOB", "6", GAME), // two requests in one
    };
    int refused = 0, total = 0;
    for (int i = 0; i < 2500; ++i) {
        std::string p;
        // The first 12 rounds send the table above; from round 12 on, i % 3 picks one of three
        // random kinds.
        if (i < static_cast<int>(bad.size())) {
            p = bad[static_cast<std::size_t>(i)];
        } else if (i % 3 == 0) {
            // Random text.
            std::string r;
            // 1 to 200 characters with codes 33 to 126, which is printable ASCII without the
            // space.
            for (std::size_t n = 1 + rng() % 200; n > 0; --n)
                r += static_cast<char>(33 + rng() % 94);
            p = std::string(cs::PATH) + "?r=" + cs::percentEncode(r);
        } else if (i % 3 == 1) {
            // A good request cut short.
            p = std::string(cs::PATH) + "?r=" + cs::percentEncode(good.substr(0, rng() % good.size()));
        } else {
            // A name holding a byte that is not UTF-8, well encoded otherwise.
            std::string name = "AB";
            // Puts one byte from 0x80 to 0xFF before, between or after the two letters; alone
            // among ASCII, such a byte is never valid UTF-8.
            name.insert(rng() % 3, 1, static_cast<char>(0x80 + rng() % 0x80));
            p = path(name, "5");
        }
        auto res = c.Get(p);
        ASSERT_TRUE(res) << "the service stays up (request " << i << ")";
        ++total;
        // Records the failure without ending the test, so one run lists every wrongly accepted
        // request.
        if (res->status != 400) ADD_FAILURE() << "accepted request " << i << ": " << p.substr(0, 80);
        if (res->status == 400) {
            ++refused;
            EXPECT_EQ(res->body, "error");
        }
    }
    EXPECT_EQ(refused, total);
    EXPECT_EQ(server.stop(), 0);
    EXPECT_TRUE(storedIds().empty());
}

} // namespace
