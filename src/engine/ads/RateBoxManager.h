#pragma once
// The rate-this-app prompt: a thin wrapper around the platform's rating service
// (platform::Services::rating()). The first incrementEvent creates the prompt with the thresholds
// it is given (later calls' thresholds are ignored) and the translated texts "RATEAPP_T",
// "RATEAPP", "RATEN", "RATEL", "RATENR"; every call counts one significant event. The service
// decides when to show the prompt. Where there is no store to rate in (the desktop) no prompt is
// created, but the events are still counted by the service. Nothing here throws.
#include "engine/system/State.h"
#include "platform/Services.h"

#include <string>

namespace engine::ads {

class RateBoxManager {
  public:
    // The game's rating application identifier.
    static constexpr const char* APPLICATION = "vellorum";

    struct State {
        State() {}
        bool rateboxCreated = false;
        platform::RateThresholds thresholds; // of the first call
    };
    static inline State st;
    static inline auto& rateboxCreated = st.rateboxCreated;
    static void reset() { st = {}; }
    VELLORUM_STATE(RateBoxManager)

    static void incrementEvent(int minLaunches = 0, int minEvents = 0, int minDays = 0, int coolDownDays = 0);
};

} // namespace engine::ads
