// The data check on the shipped data and on damaged copies of it.
#include "engine/DataCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameRequirements.h"
#include "support/Files.h"

using engine::DataCheck;
using testsupport::spit;
namespace fs = std::filesystem;

namespace {

// Every finding goes in, whatever its kind, one per line. The text is used as the failure message,
// so a wrong count shows at once what the check did report.
std::string allLines(const DataCheck::Report& r) {
    std::string s;
    for (const auto& p : r.problems)
        s += p.line() + "\n";
    return s;
}

// Resources are loaded only where a test is about them (`loadResources`): it takes a while.
DataCheck::Report check(const std::string& assets, bool strict = false, bool loadResources = false) {
    // The two flags read in opposite senses: `quick` leaves the loading of resources out,
    // `loadResources` asks for it. A default call is therefore quick and not strict.
    DataCheck::Options o;
    o.strict = strict;
    o.quick = !loadResources;
    return DataCheck::run(assets, dataRequirements(), o);
}

// The findings of a kind that mention every one of the parts.
int mentioning(const DataCheck::Report& r, DataCheck::Kind kind, std::initializer_list<std::string> parts) {
    // The parts may stand in any order in the line, and a finding counts once however often a part
    // occurs in it. An empty list of parts would count every finding of the kind.
    int n = 0;
    for (const auto& p : r.problems) {
        if (p.kind != kind) continue;
        bool all = true;
        for (const auto& part : parts)
            all = all && p.line().find(part) != std::string::npos;
        // The bool adds 1 for a full match and 0 otherwise.
        n += all;
    }
    return n;
}
int errorsMentioning(const DataCheck::Report& r, std::initializer_list<std::string> parts) {
    return mentioning(r, DataCheck::Kind::Error, parts);
}

TEST(DataCheck, ShippedDataHasNoErrors) {
    // This is the slow run, with resources loaded, so a shipped picture or sound that exists but
    // does not load fails here too.
    DataCheck::Report r = check(platform::assets::defaultDir(), false, true);
    EXPECT_EQ(r.errors, 0) << allLines(r);
    // Strict mode turns warnings into errors; what is not built or authored yet stays its own list.
    DataCheck::Report strict = check(platform::assets::defaultDir(), true);
    // With 0 errors and 4 warnings, for example, the strict run has to report 4 errors. The first
    // run loaded resources and the strict one did not, so the equality also needs loading to add
    // no warnings of its own.
    EXPECT_EQ(strict.errors, r.errors + r.warnings);
    EXPECT_EQ(strict.notYet, r.notYet);
}

class BrokenCopy : public ::testing::Test {
  protected:
    testsupport::DataCopy copy;
    // This is a reference into `copy`. Members are initialised in the order of their declaration,
    // so `copy` has to stay above it.
    const fs::path& dir = copy.dir();
    void edit(const char* file, const std::string& from, const std::string& to) { copy.edit(file, from, to); }
};

// The three faults of the acceptance check, all in one copy: each is named.
TEST_F(BrokenCopy, UnknownClassMalformedRectangleAndMissingKey) {
    // The closing tag is replaced by the new node plus the same tag, so the file still parses and
    // the check gets as far as the attributes. The unknown class 77 sits on a nested node, which
    // is why its finding has to name both the outer "brokenBtn" and the inner "ghost".
    edit("data/objects.xml", "</objects>",
         "<node ueuaaie=\"brokenBtn\" classID=\"6\" name=\"b\" rect=\"-70d-26d140\" ><node classID=\"77\" "
         "name=\"ghost\" ></node></node>\n</objects>");
    // The key goes together with its text line; a text line left behind would run on into the
    // entry before it.
    edit("data/texts.txt", "#TROPHYROOM\nTROPHY ROOM\n", "");
    DataCheck::Report r = check(dir.string());
    EXPECT_EQ(errorsMentioning(r, {"data/objects.xml", "brokenBtn", "ghost", "unknown class id \"77\""}), 1)
        << allLines(r);
    EXPECT_EQ(errorsMentioning(r, {"data/objects.xml", "brokenBtn", "malformed value rect=\"-70d-26d140\""}),
              1)
        << allLines(r);
    EXPECT_EQ(errorsMentioning(r, {"data/texts.txt", "\"TROPHYROOM\" is missing"}), 1) << allLines(r);
    // The total pins the three findings above as the only errors: none of the faults may set off a
    // follow-on error elsewhere.
    EXPECT_EQ(r.errors, 3) << allLines(r);
}

TEST_F(BrokenCopy, EachFaultIsAnError) {
    // `from` is replaced by `to` in `file`, and one error line must then contain every string of
    // `mention`. A row that inserts something repeats the text it replaced, so that the rest of
    // the file keeps its shape.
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
        // Above U+FFFF the check asks for the glyphs the text layout looks up: a surrogate pair.
        {"data/texts.txt",
         "#OK\nOK\n",
         "#OK\nOK \xf0\x9f\x98\x80\n",
         {"data/fonts.xml", "no glyph for character 55357", "\"OK\""}},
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
        // Each case gets its own copy, because edits to a shared one would add up. After the row
        // that leaves data/objects.xml unparsable, for example, later rows on that file could no
        // longer reach their own fault.
        testsupport::DataCopy fresh;
        fresh.edit(c.file, c.from, c.to);
        DataCheck::Report r = check(fresh.dir().string());
        // The matching is written out here because `mention` is a vector, which does not convert
        // to the initializer_list that errorsMentioning takes.
        int found = 0;
        for (const auto& p : r.problems) {
            if (!p.error()) continue;
            bool all = true;
            // All parts have to be in the same finding; parts spread over two errors do not count.
            for (const auto& part : c.mention)
                all = all && p.line().find(part) != std::string::npos;
            found += all;
        }
        // At least one, not exactly one: a single damage may be reported in more than one place.
        EXPECT_GE(found, 1) << allLines(r);
        EXPECT_GE(r.errors, 1);
    }
}

