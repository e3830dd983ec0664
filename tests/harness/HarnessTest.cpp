// The command line and the scripts of headless runs, and that a scripted run repeats exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngine.h"
#include "engine/MEngineLinks.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "harness/Harness.h"
#include "harness/Options.h"
#include "harness/Script.h"
#include "platform/Platform.h"
#include "platform/Png.h"
#include "platform/RenderContext.h"

#include <cstdlib>
#include <memory>

using harness::Options;
using harness::parseOptions;
using harness::parseScript;
using harness::ScriptEvent;
using harness::UsageError;

namespace harnesstest {

// ---------------------------------------------------------------- options

TEST(CommandLine, ReadsEveryOption) {
    // Values are given both ways, after an equals sign and as the next argument, and --screenshot
    // is repeated to show that its requests add up.
    Options o = parseOptions({"--headless",   "--frames",     "30",         "--script=s.txt", "--screenshot",
                              "119:menu.png", "--screenshot", "5:a.png",    "--dump-tree",    "29:t.json",
                              "--size",       "1280x720",     "--data-dir", "/tmp/d",         "--lang",
                              "ru",           "--seed",       "7",          "--assets",       "/a",
                              "--verbose",    "--no-gpu"});
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.virtualClock) << "headless runs on the virtual clock";
    EXPECT_TRUE(o.noGpu);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.script, "s.txt");
    ASSERT_EQ(o.screenshots.size(), 2u);
    // Requests stay in the order given: frame 119 comes before frame 5.
    EXPECT_EQ(o.screenshots[0].frame, 119);
    EXPECT_EQ(o.screenshots[0].file, "menu.png");
    ASSERT_EQ(o.dumps.size(), 1u);
    EXPECT_EQ(o.dumps[0].frame, 29);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.lang, "ru");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.assets, "/a");
    EXPECT_TRUE(o.verbose);
    platform::PlatformOptions p = o.platformOptions();
    // The recording context goes with --no-gpu, so this run needs no graphics device.
    EXPECT_EQ(p.context, platform::ContextKind::Recording);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.language, "ru");
}

TEST(CommandLine, HeadlessDefaultsAndWindowedDefaults) {
    Options headless = parseOptions({"--headless"});
    // A headless run gets a fixed seed even when none is given, so that it can be repeated. A
    // windowed run leaves the seed empty.
    EXPECT_EQ(headless.seed, 1u);
    EXPECT_TRUE(headless.virtualClock);
    Options windowed = parseOptions({});
    EXPECT_FALSE(windowed.seed.has_value());
    EXPECT_FALSE(windowed.virtualClock);
    // -1 means that no count was given. It cannot be typed as one, because --frames refuses
    // negative numbers.
    EXPECT_EQ(windowed.frames, -1);
}

