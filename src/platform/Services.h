#pragma once
// The device's optional outside services: game services (leaderboard, achievements),
// analytics and the rate-this-app prompt. This build has none of them, so every
// service starts as its null version; a back end (or a test) installs a real one.
#include <string>

namespace platform {

class GameServices {
  public:
    virtual ~GameServices() = default;
    virtual bool available() const { return false; }
    virtual void submitScore(const std::string& leaderboard, long long score) {
        (void)leaderboard, (void)score;
    }
    virtual void showLeaderboard(const std::string& leaderboard) { (void)leaderboard; }
    virtual void unlockAchievement(const std::string& id) { (void)id; }
};

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void screenView(const std::string& screen) { (void)screen; }
    virtual void event(const std::string& category, const std::string& action, const std::string& label) {
        (void)category, (void)action, (void)label;
    }
};

class RatePrompt {
  public:
    virtual ~RatePrompt() = default;
    // Counts one significant event; the prompt appears once the thresholds are met.
    virtual void countEvent(int launches, int events, int days, int coolDownDays) {
        (void)launches, (void)events, (void)days, (void)coolDownDays;
    }
};

// The services in use. Installing null puts the null version back; the caller keeps
// ownership of what it installs.
class Services {
  public:
    static GameServices& game();
    static Analytics& analytics();
    static RatePrompt& rating();
    static void install(GameServices* g);
    static void install(Analytics* a);
    static void install(RatePrompt* r);
};

} // namespace platform
