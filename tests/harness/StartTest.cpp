// A start on broken data is never silent: what is missing reaches standard error, and a start that
// cannot build its first scene says so (also to the player) and ends with status 1 instead of
// showing a black screen.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/Platform.h"
#include "support/Files.h"

namespace starttest {

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST(Start, OnDataThatCannotBuildTheFirstSceneSaysSoAndEndsWithStatus1) {
    struct Case {
        const char* damage;
        void (*apply)(testsupport::DataCopy&);
        const char* said; // in the message shown to the player
    };
    const std::vector<Case> cases = {
        {"the scene library has no main menu",
         [](testsupport::DataCopy& c) {
             c.edit("data/scenes.xml", "ueuaaie=\"mainMenu\"", "ueuaaie=\"gone\"");
         },
         "no scene \"mainMenu\""},
        {"the scene library does not parse",
         [](testsupport::DataCopy& c) { testsupport::spit(c / "data/scenes.xml", "<scenes><node"); },
         "cannot start"},
        {"the object library lacks the transition",
         [](testsupport::DataCopy& c) {
             c.edit("data/objects.xml", "ueuaaie=\"defaultFader\"", "ueuaaie=\"x\"");
         },
         "\"defaultFader\""},
        {"the class registry is missing", [](testsupport::DataCopy& c) { c.remove("data/classes.xml"); },
         "cannot start"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.damage);
        testsupport::DataCopy copy;
        k.apply(copy);
        harness::Options o = harness::Harness::testOptions();
        o.assets = copy.dir().string();
        harness::Harness h(o);
        h.allowCaughtExceptions(1); // the failed set-up
        h.step(30);
        EXPECT_TRUE(h.quitRequested()) << "the game went on without its first scene";
        EXPECT_EQ(h.platform().exitStatus(), 1);
        ASSERT_EQ(h.platform().fatalErrors().size(), 1u);
        EXPECT_NE(h.platform().fatalErrors()[0].find("The game cannot start"), std::string::npos);
        EXPECT_NE(h.platform().fatalErrors()[0].find(k.said), std::string::npos)
            << h.platform().fatalErrors()[0];
        EXPECT_TRUE(mentions(h.problems(), "The game cannot start")) << "not on standard error";
    }
}

TEST(Start, AMissingDataFileIsNamedOnStandardError) {
    testsupport::DataCopy copy;
    copy.remove("data/objects.xml");
    harness::Options o = harness::Harness::testOptions();
    o.assets = copy.dir().string();
    harness::Harness h(o);
    h.allowCaughtExceptions(1);
    h.step(30);
    EXPECT_TRUE(mentions(h.problems(), "data file missing: " + (copy / "data/objects.xml").string()));
}

// The back key on data without the exit question: the input guard catches what the stage throws.
void pressBackWithoutTheExitQuestion(long long allowed) {
    testsupport::DataCopy copy;
    copy.edit("data/objects.xml", "ueuaaie=\"sureQuestion\"", "ueuaaie=\"notTheQuestion\"");
    harness::Options o = harness::Harness::testOptions();
    o.assets = copy.dir().string();
    harness::Harness h(o);
    h.allowCaughtExceptions(allowed);
    ASSERT_TRUE(h.boot());
    h.key(27);
    h.step(3);
    EXPECT_FALSE(h.quitRequested());
    EXPECT_EQ(h.caughtExceptions(), 1);
}

TEST(CaughtExceptions, OneTheTestDidNotAllowFailsItAndAnAllowedOneDoesNot) {
    EXPECT_NONFATAL_FAILURE(
        pressBackWithoutTheExitQuestion(0),
        "caught more exceptions than the test allows (0): 1 exception caught (1 in input)");
    pressBackWithoutTheExitQuestion(1);
}
} // namespace starttest
