// The text table grammar, the language choice and the shipped table.
#include "engine/system/MLocale.h"
#include "Galaxy.h"
#include "engine/system/Settings.h"
#include "platform/Storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using engine::system::MLocale;
using engine::system::Settings;
namespace fs = std::filesystem;

namespace {

// MLocale and Settings keep their state in statics, so one test's tables, language or open store
// would reach the next. SetUp and TearDown both clear them: the first shields a test from whatever
// ran before, the second leaves nothing behind. A test sets deviceLanguage and loadAddress before
// it calls init, because init makes the choice.
class Locale : public ::testing::Test {
  protected:
    std::vector<std::string> logLines;
    void SetUp() override {
        MLocale::reset();
        MLocale::deviceLanguage.clear();
        MLocale::loadAddress.clear();
        // The callback captures this fixture, so TearDown must drop it before the fixture is
        // destroyed.
        MLocale::log = [this](const std::string& l) { logLines.push_back(l); };
        Settings::close();
    }
    void TearDown() override {
        MLocale::reset();
        MLocale::log = nullptr;
        MLocale::deviceLanguage.clear();
        MLocale::loadAddress.clear();
        Settings::close();
    }
};

TEST_F(Locale, Grammar) {
    // The adjoining literals form one string, so NOLINE has no line break and its entry ends at
    // the hash of LOST. The first text given to a key wins, but an empty one does not take the
    // place: EMPTY gets its later text. WIN%MOBILE fills WIN itself, which is why the later
    // desktop text loses as a duplicate.
    MLocale::init("#L_A_N_G#: default\n"
                  "#PLAIN\nHello\n\n"
                  "#QUOTED\n\"  spaced text |\"\n"
                  "#MULTI\n  first line\nsecond line  \n\n"
                  "#DUP\nfirst\n"
                  "#DUP\nsecond\n"
                  "#EMPTY\n\n"
                  "#EMPTY\nfilled later\n"
                  "#WIN%MOBILE\nmobile\n"
                  "#WIN\ndesktop\n"
                  "#NOLINE"
                  "#LOST\nthis entry has no closing hash");
    struct {
        const char* key;
        const char* text;
    } cases[] = {{"PLAIN", "Hello"},   {"QUOTED", "spaced text"}, {"MULTI", "first line\nsecond line"},
                 {"DUP", "first"},     {"EMPTY", "filled later"}, {"WIN", "mobile"},
                 {"NOLINE", "NOLINE"}, {"LOST", "LOST"},          {"Not a key", "Not a key"}};
    // A key without text comes back as itself, so g alone cannot tell a missing entry from an
    // empty one; haveId can.
    for (const auto& c : cases)
        EXPECT_EQ(MLocale::g(c.key), c.text) << c.key;
    EXPECT_TRUE(MLocale::haveId("NOLINE")); // an entry without text still counts
    EXPECT_FALSE(MLocale::haveId("LOST"));
    EXPECT_FALSE(MLocale::haveId("WIN%MOBILE"));
    EXPECT_EQ(MLocale::g(MLocale::g("PLAIN")), "Hello"); // an already translated text stands for itself
    EXPECT_EQ(MLocale::chosen, "default");
    // The other tables close with a hash and a line break, or with no hash at all. Here the hash
    // is the very last character, and init must throw.
    EXPECT_THROW(MLocale::init("#L_A_N_G#: default\n#A\nb\n#"), std::runtime_error);
}

TEST_F(Locale, TrimRemovesWhitespaceBarsAndQuotes) {
    // The characters are stripped from both ends in any mixture, never from the middle: the bar in
    // "a|b" stays, while a string made only of bars and quotes becomes empty.
    struct {
        const char* in;
        const char* out;
    } cases[] = {{" \r\n\t|\"a b\"|\r\n", "a b"}, {"a|b", "a|b"}, {"", ""}, {"||\"\"", ""}, {"x\n", "x"}};
    for (const auto& c : cases)
        EXPECT_EQ(MLocale::trim(c.in), c.out) << c.in;
}

TEST_F(Locale, LanguageChoice) {
    const std::string table = "#L_A_N_G#: default\n#HI\nHello\n#\n"
                              "#L_A_N_G#: en\n#HI\nHi\n#\n"
                              "#L_A_N_G#: ru\n#HI\nPrivet\n#\n"
                              "#L_A_N_G#: pt_BR\n#HI\nOla\n#\n"
                              "#L_A_N_G#: zh-TW\n#HI\nNi hao\n#\n";
    // The device's code is matched exactly as the platform reports it, region and all.
    struct {
        const char* device;
        const char* address;
        const char* chosen;
    } cases[] = {{"en", "", "en"},
                 {"fr", "", "default"},
                 {"en-US", "", "default"},
                 {"ru_RU", "", "default"},
                 {"", "", "default"},
                 {"pt_BR", "", "pt_BR"},
                 {"zh-TW", "", "zh-TW"},
                 {"zh", "", "default"},
                 {"fr", "http://x/pt_BR/", "pt_BR"},
                 {"fr", "pt_BR/index", "default"}};
    for (const auto& c : cases) {
        MLocale::reset();
        MLocale::deviceLanguage = c.device;
        MLocale::loadAddress = c.address;
        MLocale::init(table);
        EXPECT_EQ(MLocale::chosen, c.chosen) << c.device << " " << c.address;
    }
}

TEST_F(Locale, StoredChoiceWinsAndSetLanguageKeepsIt) {
    fs::path dir = fs::temp_directory_path() / ("vellorum-locale-" + std::to_string(::getpid()));
    // A choice left over in this directory would win over the device's language and spoil the
    // first expectation.
    fs::remove_all(dir);
    platform::Storage::setRoot(dir.string());
    Settings::init(Settings::GAME_ID);
    const std::string table =
        "#L_A_N_G#: default\n#HI\nHello\n#\n#L_A_N_G#: en\n#HI\nHi\n#\n#L_A_N_G#: de\n#HI\nHallo\n#\n";
    // Nothing is stored yet, so the device's language decides.
    MLocale::deviceLanguage = "en";
    MLocale::init(table);
    EXPECT_EQ(MLocale::g("HI"), "Hi");
    MLocale::setLanguage("de");
    EXPECT_EQ(MLocale::g("HI"), "Hallo");
    EXPECT_EQ(Settings::read("langOver"), "de");
    // A language the table does not have falls back to the default instead of failing. The next
    // call returns to de, so that de is what gets flushed.
    MLocale::setLanguage("xx");
    EXPECT_EQ(MLocale::chosen, "default");
    MLocale::setLanguage("de");
    Settings::flush();
    // Closing and opening the store again, with MLocale reset, stands for a restart: the choice
    // can only come back from what was flushed.
    Settings::close();
    Settings::init(Settings::GAME_ID);
    MLocale::reset();
    MLocale::init(table); // the device still says "en"
    EXPECT_EQ(MLocale::chosen, "de");
    // The store is closed before its root is taken away and its directory deleted.
    Settings::close();
    platform::Storage::setRoot("");
    fs::remove_all(dir);
}

TEST_F(Locale, IncompleteLanguagesAreDisabled) {
    MLocale::deviceLanguage = "en";
    // A text of two exclamation marks stands for a missing translation. Reading of that language
    // stops there, so HI is kept and LATER is not reached.
    MLocale::init(
        "#L_A_N_G#: default\n#HI\nHello\n#\n#L_A_N_G#: en\n#HI\nHi\n#BYE\n!!\n#LATER\nnever read\n#\n");
    EXPECT_EQ(MLocale::chosen, "default");
    // A disabled language keeps its slot, so languagesKey and languages still match by index; only
    // its key is replaced.
    ASSERT_EQ(MLocale::languagesKey.size(), 2u);
    EXPECT_EQ(MLocale::languagesKey[1], MLocale::DISABLED_KEY);
    EXPECT_EQ(MLocale::languages[1].count("HI"), 1u);
    EXPECT_EQ(MLocale::languages[1].count("LATER"), 0u);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "Language en is not full and will be disabled.");

