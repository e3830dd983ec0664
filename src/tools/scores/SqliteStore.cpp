// The score service's SQLite store. One connection, guarded by a mutex; every statement is prepared
// once and bound with the values (names are data, never part of the SQL text).
#include <sqlite3.h>

#include <mutex>

#include "ScoreStore.h"

namespace scores {

namespace {

// Each submission is one row in both tables with the same id: daily makes it, alltime receives it.
// The indexes follow the filters and sort order of the two top queries, so SQLite can read the
// first rows without sorting. Equal scores are ordered by id, so the earlier submission ranks
// higher.
const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS daily (
    id    INTEGER PRIMARY KEY AUTOINCREMENT,
    game  TEXT    NOT NULL,
    day   TEXT    NOT NULL,
    name  TEXT    NOT NULL,
    score INTEGER NOT NULL,
    at    INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS daily_best ON daily (game, day, score DESC, id);
CREATE TABLE IF NOT EXISTS alltime (
    id    INTEGER PRIMARY KEY,
    game  TEXT    NOT NULL,
    name  TEXT    NOT NULL,
    score INTEGER NOT NULL,
    at    INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS alltime_best ON alltime (game, score DESC, id);
)sql";

class SqliteStore : public ScoreStore {
  public:
    explicit SqliteStore(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            // The message must be copied before the close, which frees the handle. SQLite usually
            // hands back a handle even when opening fails, so it has to be closed here; closing
            // null does nothing.
            std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError("cannot open " + file + ": " + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        // The write-ahead log keeps every committed transaction through a crash of the process;
        // NORMAL syncs at checkpoints, so only a power cut may lose the last moments.
        exec("PRAGMA journal_mode=WAL;");
        exec("PRAGMA synchronous=NORMAL;");
        // The tables must exist before the statements below are prepared, since SQLite compiles
        // each one against the schema.
        exec(SCHEMA);
        insertDaily_ = prepare("INSERT INTO daily (game, day, name, score, at) VALUES (?1, ?2, ?3, ?4, ?5)");
        insertAll_ = prepare("INSERT INTO alltime (id, game, name, score, at) VALUES (?1, ?2, ?3, ?4, ?5)");
        topDay_ = prepare("SELECT id, name, score FROM daily WHERE game = ?1 AND day = ?2 "
                          "ORDER BY score DESC, id LIMIT ?3");
        topAll_ =
            prepare("SELECT id, name, score FROM alltime WHERE game = ?1 ORDER BY score DESC, id LIMIT ?2");
        count_ = prepare("SELECT COUNT(*) FROM alltime");
        // IMMEDIATE takes the write lock at the start, so a wait for another connection's write
        // comes here and not between the two inserts.
        begin_ = prepare("BEGIN IMMEDIATE");
        commit_ = prepare("COMMIT");
        rollback_ = prepare("ROLLBACK");
    }
    ~SqliteStore() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has some.
        // Finalizing null does nothing.
        for (sqlite3_stmt* s :
             {insertDaily_, insertAll_, topDay_, topAll_, count_, begin_, commit_, rollback_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    long long submit(const Submission& s) override {
        // Held for the whole transaction, because the connection, the bound values and the last
        // row id are shared by all callers.
        std::lock_guard<std::mutex> lock(mutex_);
        // Outside the try: if BEGIN fails there is no transaction to roll back.
        step(begin_);
        try {
            bindText(insertDaily_, 1, s.game);
            bindText(insertDaily_, 2, s.day);
            bindText(insertDaily_, 3, s.name);
            sqlite3_bind_int64(insertDaily_, 4, s.score);
            sqlite3_bind_int64(insertDaily_, 5, s.at);
            step(insertDaily_);
            const long long id = sqlite3_last_insert_rowid(db_);
            sqlite3_bind_int64(insertAll_, 1, id);
            bindText(insertAll_, 2, s.game);
            bindText(insertAll_, 3, s.name);
            sqlite3_bind_int64(insertAll_, 4, s.score);
            sqlite3_bind_int64(insertAll_, 5, s.at);
            step(insertAll_);
            step(commit_);
            return id;
        } catch (...) {
            // Raw calls instead of step(), so a failing rollback cannot throw and replace the
            // error that is rethrown below.
            sqlite3_reset(rollback_);
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
            throw;
        }
    }

    std::vector<engine::achievements::scores::Record> top(const std::string& game, const std::string& day,
                                                          int limit) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // The limit is parameter 2 in the all-time query and 3 in the daily one, hence the two
        // ways of binding.
        sqlite3_stmt* q = day.empty() ? topAll_ : topDay_;
        bindText(q, 1, game);
        if (day.empty()) {
            sqlite3_bind_int(q, 2, limit);
        } else {
            bindText(q, 2, day);
            sqlite3_bind_int(q, 3, limit);
        }
        std::vector<engine::achievements::scores::Record> out;
        int rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
            out.push_back({std::to_string(sqlite3_column_int64(q, 0)), name ? name : "",
                           static_cast<double>(sqlite3_column_int64(q, 2))});
        }
        // Reset before the check, so the statement ends its read and is ready for the next call
        // even when an error is thrown.
        sqlite3_reset(q);
        sqlite3_clear_bindings(q);
        if (rc != SQLITE_DONE) throw StoreError(sqlite3_errmsg(db_));
        return out;
    }

    long long count() override {
        std::lock_guard<std::mutex> lock(mutex_);
        long long n = 0;
        if (sqlite3_step(count_) == SQLITE_ROW) n = sqlite3_column_int64(count_, 0);
        sqlite3_reset(count_);
        return n;
    }

  private:
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string why = err ? err : "unknown error";
            sqlite3_free(err);
            throw StoreError(why);
        }
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused for a long
        // time.
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw StoreError(std::string("cannot prepare: ") + sqlite3_errmsg(db_));
        return s;
    }
    void bindText(sqlite3_stmt* s, int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive the
        // call.
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    // Runs a statement that yields no rows; throws on failure.
    void step(sqlite3_stmt* s) {
        // The result is kept while the statement is reset and its values cleared, so the statement
        // can be reused after success and failure alike.
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) throw StoreError(sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    sqlite3_stmt *insertDaily_ = nullptr, *insertAll_ = nullptr, *topDay_ = nullptr, *topAll_ = nullptr,
                 *count_ = nullptr, *begin_ = nullptr, *commit_ = nullptr, *rollback_ = nullptr;
};

} // namespace

std::unique_ptr<ScoreStore> openSqliteStore(const std::string& file) {
    return std::make_unique<SqliteStore>(file);
}

} // namespace scores
