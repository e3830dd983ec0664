#pragma once
// Where the score service keeps its records: a small interface, so a deployment that outgrows one
// SQLite file can put another database behind it (a PostgreSQL store would implement the same four
// calls). Every call is safe from several threads at once. Errors of the database throw StoreError;
// the server answers them with status 500 and stores nothing.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/achievements/ScoreCodec.h"

namespace scores {

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Submission {
    std::string game;
    std::string name; // stored as data, exactly as given
    long long score = 0;
    std::string day;  // UTC "YYYY-MM-DD"
    long long at = 0; // seconds since the epoch
};

class ScoreStore {
  public:
    virtual ~ScoreStore() = default;
    // Stores the submission in the daily and the all-time table at once (one transaction) and
    // returns its id. Once it returns, the record survives a crash of the process.
    virtual long long submit(const Submission& s) = 0;
    // The best `limit` records of a day, or of all time when `day` is empty, best first.
    virtual std::vector<engine::achievements::scores::Record> top(const std::string& game,
                                                                  const std::string& day, int limit) = 0;
    // Number of stored submissions (tests, the log).
    virtual long long count() = 0;
};

// The SQLite store: one file, write-ahead log, schema made on open. Throws StoreError when the file
// cannot be opened or made.
std::unique_ptr<ScoreStore> openSqliteStore(const std::string& file);

} // namespace scores