TEST_F(BrokenCopy, TimelinesOnlyOnClips) {
    // The timeline is put on a node of class 2, which is not a movie clip. The finding is expected
    // as a warning, so the run below must not be strict.
    edit("data/objects.xml", "</objects>",
         "<node ueuaaie=\"still\" classID=\"2\" tl=\"x{0{0{}1}0}2\" ></node></objects>");
    DataCheck::Report r = check(dir.string());
    int found = 0;
    // The assignment binds weakest, so the whole condition is worked out first and adds 1 or 0.
    for (const auto& p : r.problems)
        found += p.kind == DataCheck::Kind::Warning &&
                 p.line().find("\"still\": a timeline (tl) on a class that is not a movie clip") !=
                     std::string::npos;
    EXPECT_EQ(found, 1) << allLines(r);
    // The shipped clips carry theirs without a word.
    for (const auto& p : r.problems)
        EXPECT_EQ(p.line().find("defaultFader\": a timeline"), std::string::npos) << p.line();
}

TEST_F(BrokenCopy, StoredFieldsTheClassLacksAreWarnings) {
    // The field goes into the stored record of class 3, not onto a node. The record then promises
    // a member the C++ class does not have, which is a warning. An attribute the record lacks, as
    // in the "wobble" row of EachFaultIsAnError, is an error.
    edit("data/reflections.xml", "<class id=\"3\">",
         "<class id=\"3\">\n    <field name=\"wobble\" type=\"1\"/>");
    DataCheck::Report r = check(dir.string());
    int found = 0;
    for (const auto& p : r.problems)
        found += p.kind == DataCheck::Kind::Warning &&
                 p.line().find("\"wobble\" is not a writable member of engine.MDisplayObjectContainer") !=
                     std::string::npos;
    EXPECT_EQ(found, 1) << allLines(r);
    // The extra record entry must not make any node of class 3 fail as well.
    EXPECT_EQ(r.errors, 0) << allLines(r);
}

