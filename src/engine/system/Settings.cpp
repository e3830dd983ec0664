#include "engine/system/Settings.h"

#include "platform/Storage.h"

#include "engine/system/Log.h"

#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace engine::system {

std::string Settings::gameID;
bool Settings::isModifed = false;
std::function<void(const std::string&)> Settings::log;
std::function<void()> Settings::onPermanentImported;
Settings::Value Settings::game = Settings::Value::object();
Settings::Value Settings::permanent = Settings::Value::object();
bool Settings::opened = false;

namespace {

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

void Settings::report(const std::exception& e) {
    say(std::string("Caught this error: ") + errorName(e) + " " + e.what());
}

// Numbers are 64-bit reals whatever their written form.
static Settings::Value normalised(const Settings::Value& value) {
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

void Settings::checkValue(const Value& value) {
    if (value.is_object() || value.is_binary())
        throw StoreError("a stored value must be a number, a boolean, a text or a list");
    if (value.is_array())
        for (const Value& v : value)
            checkValue(v);
}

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
    gameID = gameId;
    isModifed = false;
    auto open = [](const std::string& name, bool& damaged) {
        std::vector<std::string> problems;
        Value v = Value::object();
        try {
            v = platform::Storage::load(name, &problems);
        } catch (const std::exception& e) {
            report(e);
        }
        for (const std::string& p : problems)
            report(StoreError(p));
        damaged = !problems.empty();
        return normalised(v);
    };
    bool gameDamaged = false, permanentDamaged = false;
    game = open(gameStoreName(), gameDamaged);
    permanent = open(permanentStoreName(), permanentDamaged);
    opened = true;
    // A store read from its backup is written back at the next flush.
    if (gameDamaged) isModifed = true;
}

bool Settings::isOpen() {
    return opened;
}

void Settings::close() {
    opened = false;
    isModifed = false;
    game = Value::object();
    permanent = Value::object();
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

double Settings::readNumber(const std::string& key, double def) {
    Value v = read(key);
    return v.is_number() ? v.get<double>() : def;
}

bool Settings::readBool(const std::string& key, bool def) {
    Value v = read(key);
    return v.is_boolean() ? v.get<bool>() : def;
}

std::string Settings::readString(const std::string& key, const std::string& def) {
    Value v = read(key);
    return v.is_string() ? v.get<std::string>() : def;
}

void Settings::write(const std::string& key, const Value& value) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        checkValue(value);
        game[key] = normalised(value);
        isModifed = true;
    } catch (const std::exception& e) {
        report(e);
    }
}

void Settings::writePermanent(const std::string& key, const Value& value) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        checkValue(value);
        permanent[key] = normalised(value);
        isModifed = true;
    } catch (const std::exception& e) {
        report(e);
    }
}

void Settings::clear(const std::string& key) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        game.erase(key);
        isModifed = true;
    } catch (const std::exception& e) {
        report(e);
    }
}

void Settings::clearByPostfix(const std::string& postfix) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        for (auto it = game.begin(); it != game.end();) {
            const std::string& k = it.key();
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
        game = Value::object();
        if (permanentToo) permanent = Value::object();
        isModifed = true;
    } catch (const std::exception& e) {
        report(e);
    }
}

void Settings::flush() {
    if (!opened) return;
    try {
        platform::Storage::save(permanentStoreName(), permanent);
    } catch (const std::exception&) {
    }
    if (isModifed) {
        // A write that failed stays pending: the next flush tries again.
        try {
            platform::Storage::save(gameStoreName(), game);
            isModifed = false;
        } catch (const std::exception&) {
        }
    }
}

void Settings::saveSettingsToSlot(const std::string& slot) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        flush();
        platform::Storage::save(slotStoreName(slot), game);
    } catch (const std::exception& e) {
        report(e);
    }
}

void Settings::readSettingsFromSlot(const std::string& slot) {
    try {
        if (!opened) throw StoreError("the stores are not open");
        std::vector<std::string> problems;
        Value v = platform::Storage::load(slotStoreName(slot), &problems);
        for (const std::string& p : problems)
            report(StoreError(p));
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
    return all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Settings::importFromString(const std::string& text) {
    Value all = Value::parse(text);
    if (!all.is_object()) return;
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
        permanent = copyMembers(all["p"]);
        if (onPermanentImported) {
            try {
                onPermanentImported();
            } catch (...) {
            }
        }
    }
}

} // namespace engine::system
