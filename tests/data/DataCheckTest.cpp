// The data check on the shipped data and on damaged copies of it.
#include "engine/DataCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using engine::DataCheck;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void spit(const fs::path& p, const std::string& s) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << s;
}

std::string replaceOnce(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

std::string allLines(const DataCheck::Report& r) {
    std::string s;
    for (const auto& p : r.problems)
        s += p.line() + "\n";
    return s;
}

const std::string SOURCE = VELLORUM_SOURCE_ASSETS;

TEST(DataCheck, ShippedDataHasNoErrors) {
    DataCheck::Report r = DataCheck::run(SOURCE, false);
    EXPECT_EQ(r.errors, 0) << allLines(r);
    // Strict mode turns the not-yet-built names into errors.
    DataCheck::Report strict = DataCheck::run(SOURCE, true);
    EXPECT_EQ(strict.errors, r.errors + r.warnings);
}

class BrokenCopy : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vellorum-datacheck-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        for (const auto& e : fs::directory_iterator(SOURCE + "/data"))
            fs::copy(e.path(), dir / "data" / e.path().filename());
    }
    void TearDown() override { fs::remove_all(dir); }
    void edit(const char* file, const std::string& from, const std::string& to) {
        fs::path p = dir / file;
        spit(p, replaceOnce(slurp(p), from, to));
    }
    // The errors of the copy that mention every one of the parts.
    int errorsMentioning(const DataCheck::Report& r, std::initializer_list<std::string> parts) {
        int n = 0;
        for (const auto& p : r.problems) {
            if (!p.error) continue;
            std::string l = p.line();
            bool all = true;
            for (const auto& part : parts)
                all = all && l.find(part) != std::string::npos;
            n += all;
        }
        return n;
    }
};

// The three faults of the acceptance check, all in one copy: each is named.
TEST_F(BrokenCopy, UnknownClassMalformedRectangleAndMissingKey) {
    edit("data/objects.xml", "</objects>",
         "<node ueuaaie=\"brokenBtn\" classID=\"6\" name=\"b\" rect=\"-70d-26d140\" ><node classID=\"77\" "
         "name=\"ghost\" ></node></node>\n</objects>");
    edit("data/texts.txt", "#TROPHYROOM\nTROPHY ROOM\n", "");
    DataCheck::Report r = DataCheck::run(dir.string(), false);
    EXPECT_EQ(errorsMentioning(r, {"data/objects.xml", "brokenBtn", "ghost", "unknown class id \"77\""}), 1)
        << allLines(r);
    EXPECT_EQ(errorsMentioning(r, {"data/objects.xml", "brokenBtn", "malformed value rect=\"-70d-26d140\""}),
              1)
        << allLines(r);
    EXPECT_EQ(errorsMentioning(r, {"data/texts.txt", "\"TROPHYROOM\" is missing"}), 1) << allLines(r);
    EXPECT_EQ(r.errors, 3) << allLines(r);
}

