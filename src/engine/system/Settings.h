// The game's two persistent stores: the game store (progress of the current game,
// wiped by a new game) and the permanent store (achievements, records, the
// player's name). Writes go to memory; `flush` writes them to the device.
//
// Errors: no operation raises (except import of a text that is not JSON); each
// logs "Caught this error: " with the error. A value that cannot be stored as it
// is (not finite, nested too deeply, an object) is refused and the store keeps
// its old value. A store file that cannot be read is reported and never written
// over.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "engine/system/State.h"

namespace engine::system {

class Settings {
  public:
    // A stored value: a number, a boolean, a text or a list of such values.
    // A null value means "nothing".
    using Value = nlohmann::json;

    static constexpr const char* GAME_ID = "orejby_bzdt_sqb_em_kmyz";

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        std::string gameID;
        bool isModifed = false;
        Value game = Value::object();
        Value permanent = Value::object();
        bool opened = false;
        bool gameKept = false;
        bool permanentKept = false;
    };
    static inline State st;

    static inline auto& gameID = st.gameID;
    static inline auto& isModifed = st.isModifed;

    // Where log lines go ("Caught this error: ..."); the debug log when unset.
    static std::function<void(const std::string&)> log;
    // Run after an import replaced the permanent store, so the achievements
    // show the imported state at once. A failure inside it is ignored.
    static std::function<void()> onPermanentImported;

    static void init(const std::string& gameId);
    static bool isOpen();

    static Value read(const std::string& key, const Value& def = nullptr);
    static Value readPermanent(const std::string& key, const Value& def = nullptr);
    // Typed reads for the common cases: the default also stands in for a value of another kind
    // (which the log reports).
    static double readNumber(const std::string& key, double def = 0);
    // A number that must lie in lo..hi: one outside is clamped into it, and the log says so.
    static double readNumberInRange(const std::string& key, double def, double lo, double hi);
    static bool readBool(const std::string& key, bool def = false);
    static std::string readString(const std::string& key, const std::string& def = "");

    static void write(const std::string& key, const Value& value);
    static void writePermanent(const std::string& key, const Value& value);
    static void clear(const std::string& key);
    static void clearByPostfix(const std::string& postfix);
    // Empties the game store (a new game) but keeps the player's options (PLAYER_OPTIONS);
    // with permanentToo, both stores are emptied completely.
    static void clearAll(bool permanentToo = false);
    // Keys of the game store that hold the player's choices for the game itself rather than
    // progress: the sound volumes and switches and the language.
    static const char* const PLAYER_OPTIONS[5];

    static void saveSettingsToSlot(const std::string& slot);
    // A slot whose file is damaged is set aside and reported; the game store is left as it is.
    static void readSettingsFromSlot(const std::string& slot);

    static void flush();

    static std::string extractAllToString();
    // Throws nlohmann::json::parse_error for a text that is not JSON, std::invalid_argument for
    // one that nests deeper than a store may.
    static void importFromString(const std::string& text);

    static std::string gameStoreName();
    static std::string permanentStoreName();
    static std::string slotStoreName(const std::string& slot);

    // Forgets the open stores without writing them (tests, a restart of the engine).
    static void close() { st = {}; }
    static void reset() { close(); }
    VELLORUM_STATE(Settings)

  private:
    static inline auto& game = st.game;
    static inline auto& permanent = st.permanent;
    static inline auto& opened = st.opened;
    // The store's file exists but could not be read: it is never written over.
    static inline auto& gameKept = st.gameKept;
    static inline auto& permanentKept = st.permanentKept;
    static void report(const std::exception& e);
    // Numbers, booleans, texts and lists of them; finite numbers; bounded nesting.
    static void checkValue(const Value& value, int depth);
};

} // namespace engine::system
