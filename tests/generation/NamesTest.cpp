/*
 * Checks planet name generation and the word tables behind it. The tables are built by
 * Galaxy::init from the texts held in MLocale, so the locale has to be filled before Galaxy is
 * initialised. The Names fixture loads the shipped text file for the tests on real names, while
 * the joint tests put in tiny tables or none. Locale, tables, generator state and the last name
 * are static and outlive a test, which is why tests set up what they need.
 */
#include "Galaxy.h"
#include "Random.h"
#include "engine/system/MLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

using engine::system::MLocale;

namespace {

std::string assetText(const std::string& rel) {
    const char* env = std::getenv("VELLORUM_ASSETS");
    // An unset or empty variable falls back to the directory compiled in. The open is not checked
    // here, so an unreadable file comes back as an empty string.
    const std::string dir = env && *env ? env : VELLORUM_SOURCE_ASSETS;
    std::ifstream in(dir + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void useTexts(const std::string& text) {
    MLocale::reset();
    MLocale::init(text);
    Galaxy::init();
}

class Names : public ::testing::Test {
  protected:
    void SetUp() override { useTexts(assetText("data/texts.txt")); }
    // Rebuilding from the emptied locale keeps the shipped tables from leaking into a later test.
    void TearDown() override {
        MLocale::reset();
        Galaxy::init();
    }
};

std::string nameOf(int X, int Y) {
    // The generator leaves its result in the static Galaxy::name, which the next call overwrites,
    // hence the return by value.
    Galaxy::generateName(Galaxy::xyToSeed(X, Y));
    return Galaxy::name;
}

} // namespace

TEST_F(Names, TablesFromTheTextTable) {
    EXPECT_EQ(Galaxy::starts.size(), 58u);
    EXPECT_EQ(Galaxy::ends.size(), 68u);
    EXPECT_EQ(Galaxy::vowels.size(), 7u);
    ASSERT_EQ(Galaxy::consonants.size(), 17u);
    // The empty last entry lets a joint between two vowels add no letter.
    EXPECT_EQ(Galaxy::consonants.back(), "");
    EXPECT_EQ(Galaxy::letters.size(), 24u);
}

TEST_F(Names, KnownPlanets) {
    const struct {
        int X, Y;
        const char* name;
    } cases[] = {
        {0, 0, "ARCHYENIX"}, {1, 1, "QUASIDOR-CUROD"}, {2, -2, "UKR"},       {2, -1, "LIY-MINO"},
        {2, 0, "ZIBR"},      {4, 0, "POLYAERG-4"},     {6, 2, "TOR-PERETS"},
    };
    for (const auto& c : cases) {
        Random::seed(c.X * 1000 + 7); // whatever came before, the call re-seeds
        EXPECT_EQ(nameOf(c.X, c.Y), c.name) << c.X << "," << c.Y;
    }
}

TEST_F(Names, ShapesOverTheWholeGalaxy) {
    std::set<std::string> all;
    for (int X = 0; X <= Galaxy::MAXLEVEL; ++X) {
        for (int Y = -2; Y <= 2; ++Y) {
            const std::string n = nameOf(X, Y);
            ASSERT_FALSE(n.empty());
            ASSERT_NE(n.front(), '-') << n;
            ASSERT_NE(n.back(), '-') << n;
            const size_t dash = n.find('-');
            // Reading n[dash + 1] stays inside the name because a trailing dash was ruled out
            // above. For POLYAERG-4 the dash is at 8 and the size is 10, so dash + 2 equals the
            // size.
            if (dash != std::string::npos && std::isdigit(static_cast<unsigned char>(n[dash + 1]))) {
                // single name with a number: exactly one digit 1..9 at the end
                ASSERT_EQ(dash + 2, n.size()) << n;
                ASSERT_NE(n.back(), '0') << n;
            }
            all.insert(n);
        }
    }
    // Names may repeat across the galaxy; the set drops duplicates, and the bound asks for enough
    // variety, not uniqueness.
    EXPECT_GT(all.size(), 600u);
}

TEST(NameJoints, VowelAndConsonantJointsOnlyBetweenLikeLetters) {
    useTexts(
        "#L_A_N_G#: default\n#GALAXY_GL\nU,E,A,O,I,AE,AI\n#GALAXY_SO\nK,N,\n#GALAXY_S\nA\n#GALAXY_E\nB\n#\n");
    struct Case {
        const char* base;
        const char* syllable;
        bool joint;
    };
    const Case cases[] = {
        {"", "ARCH", false},  {"PRO", "NIX", false}, {"ARCH", "ENT", false}, {"ARCH", "NIX", true},
        {"PRO", "ENT", true}, {"PRE", "ACK", true},  {"ZE", "", false},      {"T", "", false},
    };
    for (const Case& c : cases) {
        std::string s = c.base;
        // The same state before each case lets Random::r show afterwards whether a joint was
        // drawn.
        Random::seed(3);
        Galaxy::attachToName(s, c.syllable);
        const size_t plain = std::string(c.base).size() + std::string(c.syllable).size();
        if (c.joint) {
            // Between two consonants a vowel joint (1 or 2 letters); between two vowels K, N or nothing.
            EXPECT_GE(s.size(), plain) << c.base << "+" << c.syllable;
            // Length alone cannot prove a joint, since the drawn consonant may be the empty one;
            // the moved generator state does.
            EXPECT_NE(Random::r, 3u);
        } else {
            EXPECT_EQ(s.size(), plain) << c.base << "+" << c.syllable;
            EXPECT_EQ(Random::r, 3u) << "a joint draw was taken for " << c.base << "+" << c.syllable;
        }
        EXPECT_EQ(s.substr(0, std::string(c.base).size()), c.base);
    }
    MLocale::reset();
}

TEST(NameJoints, MissingKeysGiveOneWordTables) {
    MLocale::reset();
    Galaxy::init();
    // A key without a text yields its own name, so the table holds that one word.
    ASSERT_EQ(Galaxy::starts, std::vector<std::string>{"GALAXY_S"});
    Galaxy::generateName(266226);
    EXPECT_NE(Galaxy::name.find("GALAXY_"), std::string::npos);
}
