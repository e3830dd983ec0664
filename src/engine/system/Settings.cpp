/*
 * Keeps a game store and a permanent store as JSON objects in memory and moves them to and from
 * platform::Storage; slots are separately named copies of the game store. init has to run first,
 * because it sets the id that the store names are built from and loads both stores. Reads and
 * writes then work on memory alone, and flush carries changes to storage, using isModifed to
 * decide whether the game store needs saving. Most operations catch their own errors and report
 * them to the log, but importFromString lets a bad text throw to its caller.
 */
#include "engine/system/Settings.h"

#include "platform/Storage.h"

#include "engine/system/Log.h"

#include <cmath>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace engine::system {

// While this is empty, lines go to the engine's own log.
std::function<void(const std::string&)> Settings::log;
std::function<void()> Settings::onPermanentImported;
const char* const Settings::PLAYER_OPTIONS[5] = {"MUSVOL", "FXVOL", "MUSENABLED", "FXENABLED", "langOver"};

namespace {

// A type of its own lets errorName tell a refusal by these stores from a storage or JSON failure.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

const char* errorName(const std::exception& e) {
    if (dynamic_cast<const StoreError*>(&e)) return "StoreError";
    if (dynamic_cast<const platform::StorageError*>(&e)) return "StorageError";
    if (dynamic_cast<const nlohmann::json::exception*>(&e)) return "JSONError";
    return "Error";
}

void say(const std::string& line) {
    if (Settings::log)
        Settings::log(line);
    else
        engine::system::log(line);
}

} // namespace

// A write before init, for example, logs "Caught this error: StoreError the stores are not open".
void Settings::report(const std::exception& e) {
    say(std::string("Caught this error: ") + errorName(e) + " " + e.what());
}

// Numbers are 64-bit reals whatever their written form.
static Settings::Value normalised(const Settings::Value& value) {
    // An integer 5 becomes 5.0; integers beyond 2^53 may be rounded to the nearest real.
    if (value.is_number()) return Settings::Value(value.get<double>());
    if (value.is_array()) {
        Settings::Value out = Settings::Value::array();
        for (const auto& v : value)
            out.push_back(normalised(v));
        return out;
    }
    if (value.is_object()) {
        Settings::Value out = Settings::Value::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = normalised(it.value());
        return out;
    }
    return value;
}

// The store's own object is level 1, a value in it level 2 and so on.
void Settings::checkValue(const Value& value, int depth) {
    // The recursion applies this inside lists too, so a list cannot hold an object. Null passes,
    // and lookUp later treats it as a missing entry.
    if (value.is_object() || value.is_binary())
        throw StoreError("a stored value must be a number, a boolean, a text or a list");
    // JSON has no form for them: they would come back as nothing after a restart.
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        throw StoreError("a stored number must be finite, not " + std::to_string(value.get<double>()));
    if (value.is_array()) {
        // write starts at depth 2. If the limit were 4, a list and a list inside it (depths 2 and
        // 3) would pass, and a third level would be refused even when empty.
        if (depth >= platform::Storage::MAX_DEPTH)
            throw StoreError("lists nest deeper than " + std::to_string(platform::Storage::MAX_DEPTH) +
                             " levels");
        for (const Value& v : value)
            checkValue(v, depth + 1);
    }
}

// With game id "7" the names are "vellorum7" for the game store, "vellorump7" for the permanent
// one and "vellorum7a" for slot "a".
std::string Settings::gameStoreName() {
    return "vellorum" + gameID;
}
std::string Settings::permanentStoreName() {
    return "vellorump" + gameID;
}
std::string Settings::slotStoreName(const std::string& slot) {
    return "vellorum" + gameID + slot;
}

void Settings::init(const std::string& gameId) {
    // Set before anything is opened, since the store names below include it.
    gameID = gameId;
    isModifed = false;
    using platform::Storage;
    auto open = [](const std::string& name, Storage::LoadState& state) {
        std::vector<std::string> problems;
        Value v = Value::object();
        // If the load throws, the store starts as an empty object, and the state stays Missing
        // unless the load had already changed it.
        state = Storage::LoadState::Missing;
        try {
            v = Storage::load(name, &problems, &state);
        } catch (const std::exception& e) {
            report(e);
        }
        // Outside the try, so problems noted before a load threw are reported as well.
        for (const std::string& p : problems)
            report(StoreError(p));
        return normalised(v);
    };
    Storage::LoadState gameState, permanentState;
    game = open(gameStoreName(), gameState);
    permanent = open(permanentStoreName(), permanentState);
    // A store file that cannot be read is never written over; the game runs on what the
    // backup held (or nothing) and keeps its changes in memory only.
    gameKept = gameState == Storage::LoadState::Unreadable;
    permanentKept = permanentState == Storage::LoadState::Unreadable;
    opened = true;
    // A store read from its backup is written back at the next flush.
    if (gameState == Storage::LoadState::FromBackup || gameState == Storage::LoadState::Damaged)
        isModifed = true;
}

