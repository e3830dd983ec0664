#pragma once
// The score service's HTTP side: GET /hiscores/?r=REQUEST, the request and answer texts of the
// game's records (engine/achievements/ScoreCodec.h). A request with a name and a score is stored
// and answered with the submitter's id and today's and the all-time tables; one with an empty name
// and score only reads the tables. Malformed, oversized (over 4 KB) and non-UTF-8 requests, names
// longer than 16 characters or holding control characters, and scores that are not whole numbers
// from 0 to 2147483647 get status 400 with the body "error" and store nothing.
#include <memory>
#include <string>

#include "ScoreStore.h"

namespace scores {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0; // 0: any free port
    int pageSize = 50;
};

class ScoreServer {
  public:
    ScoreServer(ScoreStore& store, ServerOptions options);
    ~ScoreServer();
    // Binds the address; returns the port (the free one chosen for port 0). Throws std::runtime_error
    // when the address cannot be bound.
    int bind();
    // Serves until stop(); returns when stopped.
    void serve();
    // Safe from any thread.
    void stop();

    // The answer to one value of "r" (status and body), without HTTP: the whole service logic.
    struct Reply {
        int status = 200;
        std::string body;
    };
    Reply handle(const std::string& r, long long now);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "YYYY-MM-DD" of a time, in UTC.
std::string utcDay(long long secondsSinceEpoch);

} // namespace scores
