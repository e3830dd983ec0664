// The progress inspector: the input read into a store of its own, the events run by the game's
// progress code, the answer.
//
// Sections:
//   ---- reading the input
//   ---- a store of its own
//   ---- the state
//   ---- the events
#include "ProgressCommand.h"

#include "AwardRecord.h"
#include "Player.h"
#include "Random.h"
#include "engine/system/Arith.h"
#include "engine/system/Settings.h"
#include "gameObjects/Acceptor.h"
#include "gameObjects/Module.h"
#include "gameObjects/Resource.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/Hangar.h"
#include "platform/Storage.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

namespace galaxy {

using json = nlohmann::ordered_json;
using engine::system::Settings;
using gameObjects::Module;
using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::Hangar;

namespace {

// Marked noreturn so that checks need no return after it and a function with a result, such as
// runEvent, may end in this call.
[[noreturn]] void bad(const std::string& why) {
    throw ProgressInputError(why);
}

// ---- reading the input

int integer(const json& v, const std::string& what, long long lo = std::numeric_limits<int32_t>::min(),
            long long hi = std::numeric_limits<int32_t>::max()) {
    // The defaults cover exactly a 32-bit int. The comparison is made on the wide value, so
    // 3000000000 is refused instead of wrapping around in the cast. 5.0 is refused too, as JSON
    // keeps it as a floating number.
    if (!v.is_number_integer()) bad(what + " must be an integer");
    const long long n = v.get<long long>();
    if (n < lo || n > hi) bad(what + " is out of range: " + std::to_string(n));
    return static_cast<int>(n);
}

// Expects an object, because key() throws on the iterator of an array. Every caller checks the
// type first.
void onlyFields(const json& o, const std::set<std::string>& allowed, const std::string& what) {
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!allowed.count(it.key())) bad("unknown " + what + " field: " + it.key());
}

// A braced list is evaluated from left to right, so when both coordinates are bad the message is
// about X.
std::pair<int, int> level(const json& x, const json& y, const std::string& what) {
    return {integer(x, what + " X", 0, GameplayScene::MAXLEVEL), integer(y, what + " Y", -2, 2)};
}

// ---- a store of its own

// A store in a fresh temporary folder, gone with this object: the progress code writes and
// flushes as in the game, and no game ever reads it.
class ScratchStore {
  public:
    // mkdtemp writes the folder's final name over the X characters, so it needs a modifiable
    // string, and the name is read back afterwards. The root is set before init, so that the
    // settings open inside the new folder and not in a player's store.
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vellorum-progress-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the store");
        dir_ = pattern;
        platform::Storage::setRoot(dir_);
        Settings::init(Settings::GAME_ID);
    }
    // Closes the settings before removing the files under them. remove_all gets an error code
    // because an exception leaving a destructor would end the program; a folder that cannot be
    // removed is simply left behind.
    ~ScratchStore() {
        Settings::close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would close the settings and delete the folder while the first object still uses
    // them.
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

  private:
    std::string dir_;
};

// Asks first because typeToName throws for an unknown type, and here such a type should appear as
// a null name beside its number.
json typeName(int type) {
    if (!Module::isKnownType(type)) return nullptr;
    return Module::typeToName(type);
}

json offerJson(const std::optional<AwardRecord::Offer>& o) {
    if (!o) return nullptr;
    return {{"kind", o->type}, {"name", typeName(o->type)}, {"level", o->level}};
}

// Used both for writing the completed flags and for listing them in the answer, so the reported
// prefixes are the very keys that were written.
std::string completedKey(int X, int Y) {
    return GameplayScene::settingsPrefix(X, Y) + "c";
}

// ---- the state

void readState(const json& s) {
    // Checks the given fields and writes them to the store; Hangar::load at the end takes them
    // over into the running game state. A field that is absent is not written, so loading decides
    // its value as for a store without that key.
    if (!s.is_object()) bad("state must be an object");
    onlyFields(s,
               {"UNLOCKEDMODULES", "CONTAINERS", "crystals", "crystalsR", "crystalsG", "crystalsB",
                "portSize", "ingenersCount", "triesCounter", "score", "currentLevelX", "currentLevelY",
                "completedLevelX", "completedLevelY", "maxCompletedLevelNum", "completed"},
               "state");
    if (s.contains("UNLOCKEDMODULES")) {
        if (!s["UNLOCKEDMODULES"].is_string()) bad("UNLOCKEDMODULES must be a text");
        Settings::write(Hangar::UNLOCKED_KEY, s["UNLOCKEDMODULES"].get<std::string>());
    }
    if (s.contains("CONTAINERS")) {
        if (!s["CONTAINERS"].is_array()) bad("CONTAINERS must be a list of integers");
        // The order matters: the front of the list is the box that openBox takes next.
        std::vector<int> list;
        for (const json& e : s["CONTAINERS"])
            list.push_back(integer(e, "a CONTAINERS entry"));
        Hangar::writeBoxes(list);
    }
    // This amount is kept scrambled in the store, unlike the three coloured counts below, so it
    // must be scrambled before it is written. Written plainly, it would be read back as another
    // number.
    if (s.contains("crystals"))
        Settings::write("crystals",
                        gameObjects::scenes::crystalScramble::scramble(integer(s["crystals"], "crystals")));
    // Allowed range of each number stored as it is, both ends included. completedLevelX may be -1
    // while currentLevelX starts at 0.
    const std::map<std::string, std::pair<long long, long long>> plain = {
        {"crystalsR", {0, INT32_MAX}},
        {"crystalsG", {0, INT32_MAX}},
        {"crystalsB", {0, INT32_MAX}},
        {"portSize", {Hangar::MIN_PORT_SIZE, Hangar::MAX_PORT_SIZE}},
        {"ingenersCount", {0, Hangar::MAX_ENGINEERS}},
        {"triesCounter", {0, INT32_MAX}},
        {"score", {0, INT32_MAX}},
        {"currentLevelX", {0, GameplayScene::MAXLEVEL}},
        {"currentLevelY", {-2, 2}},
        {"completedLevelX", {-1, GameplayScene::MAXLEVEL}},
        {"completedLevelY", {-2, 2}},
        {"maxCompletedLevelNum", {0, GameplayScene::MAXLEVEL}},
    };
    // Goes through the table, not the input, so among these fields several bad values are reported
    // in the order of the table's sorted keys.
    for (const auto& [key, range] : plain)
        if (s.contains(key)) Settings::write(key, integer(s[key], key, range.first, range.second));
    if (s.contains("completed")) {
        if (!s["completed"].is_array()) bad("completed must be a list of [X, Y] pairs");
        for (const json& p : s["completed"]) {
            if (!p.is_array() || p.size() != 2) bad("completed must be a list of [X, Y] pairs");
            const auto [X, Y] = level(p[0], p[1], "a completed level's");
            // Every pair has a flag of its own, so a pair given twice just sets the same flag
            // again.
            Settings::write(completedKey(X, Y), true);
        }
    }
    // Has to stay last, because it reads what the lines above have written. A field stored after
    // it would be missing from the state the events work on.
    Hangar::load();
}

// Tries every level with five rows for each X, so the list is sorted by X and then Y, whatever
// order the input used: [0, -2] would come before [0, 1], and both before [1, -2].
json completedList() {
    json out = json::array();
    for (int X = 0; X <= GameplayScene::MAXLEVEL; ++X)
        for (int Y = -2; Y <= 2; ++Y)
            if (GameplayScene::levelIsCompleted(X, Y)) out.push_back({X, Y});
    return out;
}

// Mixes two sources: the unlocked modules come from the store's text, most numbers from the static
// fields the events change. It must therefore run while the scratch store is still open.
json stateJson() {
    json boxes = json::array();
    for (int e : Hangar::boxes())
        boxes.push_back(e);
    return {{"UNLOCKEDMODULES", Settings::readString(Hangar::UNLOCKED_KEY, "")},
            {"CONTAINERS", boxes},
            {"crystals", Hangar::getCrystals()},
            {"crystalsR", GameplayScene::crystalsR},
            {"crystalsG", GameplayScene::crystalsG},
            {"crystalsB", GameplayScene::crystalsB},
            {"portSize", Hangar::portSize},
            {"ingenersCount", Hangar::enginersCount},
            {"triesCounter", GameplayScene::triesCounter},
            {"score", GameplayScene::score},
            {"currentLevelX", GameplayScene::currentLevelX},
            {"currentLevelY", GameplayScene::currentLevelY},
            {"completedLevelX", GameplayScene::completedLevelX},
            {"completedLevelY", GameplayScene::completedLevelY},
            {"maxCompletedLevelNum", GameplayScene::maxCompletedLevelNum},
            {"completed", completedList()}};
}

json derivedJson() {
    json unlocked = json::array();
    // Parses the stored text instead of asking for the list in memory, so the answer shows what a
    // later load would find.
    for (const Hangar::Pair& p : Hangar::parseUnlocked(Settings::readString(Hangar::UNLOCKED_KEY, "")))
        unlocked.push_back({{"type", p.first}, {"name", typeName(p.first)}, {"level", p.second}});
    json prefixes = json::array();
    for (const json& p : completedList())
        prefixes.push_back(completedKey(p[0].get<int>(), p[1].get<int>()));
    json cells = json::array();
    json newest = nullptr;
    // newest is overwritten on each round, so the last cell returned is the one that remains. With
    // no open cell it stays null.
    for (const Hangar::Cell& c : Hangar::openCells(Hangar::portSize)) {
        cells.push_back({c.column(), c.row()});
        newest = {{"number", c.number}, {"column", c.column()}, {"row", c.row()}};
    }
    const std::vector<int> boxes = Hangar::boxes();
    // 0 stands for an empty queue, and an entry of 0 at the front is treated the same way; openBox
    // follows the same rule.
    const int first = boxes.empty() ? 0 : boxes.front();
    // Three engineers give no craft room button, four give one. The highest playable level is one
    // above the highest completed: 7 completed gives 8.
    return {{"unlocked", unlocked},
            {"completedPrefixes", prefixes},
            {"openCells", cells},
            {"newestCell", newest},
            {"craftRoomButton", Hangar::enginersCount > 3},
            {"maxPlayableLevel", GameplayScene::maxCompletedLevelNum + 1},
            {"nextBoxButton", first == 0 ? json(nullptr) : json(Hangar::boxButtonName(first))}};
}

// ---- the events

struct Run {
    // The three counters exist from the start, so an achievement that never came up is reported as
    // 0.
    std::map<std::string, int> calls{{"BUILD45", 0}, {"SAVE20", 0}, {"UPGRADE20", 0}};
    // Set by sell and read by progressCommand right after the event, which ends the run with its
    // own exit code instead of an input error.
    bool unknownType = false;
};

json sell(const json& e, Run& run) {
    if (!e.contains("record") || !e["record"].is_string()) bad("sell needs a record (a text)");
    const Module::Record r = Module::parseRecord(e["record"].get<std::string>());
    // An unknown type is not reported through bad, because the record is well formed; the flag
    // leads to an answer with exit code 1.
    if (!Module::isKnownType(r.type)) {
        run.unknownType = true;
        return nullptr;
    }
    Module m;
    m.type = r.type;
    m.level = r.level;
    Player::setModuleParameters(m);
    // Comes after setModuleParameters so that the record's price is the one that counts. Only
    // crafted modules bring their own price; for others the price in the record is ignored.
    if (r.type == Module::CRAFTED) m.price = r.price;
    // A premium module is kept: the crystals are left alone and the refund is 0.
    if (m.isPremium()) return {{"sold", false}, {"refund", 0}};
    const int refund = gameObjects::Acceptor::refund(m);
    // setCrystals takes the new total, not the difference. With 100 crystals and a refund of 40 it
    // is given 140.
    Hangar::setCrystals(Hangar::getCrystals() + refund);
    return {{"sold", true}, {"refund", refund}};
}

json openBox() {
    const std::vector<int> list = Hangar::boxes();
    const int entry = list.empty() ? 0 : list.front();
    // Nothing to open is a valid event, so it returns the usual keys with null values and changes
    // nothing.
    if (entry == 0) return {{"entry", 0}, {"button", nullptr}, {"moduleLevel", nullptr}};
    const std::string button = Hangar::boxButtonName(entry);
    // Remembered before the box is granted, because afterwards a comparison is the only way to
    // tell whether the port grew.
    const int portBefore = Hangar::portSize;
    // The box as the hangar shows it, granted and ended as its button and dialog do.
    Hangar::boxAdded = true;
    Hangar::st.shownBox = entry;
    // Cleared so that this box counts as not yet granted; a value left from an earlier openBox
    // event must not carry over.
    Hangar::st.shownBoxGranted = false;
    Hangar::boxAnimEnded();
    // For a box with the "contBtn" button the entry itself is the module's level; for any other
    // button the level is null.
    json out = {{"entry", entry},
                {"button", button},
                {"moduleLevel", button == "contBtn" ? json(entry) : json(nullptr)}};
    if (entry == Hangar::PILOT_BOX) out["portIncreased"] = Hangar::portSize != portBefore;
    return out;
}

// Runs one event on the shared static state, so its result depends on all the events before it.
// Each branch checks its field names before it changes anything, and returns.
json runEvent(const json& e, Run& run) {
    if (!e.is_object() || !e.contains("op") || !e["op"].is_string()) bad("every event needs an op");
    const std::string op = e["op"].get<std::string>();
    // Adds "op" to the names an event allows, since every event carries it, and refuses the rest.
    // A misspelt optional field is thus an error and not silently ignored.
    auto fields = [&](const std::set<std::string>& allowed) {
        std::set<std::string> all = allowed;
        all.insert("op");
        onlyFields(e, all, op);
    };
    // Taken before the event acts, so that win and complete name the level that was finished even
    // if completing it moves the current level.
    const std::string prefix = [] {
        return GameplayScene::settingsPrefix(GameplayScene::currentLevelX, GameplayScene::currentLevelY);
    }();
    if (op == "newGame") {
        fields({});
        // The reset comes first, otherwise it could undo the unlocks that a new game starts with.
        GameplayScene::reset();
        for (const Hangar::Pair& p : Hangar::newGameUnlocks())
            Hangar::unlockModule(p.first, p.second);
        return {{"ship", Hangar::newGameShipRecord()}};
    }
    if (op == "setLevel") {
        fields({"X", "Y"});
        if (!e.contains("X") || !e.contains("Y")) bad("setLevel needs X and Y");
        // Both coordinates are checked before either is assigned, so a bad Y does not leave half a
        // level change behind.
        const auto [X, Y] = level(e["X"], e["Y"], "setLevel");
        GameplayScene::currentLevelX = X;
        GameplayScene::currentLevelY = Y;
        Hangar::save();
        return {{"prefix", GameplayScene::settingsPrefix(X, Y)}};
    }
    if (op == "launch") {
        fields({});
        GameplayScene::triesCounter += 1;
        return json::object();
    }
    if (op == "win" || op == "complete") {
        fields({});
        // Both events complete the current level, but only win also ends the count of tries. With
        // the counter at 3, win answers 3 and leaves 0, while complete leaves the counter
        // untouched by this branch.
        GameplayScene::completeLevel(GameplayScene::currentLevelX, GameplayScene::currentLevelY);
        if (op == "complete") return {{"prefix", prefix}};
        const int tries = GameplayScene::triesCounter;
        GameplayScene::triesCounter = 0;
        return {{"prefix", prefix}, {"tries", tries}};
    }
    if (op == "reward") {
        fields({"take"});
        // 0 means that nothing is taken. A missing take and a null one both give it, so the offers
        // can be looked at without unlocking a module.
        int take = 0;
        if (e.contains("take") && !e["take"].is_null()) take = integer(e["take"], "take", 1, 2);
        const int L = GameplayScene::getCurrentLevelNum();
        // The seed comes from the level's coordinates, so the offers repeat for the same level and
        // the same unlocked modules. The first offer must be drawn before the second, as both use
        // one random sequence.
        Random::seed(GameplayScene::xyToSeed(GameplayScene::currentLevelX, GameplayScene::currentLevelY));
        const std::vector<Hangar::Pair> unlocked = Hangar::getUnlockedModules();
        const AwardRecord::Unlocked list(unlocked.begin(), unlocked.end());
        const auto offer1 = AwardRecord::getRandomTypeAndLevel(L, -1, list);
        // Passes the first offer's type where the first call passed -1. If there was no first
        // offer, both calls get the same arguments and only the random sequence has moved on.
        const auto offer2 = AwardRecord::getRandomTypeAndLevel(L, offer1 ? offer1->type : -1, list);
        // Choosing an offer that turned out empty counts as taking nothing: taken is then empty
        // too and no module is unlocked.
        const std::optional<AwardRecord::Offer>& taken = take == 1   ? offer1
                                                         : take == 2 ? offer2
                                                                     : std::nullopt;
        if (taken) {
            Hangar::unlockModule(taken->type, taken->level);
            if (taken->level == 20) Hangar::giveAchievement("UPGRADE20");
        }
        return {{"offer1", offerJson(offer1)}, {"offer2", offerJson(offer2)}, {"taken", offerJson(taken)}};
    }
    if (op == "deliver") {
        fields({"names"});
        if (!e.contains("names") || !e["names"].is_array()) bad("deliver needs names (a list of texts)");
        std::vector<std::string> names;
        for (const json& n : e["names"]) {
            if (!n.is_string()) bad("deliver needs names (a list of texts)");
            names.push_back(n.get<std::string>());
        }
        // New boxes are recognised by position, as the entries beyond the old length. If the queue
        // grows from 2 to 4, the entries at 2 and 3 are reported. This relies on deliveries being
        // added at the end.
        const size_t before = Hangar::boxes().size();
        gameObjects::Resource::applyCollectedResourcesToBase(names);
        const std::vector<int> after = Hangar::boxes();
        json queued = json::array();
        for (size_t i = before; i < after.size(); ++i)
            queued.push_back(after[i]);
        return {{"queued", queued}};
    }
    if (op == "addContainer") {
        fields({"entry"});
        // The answer gives the entry that addContainer returns, which is what tells the caller the
        // outcome when no entry was named and -1 was passed.
        const int entry = e.contains("entry") ? integer(e["entry"], "entry") : -1;
        return {{"entry", Hangar::addContainer(entry)}};
    }
    if (op == "openBox") {
        fields({});
        return openBox();
    }
    if (op == "increasePort") {
        fields({});
        return {{"changed", Hangar::increasePort()}};
    }
    if (op == "addEnginer") {
        fields({});
        Hangar::addEnginer();
        return json::object();
    }
    if (op == "addCrystals") {
        fields({});
        Hangar::addCrystals();
        return json::object();
    }
    if (op == "addCrystal") {
        fields({"colour"});
        // A missing colour or one that is not a text ends in the same refusal as an unknown
        // letter.
        const std::string c =
            e.contains("colour") && e["colour"].is_string() ? e["colour"].get<std::string>() : "";
        if (c == "R")
            Hangar::addCrystalR();
        else if (c == "G")
            Hangar::addCrystalG();
        else if (c == "B")
            Hangar::addCrystalB();
        else
            bad("addCrystal needs a colour: \"R\", \"G\" or \"B\"");
        return json::object();
    }
    if (op == "unlock") {
        fields({"type", "level"});
        if (!e.contains("type") || !e.contains("level")) bad("unlock needs a type and a level");
        const int type = integer(e["type"], "type");
        const int lvl = integer(e["level"], "level", 1, Module::MAX_LEVEL);
        // changed passes on what unlockModule reports, so a caller can see whether the event had
        // an effect.
        return {{"changed", Hangar::unlockModule(type, lvl)}};
    }
    if (op == "sell") {
        fields({"record"});
        return sell(e, run);
    }
    // Reached only when no branch above has returned. As bad never returns, no result is needed
    // after it.
    bad("unknown event: " + op);
}

} // namespace