bool Settings::isOpen() {
    return opened;
}

namespace {
Settings::Value lookUp(const Settings::Value& store, bool opened, const std::string& key,
                       const Settings::Value& def) {
    if (!opened) throw StoreError("the stores are not open");
    auto it = store.find(key);
    if (it == store.end() || it->is_null()) return def;
    return *it;
}
} // namespace

// A missing or null entry gives def. A failure, such as reading before init, is reported and gives
// null instead, which the typed readers below turn into their own default.
Settings::Value Settings::read(const std::string& key, const Value& def) {
    try {
        return lookUp(game, opened, key, def);
    } catch (const std::exception& e) {
        report(e);
        return nullptr;
    }
}

Settings::Value Settings::readPermanent(const std::string& key, const Value& def) {
    try {
        return lookUp(permanent, opened, key, def);
    } catch (const std::exception& e) {
        report(e);
        return nullptr;
    }
}

namespace {
// A stored value of another kind than the reader expects is not used; the log says so.
void wrongKind(const std::string& key, const Settings::Value& v, const char* wanted,
               const Settings::Value& def) {
    // Null is also what read returns after reporting a failure, so a second line is not logged for
    // it.
    if (v.is_null()) return;
    // With the replace handler, invalid UTF-8 in a stored text is substituted; the default handler
    // would throw, and the typed readers do not catch.
    say("Stored value " + key + " is " + v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
        ", not " + wanted + "; " + def.dump() + " is used");
}
} // namespace

double Settings::readNumber(const std::string& key, double def) {
    Value v = read(key);
    if (v.is_number()) return v.get<double>();
    wrongKind(key, v, "a number", def);
    return def;
}

// Needs lo <= hi. With a range of 0 to 1, a stored 1.5 gives 1 and -0.2 gives 0. The default
// passes through the same test, so it should lie within the range too. The store itself is not
// corrected, so the line is logged again at the next read.
double Settings::readNumberInRange(const std::string& key, double def, double lo, double hi) {
    const double v = readNumber(key, def);
    if (v >= lo && v <= hi) return v;
    const double clamped = v < lo ? lo : hi;
    say("Stored value " + key + " " + Value(v).dump() + " is outside " + Value(lo).dump() + ".." +
        Value(hi).dump() + "; " + Value(clamped).dump() + " is used");
    return clamped;
}

// There is no conversion between kinds: a stored 1 or "true" is logged as the wrong kind and def
// is returned.
bool Settings::readBool(const std::string& key, bool def) {
    Value v = read(key);
    if (v.is_boolean()) return v.get<bool>();
    wrongKind(key, v, "true or false", def);
    return def;
}

std::string Settings::readString(const std::string& key, const std::string& def) {
    Value v = read(key);
    if (v.is_string()) return v.get<std::string>();
    wrongKind(key, v, "a text", def);
    return def;
}

void Settings::write(const std::string& key, const Value& value) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        // Checked before the assignment, so a refused value leaves the earlier one in place. The 2
        // is the level of a value directly inside the store.
        checkValue(value, 2);
        game[key] = normalised(value);
        isModifed = true;
    } catch (const std::exception& e) {
        report(e);
    }
}

void Settings::writePermanent(const std::string& key, const Value& value) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        checkValue(value, 2);
        permanent[key] = normalised(value);
        isModifed = true;
    } catch (const std::exception& e) {
        report(e);
    }
}

void Settings::clear(const std::string& key) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        // Erasing a key that is not there is no error; the store is still marked as changed.
        game.erase(key);
        isModifed = true;
    } catch (const std::exception& e) {
        report(e);
    }
}

void Settings::clearByPostfix(const std::string& postfix) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        // erase returns the iterator after the removed entry, so the loop advances by itself only
        // when it keeps one. The postfix "_lvl" removes "a_lvl" and keeps "lvl_a"; an empty
        // postfix matches every key.
        for (auto it = game.begin(); it != game.end();) {
            const std::string& k = it.key();
            // The length test comes first because the unsigned subtraction would wrap for a key
            // shorter than the postfix.
            if (k.size() >= postfix.size() &&
                k.compare(k.size() - postfix.size(), postfix.size(), postfix) == 0)
                it = game.erase(it);
            else
                ++it;
        }
        isModifed = true;
    } catch (const std::exception& e) {
        report(e);
    }
}

