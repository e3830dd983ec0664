/*
 * Parses a text table into one map per language, chooses one of them and answers lookups from it.
 * init parses once and then chooses; setLanguage stores an override and repeats only the choice.
 * languagesKey and languages run in parallel, and strings points into languages, so replacing that
 * vector requires a new choose before the next lookup.
 */
#include "engine/system/MLocale.h"

#include "engine/system/Settings.h"

#include "engine/system/Log.h"

#include <stdexcept>

namespace engine::system {

std::function<void(const std::string&)> MLocale::log;

namespace {

bool trimmed(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '|' || c == '"';
}

// Gives at least one piece, and keeps empty ones, so parseTable can drop the last piece without
// checking.
std::vector<std::string> splitAll(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        if (at == std::string::npos) {
            out.push_back(text.substr(from));
            return out;
        }
        out.push_back(text.substr(from, at - from));
        from = at + sep.size();
    }
}

void say(const std::string& line) {
    if (MLocale::log)
        MLocale::log(line);
    else
        engine::system::log(line);
}

} // namespace

std::string MLocale::trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && trimmed(text[b]))
        ++b;
    while (e > b && trimmed(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

// In each block the first piece is the language key and the following pieces are entries: an id
// line, then its text. The block "en#hi\nHello#" gives key "en" and maps "hi" to "Hello". An entry
// without a closing "#" is dropped with the tail.
MLocale::Table MLocale::parseTable(const std::string& fileText) {
    Table table;
    for (const std::string& block : splitAll(fileText, BLOCK_MARKER)) {
        if (block.empty()) continue;
        std::vector<std::string> pieces = splitAll(block, "#");
        pieces.pop_back(); // whatever follows the block's last "#"
        if (pieces.empty()) continue;
        std::string key = trim(pieces[0]);
        std::map<std::string, std::string> texts;
        for (size_t i = 1; i < pieces.size(); ++i) {
            const std::string& entry = pieces[i];
            size_t lf = entry.find('\n');
            std::string id = trim(entry.substr(0, lf));
            std::string text = lf == std::string::npos ? std::string() : trim(entry.substr(lf));
            // One "!!" text disables the whole language and stops reading it. The block is still
            // stored under the placeholder key, which keeps the two lists aligned.
            if (text == "!!") {
                table.disabled.push_back(key);
                key = DISABLED_KEY;
                break;
            }
            // A %MOBILE entry overwrites, while a plain one fills only a missing or empty text.
            // With "start%MOBILE" as "Tap" and "start" as "Click", the result is "Tap" in either
            // order.
            size_t mobile = id.find("%MOBILE");
            if (mobile != std::string::npos) {
                id.erase(mobile, 7);
                texts[id] = text;
            } else {
                auto it = texts.find(id);
                if (it == texts.end() || it->second.empty()) texts[id] = text;
            }
        }
        table.keys.push_back(key);
        table.languages.push_back(std::move(texts));
    }
    return table;
}

void MLocale::parse(const std::string& fileText) {
    Table table = parseTable(fileText);
    for (const std::string& key : table.disabled)
        say("Language " + key + " is not full and will be disabled.");
    languagesKey = std::move(table.keys);
    languages = std::move(table.languages);
}

// Takes the first language in file order that equals the wanted key or matches the load address,
// then falls back to "default". A stored "langOver" text replaces the device language as the
// wanted key.
void MLocale::choose() {
    std::string wanted = deviceLanguage;
    if (Settings::isOpen()) {
        Settings::Value over = Settings::read("langOver");
        if (over.is_string()) wanted = over.get<std::string>();
    }
    int found = -1;
    for (size_t i = 0; i < languagesKey.size() && found < 0; ++i) {
        const std::string& key = languagesKey[i];
        if (key == DISABLED_KEY) continue;
        if (key == wanted)
            found = int(i);
        else if (key.size() > 2) {
            // Only keys longer than two characters are sought in the address, and a match at its
            // very start does not count.
            size_t at = loadAddress.find(key);
            if (at != std::string::npos && at > 0) found = int(i);
        }
    }
    for (size_t i = 0; i < languagesKey.size() && found < 0; ++i)
        if (languagesKey[i] == "default") found = int(i);
    if (found < 0) throw std::runtime_error("default language is disabled. Not full text table.");
    strings = &languages[size_t(found)];
    chosen = languagesKey[size_t(found)];
}

void MLocale::init(const std::string& fileText) {
    if (isInited) throw std::runtime_error("MLocale already inited");
    // Set before parsing, so an init that throws still blocks a second one until reset.
    isInited = true;
    parse(fileText);
    choose();
}

bool MLocale::inited() {
    return isInited;
}

// choose reads the override back from Settings, so the write must come first. A key the table
// lacks falls through to the address match or "default".
void MLocale::setLanguage(const std::string& key) {
    Settings::write("langOver", key);
    choose();
}

// A missing or empty text shows as its own key; haveId, by contrast, is true for an empty text.
std::string MLocale::g(const std::string& key) {
    if (!strings) return key;
    auto it = strings->find(key);
    if (it == strings->end() || it->second.empty()) return key;
    return it->second;
}

bool MLocale::haveId(const std::string& key) {
    return strings && strings->count(key) > 0;
}

} // namespace engine::system
