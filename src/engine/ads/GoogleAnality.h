#pragma once
// The game's analytics: a thin wrapper around the platform's analytics service
// (platform::Services::analytics()). It reports the screen view "Main menu" once it starts and the
// few events the game sends (launch, exit, a won level with its tries), and nothing until it has
// started.
//
// It starts only with the player's consent: "analyticsAllowed" in the permanent store, false until
// the player allows it in the settings; a run may override it (the command line's --analytics
// on|off, for tests). Without consent, or on a platform without the service, every event is
// dropped silently. Nothing here throws: a failing service is logged and otherwise ignored.
#include "engine/system/State.h"

#include <optional>
#include <string>

namespace engine::ads {

class GoogleAnality {
  public:
    // The game's analytics property identifier.
    static constexpr const char* PROPERTY = "VLR-desktop-1";
    static constexpr const char* CONSENT_KEY = "analyticsAllowed";
    static constexpr const char* FIRST_SCREEN = "Main menu";

    struct State {
        State() {}
        bool inited = false;       // reporting: the tracker exists and the player allows it
        bool viewReported = false; // the first screen view was reported in this run
        std::string property;      // the identifier init was given
        std::optional<bool> consentOverride;
    };
    static inline State st;
    static inline auto& inited = st.inited;
    static void reset() { st = {}; }
    VELLORUM_STATE(GoogleAnality)

    // Creates the tracker (once) and reports the screen view "Main menu", when the player allows
    // it and the platform has the service; otherwise stays quiet and remembers the identifier for
    // a later consent.
    static void init(const std::string& property = PROPERTY);
    static void trackEvent(const std::string& category, const std::string& action, const std::string& label,
                           std::optional<double> value = std::nullopt);

    // The player's consent, or this run's override of it.
    static bool allowed();
    // The player's choice: stored, and reporting starts (init) or stops at once. It ends the run's
    // override.
    static void setAllowed(bool on);
    // For one run (set before the game starts; none: the stored consent).
    static void overrideConsent(std::optional<bool> on);
};

} // namespace engine::ads
