/*
 * Carries scores to the platform's game services and to a web score service, and keeps a local
 * list in the permanent store. The platform calls work directly on the service object and log its
 * statuses, while a web request parks its callback in the shared state until the answer comes back
 * through a numbered closure. Only one web callback is held at a time, so a new request replaces
 * the one before it. The local list is read, extended, sorted, cut and written back as a whole.
 */
#include "engine/achievements/HiscoreManager.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "engine/achievements/SubmitDialogue.h"
#include "engine/system/Log.h"
#include "engine/system/Settings.h"
#include "platform/Http.h"
#include "platform/Services.h"

namespace engine::achievements {

using system::Settings;

VELLORUM_STATICS(engine::achievements::HiscoreManager, "engine.achievements.HiscoreManager",
                 V_FIELD(showAfterSubmit) V_METHOD(serviceAddress) V_METHOD(setServiceAddress)
                     V_METHOD(checkSignedIn) V_METHOD(init))

namespace {
void logStatus(const std::string& what, platform::ServiceStatus s) {
    if (s != platform::ServiceStatus::Done) system::log(what + ": " + platform::statusName(s));
}
} // namespace

void HiscoreManager::init() {
    if (st.inited) return;
    // Set before the sign-in is tried, so a failed attempt is logged once and later calls to init
    // do not repeat it.
    st.inited = true;
    platform::GameServices& g = platform::Services::game();
    if (!g.needsSignIn()) return; // nothing to sign in to: scores go to the service as they come
    try {
        g.signIn();
    } catch (const std::exception& e) {
        system::log(std::string("Game services sign-in failed: ") + e.what());
    }
}

bool HiscoreManager::checkSignedIn() {
    return platform::Services::game().signedIn();
}

void HiscoreManager::submitScores(const std::string& leaderboard, int32_t score,
                                  const std::string& leaderboard2) {
    st.lastLeaderboard = leaderboard;
    st.lastLeaderboard2 = leaderboard2;
    platform::GameServices& g = platform::Services::game();
    try {
        if (g.needsSignIn() && !g.signedIn()) {
            st.submitAfterSignIn = true;
            st.scoreToSubmit = score;
            g.signIn();
            return;
        }
        const platform::ServiceStatus s = g.submitScore(leaderboard, score);
        logStatus("Leaderboard " + leaderboard + " score " + std::to_string(score), s);
        // This runs inside the try, so the exception showLeaderboard throws for an empty id is
        // logged here, whereas a direct caller of showLeaderboard receives it.
        if (s == platform::ServiceStatus::Done && st.showAfterSubmit)
            showLeaderboard(leaderboard, leaderboard2);
    } catch (const std::exception& e) {
        system::log(std::string("Leaderboard submission failed: ") + e.what());
    }
}

void HiscoreManager::showLeaderboard(const std::string& leaderboard, const std::string& leaderboard2) {
    st.lastLeaderboard2 = leaderboard2;
    platform::GameServices& g = platform::Services::game();
    // The sign-in check comes before the id check: with an empty id and no sign-in yet, the call
    // starts signing in and returns without throwing.
    if (g.needsSignIn() && !g.signedIn()) {
        st.showAfterSignIn = true;
        g.signIn();
        return;
    }
    if (leaderboard.empty()) throw std::invalid_argument("not setup android leaderboard id");
    logStatus("Leaderboard display " + leaderboard, g.showLeaderboard(leaderboard));
}

void HiscoreManager::unlockAchievement(const std::string& id, const std::string& key) {
    // A failed unlock ends in the log, so the code that awards the achievement carries on
    // undisturbed.
    try {
        logStatus("Achievement " + key + " (" + id + "): platform unlock",
                  platform::Services::game().unlockAchievement(id));
    } catch (const std::exception& e) {
        system::log("Achievement " + key + " (" + id + "): " + e.what());
    }
}

std::string HiscoreManager::serviceAddress() {
    Settings::Value v = Settings::readPermanent(ADDRESS_KEY, "");
    // A stored value of another type is treated like no address at all, which turns the web
    // service off instead of failing in the conversion.
    return v.is_string() ? v.get<std::string>() : std::string();
}

void HiscoreManager::setServiceAddress(const std::string& address) {
    Settings::writePermanent(ADDRESS_KEY, address);
}

std::string HiscoreManager::requestUrl(const std::string& name, const std::string& score) {
    std::string address = serviceAddress();
    if (address.empty()) return "";
    // Trailing slashes are dropped, so an address saved with one or several of them gives the same
    // URL as one saved without.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address + scores::PATH + "?" + scores::QUERY_KEY + "=" +
           scores::requestValue(name, score, Settings::gameID.empty() ? Settings::GAME_ID : Settings::gameID);
}

void HiscoreManager::_submitWebScore(const std::string& name, const std::string& score, Answer answer) {
    // The closure below keeps its own copy of this number. If request 1 is still open when request
    // 2 starts, answer 1 finds 2 in latestRequest and returns without touching the callback that
    // now belongs to request 2.
    const long long number = ++st.latestRequest; // any older answer is stale from now on
    st.waiting = std::move(answer);
    auto deliver = [number](const WebResult& r) {
        if (number != st.latestRequest) return; // a newer request took over
        // The callback is taken out and the slot cleared before the call, because the callback may
        // itself start a request and fill st.waiting again; clearing afterwards would lose that
        // new one. It also means a second delivery for the same number finds nothing to run.
        Answer a = std::move(st.waiting);
        st.waiting = nullptr;
        if (a) a(r);
    };
    const std::string url = requestUrl(name, score);
    if (url.empty()) {
        // This calls the answer function before _submitWebScore returns, so callers must have
        // their own state ready before they make the request.
        deliver({std::nullopt, WebFailure::Offline, "no score service address is set"});
        return;
    }
    try {
        platform::Http::instance().get(url, TIMEOUT_MS, [deliver](const platform::HttpAnswer& a) {
            using O = platform::HttpAnswer::Outcome;
            if (a.outcome == O::TimedOut) return deliver({std::nullopt, WebFailure::TimedOut, a.error});
            if (a.outcome != O::Ok) return deliver({std::nullopt, WebFailure::Unreachable, a.error});
            if (a.status != 200)
                return deliver({std::nullopt, WebFailure::Unreachable, "status " + std::to_string(a.status)});
            auto pages = scores::parseAnswer(a.body);
            if (!pages) return deliver({std::nullopt, WebFailure::BadAnswer, "the answer holds no tables"});
            deliver({std::move(pages), WebFailure::None, ""});
        });
    } catch (const std::exception& e) {
        // Had the request already delivered before the exception, st.waiting would be empty or
        // owned by a newer request, so the answer function is not run twice.
        deliver({std::nullopt, WebFailure::Unreachable, e.what()});
    }
}

std::vector<LocalRecord> HiscoreManager::localRecords() {
    std::vector<LocalRecord> out;
    Settings::Value v = Settings::readPermanent(LOCAL_KEY);
    if (!v.is_array()) return out;
    for (const Settings::Value& r : v) {
        // Each entry must be an array of name, score and time. A malformed one is skipped alone
        // and the rest still load; since keepLocalRecord writes back only what was read here, it
        // disappears from the store at the next save.
        if (!r.is_array() || r.size() != 3 || !r[0].is_string() || !r[1].is_number() || !r[2].is_number())
            continue;
        out.push_back({r[0].get<std::string>(), r[1].get<double>(), r[2].get<long long>()});
    }
    return out;
}

void HiscoreManager::keepLocalRecord(const std::string& name, double score) {
    std::vector<LocalRecord> list = localRecords();
    list.push_back({name, score, static_cast<long long>(std::time(nullptr))});
    // The new record is appended last and the sort is stable, so on equal scores the older record
    // ranks higher. With 30 records kept and the lowest at 500, a new 500 lands in place 31 and is
    // cut off.
    std::stable_sort(list.begin(), list.end(),
                     [](const LocalRecord& a, const LocalRecord& b) { return a.score > b.score; });
    if (list.size() > LOCAL_RECORDS_KEPT) list.resize(LOCAL_RECORDS_KEPT);
    Settings::Value out = Settings::Value::array();
    for (const LocalRecord& r : list)
        out.push_back(Settings::Value::array({r.name, r.score, r.time}));
    Settings::writePermanent(LOCAL_KEY, out);
}

} // namespace engine::achievements
