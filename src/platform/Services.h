#pragma once
// The device's optional outside services: game services (leaderboards, achievements), analytics and
// the rate-this-app prompt. Each is an interface whose base class is the null service: it offers
// nothing, and every operation answers ServiceStatus::NotAvailable. A service never claims a success
// it did not have: an operation answers Done only when it really happened.
//
// The services in use are, in order: one installed with install() (a test's), else the one the
// game provides for its platform with provide() (the desktop's local services, engine/ads), else the
// null one. Nothing here throws; an implementation that does is the caller's to guard.
#include <optional>
#include <string>

namespace platform {

enum class ServiceStatus {
    Done,         // it happened
    NotAvailable, // this platform has no such service
    Failed,       // the service exists but the operation failed
};

const char* statusName(ServiceStatus s);

class GameServices {
  public:
    virtual ~GameServices() = default;
    // An account the player signs in to before scores and achievements reach the service.
    virtual bool needsSignIn() const { return false; }
    virtual bool signedIn() const { return false; }
    virtual void signIn() {}
    // The player's name at the service ("" when it has none).
    virtual std::string playerName() const { return {}; }
    virtual ServiceStatus submitScore(const std::string& leaderboard, long long score) {
        (void)leaderboard, (void)score;
        return ServiceStatus::NotAvailable;
    }
    virtual ServiceStatus showLeaderboard(const std::string& leaderboard) {
        (void)leaderboard;
        return ServiceStatus::NotAvailable;
    }
    virtual ServiceStatus unlockAchievement(const std::string& id) {
        (void)id;
        return ServiceStatus::NotAvailable;
    }
};

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual bool supported() const { return false; }
    // Creates the tracker for the maker's property identifier; events follow it.
    virtual ServiceStatus createTracker(const std::string& property) {
        (void)property;
        return ServiceStatus::NotAvailable;
    }
    virtual ServiceStatus screenView(const std::string& screen) {
        (void)screen;
        return ServiceStatus::NotAvailable;
    }
    virtual ServiceStatus event(const std::string& category, const std::string& action,
                                const std::string& label, std::optional<double> value = std::nullopt) {
        (void)category, (void)action, (void)label, (void)value;
        return ServiceStatus::NotAvailable;
    }
};

// The texts of the prompt, already translated.
struct RateTexts {
    std::string title, message, rateNow, later, never;
};

// When the prompt may appear: after at least this many launches and significant events and days
// since the first launch, and not again within the cool-down.
struct RateThresholds {
    int launches = 0, events = 0, days = 0, coolDownDays = 0;
    bool operator==(const RateThresholds&) const = default;
};

class RatePrompt {
  public:
    virtual ~RatePrompt() = default;
    // Whether the platform has a store whose rating prompt this is.
    virtual bool supported() const { return false; }
    // Creates the prompt once; the service decides when to show it.
    virtual ServiceStatus create(const std::string& application, const RateTexts& texts,
                                 const RateThresholds& thresholds) {
        (void)application, (void)texts, (void)thresholds;
        return ServiceStatus::NotAvailable;
    }
    // Counts one significant event.
    virtual ServiceStatus countEvent() { return ServiceStatus::NotAvailable; }
};

// The services in use. Installing or providing null takes that layer away; the caller keeps
// ownership of what it installs or provides and takes it away before it is destroyed.
class Services {
  public:
    static GameServices& game();
    static Analytics& analytics();
    static RatePrompt& rating();
    static void install(GameServices* g);
    static void install(Analytics* a);
    static void install(RatePrompt* r);
    static void provide(GameServices* g);
    static void provide(Analytics* a);
    static void provide(RatePrompt* r);
};

} // namespace platform
