/*
 * Passes a screen view and events to the platform's analytics service, provided the player has
 * consented. init sets st.inited once consent holds and the tracker exists, and trackEvent drops
 * everything until then. setAllowed stores a new choice and starts or stops reporting in the same
 * call.
 */
#include "engine/ads/GoogleAnality.h"

#include <exception>

#include "engine/system/Log.h"
#include "engine/system/Settings.h"
#include "platform/Services.h"

namespace engine::ads {

using platform::ServiceStatus;
using system::Settings;

namespace {
void report(const std::string& what, ServiceStatus s) {
    if (s != ServiceStatus::Done) system::log("Analytics: " + what + " " + platform::statusName(s));
}
} // namespace

bool GoogleAnality::allowed() {
    if (st.consentOverride) return *st.consentOverride;
    const Settings::Value v = Settings::readPermanent(CONSENT_KEY);
    // A missing value or one that is not a boolean counts as no consent.
    return v.is_boolean() && v.get<bool>();
}

void GoogleAnality::overrideConsent(std::optional<bool> on) {
    st.consentOverride = on;
}

void GoogleAnality::init(const std::string& property) {
    // Kept before the early return, so that a later setAllowed(true) can start with the same
    // identifier.
    st.property = property;
    if (st.inited || !allowed()) return;
    platform::Analytics& a = platform::Services::analytics();
    try {
        if (!a.supported()) return; // no such service here: every event is dropped
        const ServiceStatus created = a.createTracker(property);
        if (created != ServiceStatus::Done) return report("tracker", created);
        st.inited = true;
        // This flag survives setAllowed(false), so switching consent off and on again creates a
        // tracker anew but does not repeat the screen view.
        if (!st.viewReported) {
            st.viewReported = true;
            report("screen view", a.screenView(FIRST_SCREEN));
        }
    } catch (const std::exception& e) {
        system::log(std::string("Analytics: ") + e.what());
    }
}

void GoogleAnality::trackEvent(const std::string& category, const std::string& action,
                               const std::string& label, std::optional<double> value) {
    if (!st.inited) return;
    try {
        report("event " + action, platform::Services::analytics().event(category, action, label, value));
    } catch (const std::exception& e) {
        system::log(std::string("Analytics: ") + e.what());
    }
}

void GoogleAnality::setAllowed(bool on) {
    Settings::writePermanent(CONSENT_KEY, on);
    // Left in place, the override would outrank the choice just stored, and init would follow it.
    st.consentOverride.reset();
    if (on)
        init(st.property.empty() ? PROPERTY : st.property);
    else
        st.inited = false;
}

} // namespace engine::ads