    MLocale::deviceLanguage = "fr";
    // A default with a missing text, a table without a default and an empty table all end in the
    // same error, since there is no language left to fall back on.
    for (const char* broken : {"#L_A_N_G#: default\n#A\n!!\n#\n", "#L_A_N_G#: en\n#A\nb\n#\n", ""}) {
        MLocale::reset();
        try {
            MLocale::init(broken);
            ADD_FAILURE() << "no error for: " << broken;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "default language is disabled. Not full text table.");
        }
    }
}

// Every language of the shipped table holds the engine's texts and the planet-name
// syllables, exactly as the name generator needs them.
TEST_F(Locale, ShippedTable) {
    std::ifstream in(std::string(VELLORUM_SOURCE_ASSETS) + "/data/texts.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    MLocale::init(ss.str());
    ASSERT_FALSE(MLocale::languagesKey.empty());
    EXPECT_EQ(MLocale::languagesKey[0], "default");
    const std::map<std::string, std::string>& def = MLocale::languages[0];
    // Items are commas plus one, so a closing comma adds an empty item: the 17 of GALAXY_SO come
    // from 16 commas, and the last item is empty.
    auto count = [](const std::string& list) { return std::count(list.begin(), list.end(), ',') + 1; };
    EXPECT_EQ(count(def.at("GALAXY_S")), 58);
    EXPECT_EQ(count(def.at("GALAXY_E")), 68);
    EXPECT_EQ(count(def.at("GALAXY_GL")), 7);
    EXPECT_EQ(count(def.at("GALAXY_SO")), 17);
    EXPECT_EQ(def.at("GALAXY_SO").back(), ',');
    EXPECT_EQ(def.at("GALAXY_S").substr(0, 13), "PRO,ANTI,ADO,");
    for (size_t i = 0; i < MLocale::languagesKey.size(); ++i) {
        SCOPED_TRACE(MLocale::languagesKey[i]);
        EXPECT_NE(MLocale::languagesKey[i], MLocale::DISABLED_KEY);
        for (const char* k : {"SUREEXIT_TITLE", "SUREEXIT_TEXT", "YES", "NO", "OK",
                              "CURRENTCOUNT:", "TROPHYROOM", "CLICKHERE"})
            EXPECT_FALSE(MLocale::languages[i].at(k).empty()) << k;
        // The syllables must not be translated, because a planet's name would then depend on the
        // language.
        for (const char* k : {"GALAXY_S", "GALAXY_E", "GALAXY_GL", "GALAXY_SO"})
            EXPECT_EQ(MLocale::languages[i].at(k), def.at(k)) << k;
        // This runs one way only: a language may hold keys that the default lacks, but not the
        // reverse.
        for (const auto& [key, text] : def)
            EXPECT_EQ(MLocale::languages[i].count(key), 1u) << key;
    }
}

// The syllables of every shipped language give the game's planet names.
TEST_F(Locale, EveryLanguageNamesThePlanetsAlike) {
    std::ifstream in(std::string(VELLORUM_SOURCE_ASSETS) + "/data/texts.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    struct {
        int x, y;
        const char* name;
    } planets[] = {{0, 0, "ARCHYENIX"}, {1, 1, "QUASIDOR-CUROD"}, {2, -2, "UKR"},      {2, -1, "LIY-MINO"},
                   {2, 0, "ZIBR"},      {4, 0, "POLYAERG-4"},     {6, 2, "TOR-PERETS"}};
    // Parsing alone yields the list of languages without choosing one.
    MLocale::Table table = MLocale::parseTable(ss.str());
    for (const std::string& lang : table.keys) {
        SCOPED_TRACE(lang);
        MLocale::reset();
        MLocale::deviceLanguage = lang;
        MLocale::init(ss.str());
        // Without this check a fallback to the default would give the right names and hide that
        // lang was never used.
        ASSERT_EQ(MLocale::chosen, lang);
        // The galaxy is set up again after each init, so that the names come from the syllables
        // just loaded.
        Galaxy::init();
        for (const auto& p : planets) {
            // A step in x adds 17 to the seed and a step in y adds 1825: planet 2,-1 gets 34 -
            // 1825 + 266226 = 264435. The result is left in Galaxy::name.
            Galaxy::generateName(p.x * 17 + p.y * 1825 + 266226);
            EXPECT_EQ(Galaxy::name, p.name) << p.x << "," << p.y;
        }
    }
}

} // namespace
