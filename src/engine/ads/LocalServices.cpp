/*
 * Provides the platform's game services, analytics and rating prompt from local storage. Scores
 * and counters live in the permanent settings store, and analytics lines are appended to a file.
 * record reads a board through entries, updates one name's best, sorts and trims the list, and
 * writes it back among the other boards. submitScore takes the player's name from the same store,
 * so the name has to be written first. createTracker must precede screenView and event, because
 * append fails while the property is empty.
 */
#include "engine/ads/LocalServices.h"

#include <algorithm>
#include <ctime>
#include <fstream>

#include "engine/achievements/RecordsRoom.h"
#include "engine/achievements/SubmitDialogue.h"
#include "engine/system/Log.h"
#include "engine/system/Settings.h"
#include "platform/Storage.h"

namespace engine::ads {

using platform::ServiceStatus;
using system::Settings;

namespace {

long long now() {
    return static_cast<long long>(std::time(nullptr));
}

std::string isoTime(long long t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    // gmtime_r fills the caller's own struct rather than a shared one, and gives UTC, as the Z in
    // the format says. A time of 0 becomes "1970-01-01T00:00:00Z", well within the buffer.
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

long long readCount(const char* key, long long def) {
    const Settings::Value v = Settings::readPermanent(key);
    // A value of another type counts as absent and gives the default.
    return v.is_number() ? v.get<long long>() : def;
}

} // namespace

// ---- leaderboard

std::string LocalLeaderboard::playerName() const {
    const Settings::Value v = Settings::readPermanent(achievements::SubmitDialogue::NAME_KEY, "");
    return v.is_string() ? v.get<std::string>() : std::string();
}

std::vector<LocalLeaderboard::Entry> LocalLeaderboard::entries(const std::string& leaderboard) {
    std::vector<Entry> out;
    const Settings::Value boards = Settings::readPermanent(KEY);
    if (!boards.is_array()) return out;
    // Boards and entries of the wrong shape are skipped, so one damaged record does not hide the
    // others.
    for (const Settings::Value& board : boards) {
        // [id, [[name, score, time], ...]]
        if (!board.is_array() || board.size() != 2 || board[0] != leaderboard || !board[1].is_array())
            continue;
        for (const Settings::Value& e : board[1])
            if (e.is_array() && e.size() == 3 && e[0].is_string() && e[1].is_number() && e[2].is_number())
                out.push_back({e[0].get<std::string>(), e[1].get<double>(), e[2].get<long long>()});
    }
    // Scores 300 at time 5, 500 at time 9 and 300 at time 2 come out as 500, then 300 from time 2,
    // then 300 from time 5.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.score != b.score ? a.score > b.score : a.time < b.time;
    });
    return out;
}

std::vector<std::string> LocalLeaderboard::boardIds() {
    std::vector<std::string> ids;
    const Settings::Value boards = Settings::readPermanent(KEY);
    if (boards.is_array())
        for (const Settings::Value& b : boards)
            if (b.is_array() && b.size() == 2 && b[0].is_string()) ids.push_back(b[0].get<std::string>());
    return ids;
}

bool LocalLeaderboard::record(const std::string& leaderboard, const std::string& name, long long score) {
    if (leaderboard.empty()) return false;
    std::vector<Entry> list = entries(leaderboard);
    // Names are the identity on a board, so all players without a name share the entry "". The
    // list is sorted, so the first match is that name's best.
    auto mine = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
    if (mine != list.end()) {
        // An equal score changes nothing either: the older time stays and with it the place among
        // ties. True here means the score was accepted, not that something was written.
        if (static_cast<double>(score) <= mine->score) return true; // the best stays
        mine->score = static_cast<double>(score);
        mine->time = now();
    } else {
        list.push_back({name, static_cast<double>(score), now()});
    }
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return a.score != b.score ? a.score > b.score : a.time < b.time;
    });
    // Trimming follows the sort, so the lowest places fall off. A new name that ranks 51st is not
    // kept, yet the call still returns true.
    if (list.size() > KEPT) list.resize(KEPT);

    Settings::Value board = Settings::Value::array();
    for (const Entry& e : list)
        board.push_back(Settings::Value::array({e.name, e.score, e.time}));
    // The store holds all boards under one key, so the whole array is read again and this board
    // replaced within it; the others keep their content and order. A stored value that is not an
    // array gives way to a new one.
    Settings::Value boards = Settings::readPermanent(KEY);
    if (!boards.is_array()) boards = Settings::Value::array();
    bool placed = false;
    for (Settings::Value& b : boards)
        if (b.is_array() && b.size() == 2 && b[0] == leaderboard) {
            b[1] = board;
            placed = true;
        }
    if (!placed) boards.push_back(Settings::Value::array({leaderboard, board}));
    Settings::writePermanent(KEY, boards);
    return true;
}

ServiceStatus LocalLeaderboard::submitScore(const std::string& leaderboard, long long score) {
    return record(leaderboard, playerName(), score) ? ServiceStatus::Done : ServiceStatus::Failed;
}

ServiceStatus LocalLeaderboard::showLeaderboard(const std::string& leaderboard) {
    if (leaderboard.empty()) return ServiceStatus::Failed;
    achievements::RecordsRoom::showLocal(leaderboard);
    return ServiceStatus::Done;
}

// ---- analytics

std::string LocalAnalytics::path() {
    return platform::Storage::root() + "/" + FILE_NAME;
}

ServiceStatus LocalAnalytics::createTracker(const std::string& property) {
    property_ = property;
    return ServiceStatus::Done;
}

ServiceStatus LocalAnalytics::append(nlohmann::json line) const {
    if (property_.empty()) return ServiceStatus::Failed; // no tracker
    line["time"] = isoTime(now());
    line["property"] = property_;
    std::ofstream out(path(), std::ios::app | std::ios::binary);
    // Without indentation the JSON stays on one line, as the file's format needs. The replace
    // handler turns broken UTF-8 into U+FFFD, where the default one would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed before the stream is tested; otherwise a failed write could still sit in the buffer
    // and be answered with Done.
    out.flush();
    return out ? ServiceStatus::Done : ServiceStatus::Failed;
}

ServiceStatus LocalAnalytics::screenView(const std::string& screen) {
    return append({{"type", "screenview"}, {"screen", screen}});
}

ServiceStatus LocalAnalytics::event(const std::string& category, const std::string& action,
                                    const std::string& label, std::optional<double> value) {
    nlohmann::json line = {{"type", "event"}, {"category", category}, {"action", action}, {"label", label}};
    // The key is left out when there is no value, which keeps "none" apart from a value of 0.
    if (value) line["value"] = *value;
    return append(std::move(line));
}

// ---- rating prompt

ServiceStatus LocalRatePrompt::countEvent() {
    Settings::writePermanent(EVENTS_KEY, readCount(EVENTS_KEY, 0) + 1);
    return ServiceStatus::Done;
}

void LocalRatePrompt::countLaunch() {
    Settings::writePermanent(LAUNCHES_KEY, readCount(LAUNCHES_KEY, 0) + 1);
    // Whole days since the epoch: 172799 seconds give day 1 and 172800 give day 2. The default of
    // -1 means not yet set, so later launches leave the first day alone.
    if (readCount(FIRST_DAY_KEY, -1) < 0) Settings::writePermanent(FIRST_DAY_KEY, now() / 86400);
}

LocalRatePrompt::Counts LocalRatePrompt::counts() {
    return {readCount(LAUNCHES_KEY, 0), readCount(EVENTS_KEY, 0), readCount(FIRST_DAY_KEY, -1)};
}

} // namespace engine::ads
