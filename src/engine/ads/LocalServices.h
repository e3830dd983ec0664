#pragma once
// The outside services as a desktop computer has them: no store account and no network service,
// so each is a real local equivalent or reports that it is not available.
//
// - LocalLeaderboard (game services): the best score of each player name per leaderboard id, kept
//   in the permanent store ("localLeaderboards"), so it survives a new game. Showing a leaderboard
//   opens the records room on its "this computer" page. There is no platform achievement: the
//   trophy room is the only record of them, and an unlock answers NotAvailable.
// - LocalAnalytics: each screen view and event is appended as one JSON line to "analytics.jsonl"
//   in the data folder (platform::Storage::root()); nothing is sent anywhere. Whether anything is
//   reported at all is the player's choice (GoogleAnality's consent).
// - LocalRatePrompt: there is no store to rate the game in, so no prompt is ever shown
//   (supported() is false), but launches and significant events are counted in the permanent
//   store ("rateLaunches", "rateEvents", "rateFirstDay") as a store's prompt would count them.
//
// Errors: nothing throws. A leaderboard write with an empty id, or an analytics line that cannot be
// written, answers ServiceStatus::Failed.
#include "platform/Services.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine::ads {

class LocalLeaderboard : public platform::GameServices {
  public:
    static constexpr const char* KEY = "localLeaderboards";
    static constexpr std::size_t KEPT = 50; // names per leaderboard

    struct Entry {
        std::string name; // "" for a player who has not typed a name
        double score = 0;
        long long time = 0; // seconds since the epoch when the best score was reached
    };

    std::string playerName() const override;
    platform::ServiceStatus submitScore(const std::string& leaderboard, long long score) override;
    platform::ServiceStatus showLeaderboard(const std::string& leaderboard) override;

    // The board's entries, best first (ties: the earlier first).
    static std::vector<Entry> entries(const std::string& leaderboard);
    // The ids of the boards kept, in the order they were first written.
    static std::vector<std::string> boardIds();
    // Keeps the score when it beats the name's best on that board. False for an empty id.
    static bool record(const std::string& leaderboard, const std::string& name, long long score);
};

class LocalAnalytics : public platform::Analytics {
  public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    bool supported() const override { return true; }
    platform::ServiceStatus createTracker(const std::string& property) override;
    platform::ServiceStatus screenView(const std::string& screen) override;
    platform::ServiceStatus event(const std::string& category, const std::string& action,
                                  const std::string& label, std::optional<double> value) override;

    // Where the lines go: FILE_NAME in the data folder.
    static std::string path();

  private:
    platform::ServiceStatus append(nlohmann::json line) const;
    std::string property_;
};

class LocalRatePrompt : public platform::RatePrompt {
  public:
    static constexpr const char* LAUNCHES_KEY = "rateLaunches";
    static constexpr const char* EVENTS_KEY = "rateEvents";
    static constexpr const char* FIRST_DAY_KEY = "rateFirstDay";

    bool supported() const override { return false; }
    platform::ServiceStatus countEvent() override;
    // One start of the game (and the first day, on the first start).
    static void countLaunch();

    struct Counts {
        long long launches = 0, events = 0, firstDay = -1; // days since the epoch
    };
    static Counts counts();
};

} // namespace engine::ads