// Content the shipped data names is required: a picture, a sound or the font table that is gone
// is an error. Only what the game lists as not authored yet may be missing, and that is its own
// short list, in strict mode too.
TEST_F(BrokenCopy, MissingShippedContentIsAnErrorAndNotAuthoredYetIsItsOwnList) {
    // Nothing hands this object to check(), yet the files removed from it are expected in the
    // reports, so it has to live until the last check of the test.
    testsupport::GeneratedCopy generated;
    // The baseline: the undamaged copies give as many strict errors as the shipped data, so what
    // is found later comes from the removals and not from the copying.
    const DataCheck::Report before = check(dir.string(), true);
    EXPECT_EQ(before.errors, check(platform::assets::defaultDir(), true).errors) << allLines(before);
    struct Case {
        const char* gone;
        bool generatedFile;
        std::initializer_list<std::string> said;
    };
    const Case cases[] = {
        {"content/pictures/Pic_button.svg", false, {"data/textures.xml", "\"Pic_button\" is missing"}},
        {"content/sounds/Snd_click.wav", true, {"data/sounds.xml", "\"Snd_click\" is missing"}},
        {"data/fonts.xml", true, {"data/fonts.xml", "cannot read"}},
    };
    // The removals add up, since all cases share the same two copies. Each round therefore looks
    // for its own finding and does not compare the total of errors.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gone);
        // The flag tells which of the two copies holds the file: generated content or the shipped
        // data.
        if (c.generatedFile)
            generated.remove(c.gone);
        else
            copy.remove(c.gone);
        DataCheck::Report r = check(dir.string());
        EXPECT_EQ(errorsMentioning(r, c.said), 1) << allLines(r);
    }

    // Listed as not authored yet: its absence is no error, and the short list names it.
    engine::DataRequirements required = dataRequirements();
    // Pic_button is still gone from the first case above. Listing it must turn the same absence
    // from an error into a finding of the NotYet kind.
    required.notYet.insert("Pic_button");
    DataCheck::Options strict;
    strict.strict = true;
    strict.quick = true;
    DataCheck::Report listed = DataCheck::run(dir.string(), required, strict);
    // The run is strict, so this also shows that a listed absence is not a warning in disguise,
    // which strict mode would make an error.
    EXPECT_EQ(errorsMentioning(listed, {"Pic_button"}), 0) << allLines(listed);
    EXPECT_EQ(mentioning(listed, DataCheck::Kind::NotYet, {"Pic_button"}), 1);
    bool named = false;
    // The word "picture" and the name have to be in the same line, so the short list says what
    // sort of content is lacking as well as its name.
    for (const std::string& l : DataCheck::notYetLines(listed))
        named =
            named || (l.find("picture") != std::string::npos && l.find("Pic_button") != std::string::npos);
    EXPECT_TRUE(named);
    // Listed but there: pointed out, so the list stays true.
    required.notYet.insert("Pic_panel");
    // Strict stays off, as the finding looked for is a warning and strict mode makes errors of
    // those. Pic_panel was never removed, so its entry on the list is out of date.
    DataCheck::Report stale = DataCheck::run(dir.string(), required, {false, true});
    EXPECT_EQ(mentioning(stale, DataCheck::Kind::Warning, {"\"Pic_panel\" is listed as not authored yet"}),
              1);
}

// A resource that is there but broken is an error.
TEST_F(BrokenCopy, ContentThatIsThereButBrokenIsAnError) {
    testsupport::GeneratedCopy generated;
    generated.remove("content/sounds/Snd_click.wav");
    // Four bytes are enough to open as a file and to begin like a WAV, but no size, format or
    // samples follow.
    spit(generated / "content/sounds/Snd_click.wav", "RIFF");
    // Neither element is closed, so this is not well-formed XML.
    spit(dir / "content/pictures/Pic_button.svg", "<svg><g");
    // Resources are loaded here because both files exist: a check for presence alone would have
    // nothing to report.
    DataCheck::Report r = check(dir.string(), false, true);
    EXPECT_EQ(errorsMentioning(r, {"data/sounds.xml", "Snd_click", "unusable"}), 1) << allLines(r);
    // At least one, as the same broken picture may be reported more than once; the sound above
    // must give exactly one finding.
    EXPECT_GE(errorsMentioning(r, {"data/textures.xml", "Pic_button"}), 1) << allLines(r);
}

} // namespace