// Throws ProgressInputError for input it cannot accept; an unknown module type in a sell event is
// answered with exit code 1 instead. The input's outer shape is checked before the store is made,
// while the events are checked one by one as they run.
ProgressAnswer progressCommand(const std::string& inputText) {
    json input;
    try {
        input = json::parse(inputText);
    } catch (const json::parse_error& e) {
        bad(std::string("malformed JSON: ") + e.what());
    }
    if (!input.is_object()) bad("the input must be an object");
    onlyFields(input, {"state", "events"}, "input");
    // Both parts may be left out: without a state the run starts from an empty store, and without
    // events the answer just describes the state as loaded.
    const json state = input.contains("state") ? input["state"] : json::object();
    const json events = input.contains("events") ? input["events"] : json::array();
    if (!events.is_array()) bad("events must be a list");

    Player::initModilesTable();
    // Must exist before readState writes its first setting. It lives until the function is left,
    // and the answer is built before local objects are destroyed, so stateJson and derivedJson can
    // still read it. An exception removes the folder as well.
    ScratchStore store;
    Run run;
    // Counts the achievements the progress code asks for. It is set before the state is read, and
    // it refers to run, which therefore has to stay alive while events run.
    Hangar::st.achievement = [&run](const std::string& key) { run.calls[key] += 1; };
    readState(state);
    json results = json::array();
    for (const json& e : events) {
        json r = runEvent(e, run);
        // Drops the results gathered so far and skips the remaining events, so the answer holds
        // only the error. Otherwise results has exactly one entry per event, in the same order.
        if (run.unknownType) return {{{"error", "Unknown module type"}}, 1};
        results.push_back(std::move(r));
    }
    Hangar::st.achievement = nullptr;
    return {{{"state", stateJson()},
             {"achievementCalls",
              {{"BUILD45", run.calls["BUILD45"]},
               {"SAVE20", run.calls["SAVE20"]},
               {"UPGRADE20", run.calls["UPGRADE20"]}}},
             {"derived", derivedJson()},
             {"results", results}},
            0};
}

} // namespace galaxy
