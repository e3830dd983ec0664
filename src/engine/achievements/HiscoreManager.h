#pragma once
// Scores leave the game by two roads: the platform's game services (leaderboards and achievements,
// platform::Services::game(); on desktop a local leaderboard and no platform achievements, see
// engine/ads/LocalServices.h) and the web score service (vellorum-scores), which answers a request
// with today's and the all-time tables of records. What a game service answers other than done is
// logged; showLeaderboard with an empty id throws std::invalid_argument.
//
// The web service's address is a setting of the permanent store ("scoreService", for example
// "http://127.0.0.1:8080"); empty — the default — means no web service: requests then fail at once
// with WebFailure::Offline and never pretend to have been recorded. Requests are numbered: only the
// answer to the latest one is delivered, an older answer is dropped when it arrives. An answer that
// does not come within TIMEOUT_MS ends as WebFailure::TimedOut.
//
// Every submission, with or without a web service, is also kept in the player's local records
// ("localRecords" in the permanent store, the best LOCAL_RECORDS_KEPT), which the records room
// shows when the web service is off or cannot be reached. Nothing else here throws.
#include "engine/achievements/ScoreCodec.h"
#include "engine/system/State.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::achievements {

enum class WebFailure {
    None,        // pages arrived
    Offline,     // no service address is set
    Unreachable, // no connection, or the service answered with an error status
    TimedOut,    // no answer in time
    BadAnswer,   // "error" or a text that is not an answer
};

struct WebResult {
    std::optional<std::vector<scores::Page>> pages; // none on failure
    WebFailure failure = WebFailure::None;
    std::string detail; // a one-line reason for a failure
};

struct LocalRecord {
    std::string name;
    double score = 0;
    long long time = 0; // seconds since the epoch
};

class HiscoreManager {
  public:
    static constexpr int TIMEOUT_MS = 8000;
    static constexpr std::size_t LOCAL_RECORDS_KEPT = 30;
    static constexpr const char* ADDRESS_KEY = "scoreService";
    static constexpr const char* LOCAL_KEY = "localRecords";

    using Answer = std::function<void(const WebResult&)>;

    struct State {
        State() {}
        bool inited = false;
        std::string lastLeaderboard, lastLeaderboard2;
        bool submitAfterSignIn = false, showAfterSignIn = false;
        int32_t scoreToSubmit = 0;
        bool showAfterSubmit = true;
        long long latestRequest = 0; // the number of the request whose answer is awaited
        Answer waiting;              // the function waiting for that answer
    };
    static inline State st;
    static inline auto& showAfterSubmit = st.showAfterSubmit;
    static void reset() { st = {}; }
    VELLORUM_STATE(HiscoreManager)

    // Start-up (once): signs in at the platform's game services when there are any.
    static void init();
    // Submits to the platform's leaderboard (remembered until sign-in when not signed in).
    static void submitScores(const std::string& leaderboard, int32_t score,
                             const std::string& leaderboard2 = "");
    // Throws std::invalid_argument "not setup android leaderboard id" for an empty id.
    static void showLeaderboard(const std::string& leaderboard = "", const std::string& leaderboard2 = "");
    static void unlockAchievement(const std::string& id, const std::string& key);
    static bool checkSignedIn();

    // Sends a request to the web service (empty name and score: only read the tables); `answer`
    // gets the result later from the frame loop, or at once when nothing could be sent.
    static void _submitWebScore(const std::string& name, const std::string& score, Answer answer);
    // The URL of a request, or "" without a service address.
    static std::string requestUrl(const std::string& name, const std::string& score);
    static std::string serviceAddress();
    static void setServiceAddress(const std::string& address);

    static std::vector<LocalRecord> localRecords();
    static void keepLocalRecord(const std::string& name, double score);
};

} // namespace engine::achievements
