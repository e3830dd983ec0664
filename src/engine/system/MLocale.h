// The game's texts: one text table with a block per language; one language is
// chosen at start-up and every shown text is looked up by key with `g`.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/system/State.h"

namespace engine::system {

class MLocale {
  public:
    static constexpr const char* DISABLED_KEY = "D#I#S#A#B#L#E#D";
    static constexpr const char* BLOCK_MARKER = "#L_A_N_G#: ";

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        std::vector<std::string> languagesKey;
        std::vector<std::map<std::string, std::string>> languages;
        const std::map<std::string, std::string>* strings = nullptr;
        std::string chosen;
        std::string deviceLanguage;
        std::string loadAddress;
        bool isInited = false;
    };
    static inline State st;

    // Language keys in file order (a disabled language's key is DISABLED_KEY).
    static inline auto& languagesKey = st.languagesKey;
    // Per language, in the same order, text key -> text.
    static inline auto& languages = st.languages;
    // The chosen language's texts.
    static inline auto& strings = st.strings;
    // The chosen language's key.
    static inline auto& chosen = st.chosen;

    // The device's language code as the platform reports it ("en", or a language
    // and region such as "zh-TW"), matched as it stands, and the address the
    // application was loaded from.
    static inline auto& deviceLanguage = st.deviceLanguage;
    static inline auto& loadAddress = st.loadAddress;

    // Where log lines go; the debug log when unset.
    static std::function<void(const std::string&)> log;

    // Reads every block and chooses a language. Throws std::runtime_error when
    // called twice or when no usable language, "default" included, is found.
    static void init(const std::string& fileText);
    static bool inited();
    // Remembers the choice in the game store under "langOver" and chooses again.
    static void setLanguage(const std::string& key);

    static std::string g(const std::string& key);
    static bool haveId(const std::string& key);
    static std::string trim(const std::string& text);

    // The grammar on its own: every block of a table, without choosing one.
    struct Table {
        std::vector<std::string> keys;
        std::vector<std::map<std::string, std::string>> languages;
        std::vector<std::string> disabled; // keys of the languages that were disabled
    };
    static Table parseTable(const std::string& fileText);

    // Forgets everything read (tests, a restart of the engine).
    static void reset() { st = {}; }
    VELLORUM_STATE(MLocale)

  private:
    static inline auto& isInited = st.isInited;
    static void parse(const std::string& fileText);
    static void choose();
};

} // namespace engine::system