TEST(CommandLine, RefusesBadOptionsNamingThem) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Each case pairs arguments with a piece the message must contain, mostly the offending text.
    // Numbers must be read to their end, so 12x and 1.5 are refused. In 0x480 the size is split at
    // the x and the zero width is named. An empty frame, as in :t.json, is a malformed request,
    // and --no-gpu is refused without --headless.
    const Case cases[] = {
        {{"--fly"}, "--fly"},
        {{"--frames"}, "missing"},
        {{"--frames", "abc"}, "'abc'"},
        {{"--frames", "-3"}, "'-3'"},
        {{"--frames", "12x"}, "'12x'"},
        {{"--size", "800"}, "WxH"},
        {{"--size", "0x480"}, "'0'"},
        {{"--screenshot", "5"}, "FRAME:FILE"},
        {{"--dump-tree", ":t.json"}, "FRAME:FILE"},
        {{"--dump-tree", "x:t.json"}, "'x'"},
        {{"--no-gpu"}, "--headless"},
        {{"--verbose=1"}, "no value"},
        {{"--seed", "1.5"}, "'1.5'"},
    };
    for (const Case& c : cases) {
        // Caught by hand because the message is checked as well as the type. The added failure is
        // not fatal, so the remaining cases still run.
        try {
            parseOptions(c.args);
            ADD_FAILURE() << "accepted: " << c.args[0];
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// ---------------------------------------------------------------- scripts

TEST(Script, ReadsEveryEventInFrameOrder) {
    const std::string text = "# a comment\n"
                             "\n"
                             "120 click 375 240\n"
                             "121 down 100.5 100\n"
                             "125 move 150 100\n"
                             "130 up 150 100\r\n"
                             "140 key 27\n"
                             "150 keyup 37\n"
                             "160 touch-begin 1 40 400\n"
                             "170 touch-move 1 60 400\n"
                             "180 touch-end 1\n"
                             "181 touch-end 2 5 6\n"
                             "200 deactivate\n"
                             "260 activate\n"
                             "300 lose-context\n"
                             "400 call engine.MStage\xE2\x90\x9E"
                             "exitQuestion\n"
                             "401 call a.b \r\r\n" // carriage returns end the line, not the path
                             "402 crash\n"
                             "5 key 32\n";
    std::vector<ScriptEvent> e = parseScript(text);
    ASSERT_EQ(e.size(), 17u);
    EXPECT_EQ(e[0].frame, 5) << "events come in frame order";
    EXPECT_EQ(e[0].line, 19);
    EXPECT_EQ(e[1].type, ScriptEvent::Type::Click);
    EXPECT_EQ(e[1].line, 3);
    EXPECT_DOUBLE_EQ(e[2].x, 100.5);
    // Its line ends in a carriage return and a line feed, and the return does not spoil the last
    // number.
    EXPECT_EQ(e[4].type, ScriptEvent::Type::Up);
    EXPECT_EQ(e[5].code, 27);
    EXPECT_EQ(e[7].type, ScriptEvent::Type::TouchBegin);
    // The code field holds the touch id for touches and the key code for keys.
    EXPECT_EQ(e[7].code, 1);
    EXPECT_DOUBLE_EQ(e[7].y, 400);
    // A touch may end with or without a position, and this flag tells the two apart, since 0, 0 is
    // itself a valid position.
    EXPECT_FALSE(e[9].hasPosition);
    EXPECT_TRUE(e[10].hasPosition);
    EXPECT_EQ(e[13].type, ScriptEvent::Type::LoseContext);
    EXPECT_EQ(e[14].path, "engine.MStage\xE2\x90\x9E"
                          "exitQuestion");
    // The space before the carriage returns is dropped too.
    EXPECT_EQ(e[15].path, "a.b");
    EXPECT_EQ(e[16].type, ScriptEvent::Type::Crash);
}

TEST(Script, NamesTheLineOfAMalformedEvent) {
    struct Case {
        std::string text;
        std::string expected; // "script:LINE: ..." prefix and a part of the message
    };
    const Case cases[] = {
        {"10 jump 1 2\n", "script:1: unknown event 'jump'"},
        {"# c\n\nx click 1 2\n", "script:3: the frame"},
        {"-1 click 1 2\n", "script:1: the frame"},
        {"3 click 1\n", "script:1: expected 'click X Y'"},
        {"3 click 1 2 3\n", "script:1: expected 'click X Y'"},
        {"1 key\n", "script:1: expected 'key CODE'"},
        {"1 key esc\n", "script:1: 'esc' is not a key code"},
        {"1 down 1 two\n", "script:1: '1 two' is not a position"},
        {"1 down nan 2\n", "script:1: 'nan 2' is not a position"},
        {"1 touch-end 1 2\n", "script:1: expected 'touch-end ID [X Y]'"},
        {"1 activate now\n", "script:1: expected 'activate'"},
        {"1 call\n", "script:1: expected 'call PATH'"},
        {"7\n", "script:1: an event is missing"},
        {"1 click 1 2\n2 click 1 2\n3 kick\n", "script:3: unknown event 'kick'"},
    };
    for (const Case& c : cases) {
        try {
            parseScript(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(Script, AFileThatCannotBeReadIsAUsageError) {
    // The same exception type as for a malformed script, so a caller handles both in one place.
    EXPECT_THROW(harness::loadScript("/nonexistent/script.txt"), UsageError);
}

// ---------------------------------------------------------------- determinism

// A scene that scatters its children with the platform's random source, one draw per step.
class ScatterScene : public engine::MScene {
    VELLORUM_CLASS(ScatterScene)
    void constructor() override {
        engine::MScene::constructor();
        // Three children are enough to make the order of the draws visible, and the mouse handler
        // relies on the first one being there.
        for (int i = 0; i < 3; ++i)
            addChild(engine::system::ClassTable::make<engine::MDisplayObject>());
    }
    void update() override {
        // Each child takes its own draw and adds it to its x, so one update too many or too few,
        // or a change in the order of children, alters the positions in the dump.
        for (engine::MDisplayObject* c : childrens)
            c->x += engine::MEngine::platform()->random();
    }
    int presses = 0;
    void newPreConstruction() override {
        engine::MScene::newPreConstruction();
        presses = 0;
    }
    // y becomes the number of presses so far, so a click delivered twice would leave 2 where the
    // test expects 1.
    void onMouseDown(double, double) override { childrens[0]->y = ++presses; }
};

// A transition that swaps at its first step and ends at its third.
class QuickFader : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(QuickFader)
    int steps = 0;
    void newPreConstruction() override {
        engine::MDisplayObjectContainer::newPreConstruction();
        steps = 0;
    }
    void update() override {
        ++steps;
        // The swap and the end are on different steps, so the new scene is already in place while
        // the transition is still running.
        if (steps == 1) engine::MStage::faderShoot();
        if (steps == 3) engine::MStage::faderEnd();
    }
};

// The registered name is what the dump reports as the class, and the test below compares against
// it.
VELLORUM_REFLECT(harnesstest::ScatterScene, "harnesstest.ScatterScene", engine::MScene, V_FIELD(presses))
VELLORUM_REFLECT(harnesstest::QuickFader, "harnesstest.QuickFader", engine::MDisplayObjectContainer,
                 V_FIELD(steps))

class Determinism : public ::testing::Test {
  protected:
    void SetUp() override {
        // The empty name gets a plain scene and any other name a scattering one. The library name
        // is set before constructorInner, so it is already there while the scene is constructed.
        engine::links::sceneSource() = [](const std::string& name) -> engine::MScene* {
            engine::MScene* s = name.empty() ? engine::system::ClassTable::make<engine::MScene>()
                                             : engine::system::ClassTable::make<ScatterScene>();
            s->nameInLib = name;
            s->constructorInner();
            return s;
        };
        // The requested name is ignored: whatever transition the stage asks for, it gets the
        // three-step one.
        engine::links::objectSource() = [](const std::string&) -> engine::MDisplayObjectContainer* {
            auto* f = engine::system::ClassTable::make<QuickFader>();
            f->constructorInner();
            return f;
        };
    }
    void TearDown() override {
        // The sources are global and would otherwise hand these test scenes to the tests that run
        // later in the same process.
        engine::links::sceneSource() = nullptr;
        engine::links::objectSource() = nullptr;
    }
    // Each run has its own harness, destroyed on return, so two runs share no harness and differ
    // only by the seed. The tree is returned by value and outlives it. The script adds a click and
    // a pause from frame 25 to 30, which must repeat as well, and all of it falls within the 40
    // steps.
    static nlohmann::json run(unsigned long long seed) {
        Options o = harness::Harness::testOptions();
        o.seed = seed;
        harness::Harness h(o);
        h.schedule(parseScript("20 click 100 50\n25 deactivate\n30 activate\n"));
        h.step(40);
        return h.dumpTree();
    }
};

TEST_F(Determinism, AScriptedRunDumpsTheSameTreeTwice) {
    nlohmann::json first = run(1);
    nlohmann::json second = run(1);
    ASSERT_EQ(first["scene"]["class"], "harnesstest.ScatterScene");
    EXPECT_EQ(first["scene"]["children"][0]["y"], 1.0) << "the scripted click reached the scene once";
    // The whole text is compared, so a difference in a single digit of one position fails the
    // test.
    EXPECT_EQ(first.dump(), second.dump());
    EXPECT_NE(first.dump(), run(2).dump()) << "another seed scatters differently";
}

// A screenshot is the presented back buffer: the letterboxed logical screen, cleared to the scene's
// background colour, read back from the GPU (or from the recording context without one).
TEST_F(Determinism, ScreenshotsShowTheBackBufferAfterThatFrame) {
    // Replaces the source installed by SetUp, and TearDown clears this one in the same way. Blue
    // depends on the name: 1 for the empty first scene and 0 for the others, so the pixel's blue
    // byte tells which scene was on screen.
    engine::links::sceneSource() = [](const std::string& name) -> engine::MScene* {
        engine::MScene* s = engine::system::ClassTable::make<engine::MScene>();
        s->nameInLib = name;
        s->constructorInner();
        s->bgR = 1;
        s->bgG = 0.5;
        s->bgB = name.empty() ? 1 : 0;
        return s;
    };
    // Both contexts have to meet the same expectations for size and colour.
    for (bool gpu : {true, false}) {
        SCOPED_TRACE(gpu ? "GPU" : "recording");
        Options o = harness::Harness::testOptions();
        o.noGpu = !gpu;
        o.width = 1280;
        o.height = 720;
        std::unique_ptr<harness::Harness> h;
        try {
            h = std::make_unique<harness::Harness>(o);
        } catch (const std::exception& e) {
            // A machine without a GPU skips the test, unless the variable is set to 1, which turns
            // the missing GPU into a failure. The recording context needs no GPU, so its failure
            // to start is an error in either case.
            const char* require = std::getenv("VELLORUM_REQUIRE_GPU");
            if (gpu && !(require && std::string(require) == "1")) GTEST_SKIP() << "no GPU here: " << e.what();
            FAIL() << e.what();
        }
        std::string file = h->dataDir() + "/shot.png";
        ASSERT_TRUE(h->boot());
        // The shot is asked for two frames ahead and four steps are run, so the file has been
        // written before it is read below.
        h->screenshotAt(h->frame() + 2, file);
        h->step(4);
        EXPECT_TRUE(h->outputErrors().empty());
        platform::PixelImage image = platform::readPng(file);
        // The image leaves out the side bars: at the full height of 720 the logical screen takes
        // 1125 of the 1280 pixels, a ratio of 25 to 16.
        EXPECT_EQ(image.width, 1125);
        EXPECT_EQ(image.height, 720);
        // The pixel is packed with alpha in the top byte, then red, green and blue.
        std::uint32_t p = image.at(500, 300);
        EXPECT_EQ(p >> 24, 255u);
        EXPECT_EQ((p >> 16) & 255, 255u);
        // Half of 255 is 127.5, which may come out as 127 or 128 depending on the rounding.
        EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 128, 1);
        EXPECT_EQ(p & 255, 0u) << "the main menu's colour, not the first empty scene's";
    }
}

} // namespace harnesstest