TEST_F(BrokenCopy, EachFaultIsAnError) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        std::vector<std::string> mention;
    } cases[] = {
        {"data/classes.xml",
         "</item>",
         "<item cn=\"engine.Other\" id=\"3\"/></item>",
         {"id 3 is named twice"}},
        {"data/sounds.xml", "id=\"62\"", "id=\"sixty\"", {"data/sounds.xml", "is not a number"}},
        {"data/textures.xml",
         "w=\"512\" h=\"512\"",
         "w=\"wide\" h=\"512\"",
         {"data/textures.xml", "Font_clip", "w=\"wide\""}},
        {"data/reflections.xml",
         "<classes>",
         "<classes><class id=\"999\"/>",
         {"class id 999 is not in the class registry"}},
        {"data/reflections.xml",
         "name=\"libReference\" type=\"9\"",
         "name=\"libReference\" type=\"12\"",
         {"type \"12\""}},
        {"data/scenes.xml",
         "bgR=\"0.02\"",
         "bgR=\"0.02\" wobble=\"1\"",
         {"mainMenu", "field \"wobble\" is not in the reflection record of class"}},
        {"data/scenes.xml",
         "music_intro=\"5\"",
         "music_intro=\"500\"",
         {"music_intro=\"500\" is not an id of the sound registry"}},
        {"data/scenes.xml",
         "bgR=\"0.02\"",
         "bgR=\"0.02\" faderType=\"noSuchFader\"",
         {"faderType=\"noSuchFader\" names no object"}},
        {"data/scenes.xml",
         "</scenes>",
         "<node ueuaaie=\"hangar\" classID=\"114\" ></node></scenes>",
         {"hangar", "must be static"}},
        {"data/objects.xml",
         "visible=\"true\"",
         "visible=\"yes\"",
         {"defaultFader", "malformed value visible=\"yes\""}},
        {"data/objects.xml",
         "</objects>",
         "<node ueuaaie=\"engine.MSprite\" classID=\"2\" ></node></objects>",
         {"loads this name as a class"}},
        {"data/objects.xml",
         "<objects>",
         "<objects><node ueuaaie=\"x\" classID=\"2\"",
         {"data/objects.xml", "does not parse"}},
        {"data/objects.xml",
         "tl=\"alpha{0{0{",
         "tl=\"alpha{zero{0{",
         {"defaultFader", "timeline (tl) does not read"}},
        {"data/objects.xml",
         "</objects>",
         "<node ueuaaie=\"grid\" classID=\"17\" tm=\"2,2,1\" ></node></objects>",
         {"grid", "tile map (tm) does not read"}},
        {"data/texts.txt",
         "#OK\nOK\n",
         "#OK\nOK \u20ac\n",
         {"data/fonts.xml", "no glyph for character 8364", "\"OK\""}},
        {"data/texts.txt", "#OK\nOK\n", "#OK\nOK \xff\n", {"data/texts.txt", "not valid UTF-8"}},
        {"data/objects.xml",
         "</objects>",
         "<node ueuaaie=\"cave\" classID=\"17\" image=\"26\" tileW=\"50\" tileH=\"50\" wField=\"7\" "
         "hField=\"7\" tm=\"1,2,3,16,\" ></node></objects>",
         {"cave", "tile 16 at (0, 1) is beyond the 16 cells"}},
        {"data/texts.txt", "#L_A_N_G#: default", "#L_A_N_G#: english", {"no usable \"default\""}},
        {"data/objects.xml",
         "</objects>",
         "<node ueuaaie=\"loopA\" classID=\"14\" libReference=\"loopB\" ></node><node ueuaaie=\"loopB\" "
         "classID=\"3\" ><node classID=\"3\" ><node classID=\"14\" libReference=\"loopA\" "
         "></node></node></node>"
         "</objects>",
         {"data/objects.xml", "reference loop: \"loopA\" -> \"loopB\" -> \"loopA\""}},
        {"data/objects.xml",
         "</objects>",
         "<node ueuaaie=\"selfRef\" classID=\"14\" libReference=\"selfRef\" ></node></objects>",
         {"reference loop: \"selfRef\" -> \"selfRef\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        SetUp();
        edit(c.file, c.from, c.to);
        DataCheck::Report r = DataCheck::run(dir.string(), false);
        int found = 0;
        for (const auto& p : r.problems) {
            if (!p.error) continue;
            bool all = true;
            for (const auto& part : c.mention)
                all = all && p.line().find(part) != std::string::npos;
            found += all;
        }
        EXPECT_GE(found, 1) << allLines(r);
        EXPECT_GE(r.errors, 1);
    }
}

TEST_F(BrokenCopy, TimelinesOnlyOnClips) {
    edit("data/objects.xml", "</objects>",
         "<node ueuaaie=\"still\" classID=\"2\" tl=\"x{0{0{}1}0}2\" ></node></objects>");
    DataCheck::Report r = DataCheck::run(dir.string(), false);
    int found = 0;
    for (const auto& p : r.problems)
        found +=
            !p.error && p.line().find("\"still\": a timeline (tl) on a class that is not a movie clip") !=
                            std::string::npos;
    EXPECT_EQ(found, 1) << allLines(r);
    // The shipped clips carry theirs without a word.
    for (const auto& p : r.problems)
        EXPECT_EQ(p.line().find("defaultFader\": a timeline"), std::string::npos) << p.line();
}

TEST_F(BrokenCopy, StoredFieldsTheClassLacksAreWarnings) {
    edit("data/reflections.xml", "<class id=\"3\">",
         "<class id=\"3\">\n    <field name=\"wobble\" type=\"1\"/>");
    DataCheck::Report r = DataCheck::run(dir.string(), false);
    int found = 0;
    for (const auto& p : r.problems)
        found += !p.error &&
                 p.line().find("\"wobble\" is not a writable member of engine.MDisplayObjectContainer") !=
                     std::string::npos;
    EXPECT_EQ(found, 1) << allLines(r);
    EXPECT_EQ(r.errors, 0) << allLines(r);
}

TEST_F(BrokenCopy, MissingFileAndUnresolvedNames) {
    // Without the build's generated content either.
    ::setenv("VELLORUM_GENERATED", (dir / "nothing-generated").c_str(), 1);
    struct Unset {
        ~Unset() { ::unsetenv("VELLORUM_GENERATED"); }
    } unset;
    fs::remove(dir / "data/reflections.xml");
    DataCheck::Report r = DataCheck::run(dir.string(), false);
    EXPECT_GE(errorsMentioning(r, {"data/reflections.xml", "cannot read"}), 1) << allLines(r);
    // No content folder in the copy: every picture and sound is only a warning.
    int pictures = 0, sounds = 0;
    for (const auto& p : r.problems) {
        if (p.error) continue;
        pictures += p.what.find("is not in content/pictures") != std::string::npos;
        sounds += p.what.find("is not in content/sounds") != std::string::npos;
    }
    EXPECT_GT(pictures, 100);
    EXPECT_EQ(sounds, 62);
    // A resource that is there but broken is an error.
    fs::create_directories(dir / "content/sounds");
    fs::create_directories(dir / "content/pictures");
    spit(dir / "content/sounds/Snd_click.wav", "RIFF");
    spit(dir / "content/pictures/Pic_button.svg", "<svg><g");
    DataCheck::Report broken = DataCheck::run(dir.string(), false);
    EXPECT_EQ(broken.warnings, r.warnings - 2);
    EXPECT_EQ(errorsMentioning(broken, {"data/sounds.xml", "Snd_click", "unusable"}), 1) << allLines(broken);
    EXPECT_GE(errorsMentioning(broken, {"data/textures.xml", "Pic_button"}), 1) << allLines(broken);
}

} // namespace