void Settings::clearAll(bool permanentToo) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        // A new game keeps what the player chose for the game itself (volumes, language).
        Value kept = Value::object();
        // With permanentToo set, kept stays empty and the player's options go as well. The
        // contains test stops operator[] from adding a null entry for an option that was never
        // stored.
        if (!permanentToo)
            for (const char* key : PLAYER_OPTIONS)
                if (game.contains(key)) kept[key] = game[key];
        game = std::move(kept);
        if (permanentToo) permanent = Value::object();
        isModifed = true;
    } catch (const std::exception& e) {
        report(e);
    }
}

// The permanent store is saved on each call, the game store only after a change. The two saves
// have separate handlers, so a failure in the first does not prevent the second.
void Settings::flush() {
    if (!opened) return;
    // A failed write is reported and the store stays in memory: the next flush tries again.
    if (!permanentKept) {
        try {
            platform::Storage::save(permanentStoreName(), permanent);
        } catch (const std::exception& e) {
            report(e);
        }
    }
    if (isModifed && !gameKept) {
        try {
            platform::Storage::save(gameStoreName(), game);
            // Cleared only once the save has returned; after a throw the mark stays set.
            isModifed = false;
        } catch (const std::exception& e) {
            report(e);
        }
    }
}

void Settings::saveSettingsToSlot(const std::string& slot) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        flush();
        // Written from memory, not copied from the stored game, so the slot gets the current
        // values even if flush could not save them.
        platform::Storage::save(slotStoreName(slot), game);
    } catch (const std::exception& e) {
        report(e);
    }
}

void Settings::readSettingsFromSlot(const std::string& slot) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        std::vector<std::string> problems;
        platform::Storage::LoadState state;
        Value v = platform::Storage::load(slotStoreName(slot), &problems, &state);
        for (const std::string& p : problems)
            report(StoreError(p));
        // A damaged slot is set aside by the storage; what it held is not known, so the game
        // store stays as it is.
        if (state != platform::Storage::LoadState::Read && state != platform::Storage::LoadState::Missing)
            throw StoreError("slot " + slot + " is damaged; the game store is left as it is");
        // Replaces the whole game store, player options included; the permanent store keeps its
        // contents.
        game = normalised(v);
        isModifed = true;
        flush();
    } catch (const std::exception& e) {
        report(e);
    }
}

std::string Settings::extractAllToString() {
    Value all = Value::object();
    all["s"] = game;
    all["p"] = permanent;
    // The keys "s" and "p" are the ones importFromString looks for. Invalid UTF-8 is replaced so
    // that the dump does not throw.
    return all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Settings::importFromString(const std::string& text) {
    // Measured on the raw text before parsing, so the recursive normalised is not handed nesting
    // beyond the limit. A throw here or from the parse leaves both stores as they were.
    if (platform::Storage::jsonDepth(text) > platform::Storage::MAX_DEPTH)
        throw std::invalid_argument("the text nests deeper than " +
                                    std::to_string(platform::Storage::MAX_DEPTH) + " levels");
    Value all = Value::parse(text);
    if (!all.is_object()) return;
    // Builds a fresh store, so an import replaces the old entries and does not merge with them. A
    // part that is not an object gives an empty store: {"s":5} clears the game store.
    auto copyMembers = [](const Value& from) {
        Value to = Value::object();
        if (from.is_object())
            for (auto it = from.begin(); it != from.end(); ++it)
                to[it.key()] = normalised(it.value());
        return to;
    };
    if (all.contains("s")) {
        game = copyMembers(all["s"]);
        isModifed = true;
    }
    if (all.contains("p")) {
        // isModifed is not needed here, as the next flush saves the permanent store anyway.
        permanent = copyMembers(all["p"]);
        if (onPermanentImported) {
            // The import itself is done; a hook that fails is reported and changes nothing in it.
            try {
                onPermanentImported();
            } catch (const std::exception& e) {
                report(e);
            } catch (...) {
                // Something thrown that is not a std::exception has no message to pass to report,
                // so a fixed line is logged.
                say("Caught this error: the permanent-store import hook failed");
            }
        }
    }
}

} // namespace engine::system
