// The data check's requirements against the code: every library object, scene, text key and
// source picture the code asks for by a name written in it is on the requirement lists, so missing data is an
// error of the check and not a blank or a log line in play. The engine's names must be on the engine's own
// list (the engine knows nothing of the game); every other name on the program's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameRequirements.h"
#include "engine/DataCheck.h"
#include "support/Files.h"

namespace fs = std::filesystem;

namespace {

enum class Asked { Object, Scene, Text, Picture };

struct Name {
    Asked kind;
    std::string name;
    int line;
};

// The functions that take a name of each kind. A call that asks first whether the library has the
// name (`hasObject`, `hasScene`) copes without it and is not listed.
struct Taker {
    const char* function;
    Asked kind;
};
const Taker TAKERS[] = {
    {"loadObject", Asked::Object},
    {"spawnExplode", Asked::Object},
    {"spawnResource", Asked::Object},
    {"spawnAlien", Asked::Object},
    {"loadSprite", Asked::Object},
    {"loadPart", Asked::Object},
    {"loadOrLog", Asked::Object},
    {"showItSceneNow", Asked::Scene},
    {"showItSceneLater", Asked::Scene},
    {"loadScene", Asked::Scene},
    {"MLocale::g", Asked::Text},
    {"links::translate", Asked::Text},
    // pictures the game paints from by name, with no registry row (DataCheck::requirePicture)
    {"getClassByName", Asked::Picture},
    {"detailInstance", Asked::Picture},
    {"frameCountOf", Asked::Picture},
    {"frameCount", Asked::Picture},
    {"paint", Asked::Picture},
};

bool identifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The end of the string literal that opens at `at` (just past its closing quote).
size_t literalEnd(const std::string& text, size_t at) {
    size_t i = at + 1;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' ? 2 : 1;
    return std::min(i + 1, text.size());
}

// The names written whole in the arguments of calls of the takers: a literal that is glued to
// something else with `+` is only a part of a name the code builds, and an empty one is no name.
std::vector<Name> namesAskedFor(const std::string& text) {
    std::vector<Name> out;
    for (const Taker& t : TAKERS) {
        const std::string f = t.function;
        for (size_t at = text.find(f); at != std::string::npos; at = text.find(f, at + 1)) {
            if (at > 0 && identifierChar(text[at - 1])) continue;
            size_t i = at + f.size();
            while (i < text.size() && text[i] == ' ')
                ++i;
            if (i >= text.size() || text[i] != '(') continue;
            // The argument list, up to its matching parenthesis.
            int depth = 0;
            char before = '('; // the last non-blank character before a literal
            for (size_t j = i; j < text.size(); ++j) {
                const char c = text[j];
                if (c == '"') {
                    const size_t end = literalEnd(text, j);
                    size_t k = end;
                    while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k])))
                        ++k;
                    const bool glued = before == '+' || (k < text.size() && text[k] == '+');
                    const std::string name = text.substr(j + 1, end - j - 2);
                    if (!glued && !name.empty())
                        out.push_back(
                            {t.kind, name,
                             1 + static_cast<int>(std::count(text.begin(), text.begin() + j, '\n'))});
                    j = end - 1;
                    before = '"';
                    continue;
                }
                if (c == '(') ++depth;
                if (c == ')' && --depth == 0) break;
                if (!std::isspace(static_cast<unsigned char>(c))) before = c;
            }
        }
    }
    return out;
}

std::vector<std::string> names(const std::vector<Name>& found) {
    std::vector<std::string> out;
    for (const Name& n : found)
        out.push_back(n.name);
    return out;
}

const fs::path SOURCE_ROOT = fs::path(VELLORUM_TEST_DIR).parent_path().parent_path();

TEST(Requirements, TheScanFindsTheNamesACallWritesWholeAndNoOthers) {
    struct Case {
        const char* code;
        std::vector<std::string> found;
    } cases[] = {
        {R"(Lib::loadObject("coin");)", {"coin"}},
        {R"(Lib::loadObject(bad ? "pointer_bad" : "pointer_good"))", {"pointer_bad", "pointer_good"}},
        {R"(Lib::loadObject("supportShip_" + std::to_string(k));)", {}},
        {R"(MLocale::g("A_" + a->name); MLocale::g(key + "_T"))", {}},
        {R"(MStage::showItSceneNow(next); MStage::showItSceneLater("mapScene");)", {"mapScene"}},
        {R"(spawnResource(x, y, "res_f"); spawnExplode("exp_s", f(1, 2), y))", {"res_f", "exp_s"}},
        {R"(links::loadScene(""); Lib::hasObject("maybe"); myloadObject("other"))", {}},
        {R"(MLocale::g("DANGER") + " " + std::to_string(n))", {"DANGER"}},
        {"MLocale::g(\n    \"MECHANIC\")", {"MECHANIC"}},
        {R"(paint(120, p.G2, 0, 0, -1, "_bg_grounds"); frameCount("_Lair_eye"))",
         {"_bg_grounds", "_Lair_eye"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<std::string> got = names(namesAskedFor(c.code));
        std::vector<std::string> want = c.found;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST(Requirements, EveryNameTheCodeAsksForIsOnTheRequirementLists) {
    const fs::path src = SOURCE_ROOT / "src";
    ASSERT_TRUE(fs::is_directory(src / "engine")) << src;
    auto listed = [](const engine::DataRequirements& r) {
        std::set<std::string> objects(r.objects.begin(), r.objects.end());
        objects.insert(r.classNamesLoaded.begin(), r.classNamesLoaded.end());
        std::set<std::string> texts(r.textKeys.begin(), r.textKeys.end());
        texts.insert(r.everyLanguageKeys.begin(), r.everyLanguageKeys.end());
        std::set<std::string> pictures;
        for (const engine::DataCheck::SourcePicture& p : engine::DataCheck::sourcePictures())
            pictures.insert(p.name);
        return std::vector<std::set<std::string>>{
            objects, {r.scenes.begin(), r.scenes.end()}, texts, pictures};
    };
    const auto engineLists = listed(engine::DataCheck::engineRequirements());
    const auto programLists = listed(dataRequirements());
    const char* const LIST_NAMES[] = {"objects", "scenes", "text keys", "source pictures"};

    int scanned = 0, asked = 0;
    std::string missing;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        const std::string rel = fs::relative(p, SOURCE_ROOT).generic_string();
        // The platform names no game content; the tools read data files of their own choosing.
        if (rel.starts_with("src/platform/") || rel.starts_with("src/tools/")) continue;
        const bool inEngine = rel.starts_with("src/engine/");
        ++scanned;
        for (const Name& n : namesAskedFor(testsupport::slurp(p))) {
            ++asked;
            const int k = static_cast<int>(n.kind);
            if ((inEngine ? engineLists : programLists)[k].count(n.name)) continue;
            const std::string where = n.kind == Asked::Picture ? "DataCheck::requirePicture beside the code"
                                      : inEngine               ? "DataCheck::engineRequirements"
                                                               : "src/GameRequirements.cpp";
            missing += rel + ":" + std::to_string(n.line) + ": " + LIST_NAMES[k] + " lack \"" + n.name +
                       "\" (add it with " + where + ")\n";
        }
    }
    EXPECT_GT(scanned, 100);
    EXPECT_GT(asked, 50);
    EXPECT_TRUE(missing.empty()) << missing;
}

} // namespace
