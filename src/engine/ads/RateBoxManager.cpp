/*
 * Counts an event with the platform's rating service and, on the first call, sets up its prompt.
 * The thresholds of that first call are kept in st; later calls ignore their arguments and just
 * count.
 */
#include "engine/ads/RateBoxManager.h"

#include <exception>

#include "engine/system/Log.h"
#include "engine/system/MLocale.h"

namespace engine::ads {

using platform::ServiceStatus;
using system::MLocale;

void RateBoxManager::incrementEvent(int minLaunches, int minEvents, int minDays, int coolDownDays) {
    platform::RatePrompt& r = platform::Services::rating();
    try {
        if (!st.rateboxCreated) {
            // Set before create, so a failure or an exception there is not retried on the next
            // event.
            st.rateboxCreated = true;
            st.thresholds = {minLaunches, minEvents, minDays, coolDownDays};
            if (r.supported()) {
                const platform::RateTexts texts{MLocale::g("RATEAPP_T"), MLocale::g("RATEAPP"),
                                                MLocale::g("RATEN"), MLocale::g("RATEL"),
                                                MLocale::g("RATENR")};
                const ServiceStatus s = r.create(APPLICATION, texts, st.thresholds);
                if (s != ServiceStatus::Done)
                    system::log(std::string("Rating prompt: ") + platform::statusName(s));
            }
        }
        // Counting does not depend on supported(): LocalRatePrompt shows no prompt but still keeps
        // the count. Of the answers, Failed alone is logged.
        const ServiceStatus counted = r.countEvent();
        if (counted == ServiceStatus::Failed) system::log("Rating prompt: the event was not counted");
    } catch (const std::exception& e) {
        system::log(std::string("Rating prompt: ") + e.what());
    }
}

} // namespace engine::ads
