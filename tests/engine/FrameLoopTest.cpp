// The engine's life: start-up order, screen fit, the fixed-step frame loop with its catch-up
// limit and slow motion, the background, context loss and the exception guard.
//
// Sections: a test engine · start-up and screen fit · catch-up and slow motion · the background ·
// the exception guard · context loss and errors · quitting and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameMain.h"
#include "engine/Context.h"
#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "harness/ManualPlatform.h"
#include "platform/gpu/RecordingContext.h"

using engine::MEngine;
using engine::MStage;
using harness::ManualPlatform;

namespace enginetest {

// ---------------------------------------------------------------- a test engine

// A scene that counts its logic steps and can be told to throw in one of them.
class CountingScene : public engine::MScene {
    VELLORUM_CLASS(CountingScene)
    int steps = 0;
    // No step matches -1, because steps is raised to at least 1 before the comparison.
    int throwAtStep = -1;
    bool throwOnInput = false;
    // The class table can hand out a used scene, so all three fields go back to their defaults
    // here. A leftover throwAtStep would otherwise make a later test throw.
    void newPreConstruction() override {
        engine::MScene::newPreConstruction();
        steps = 0;
        throwAtStep = -1;
        throwOnInput = false;
    }
    void update() override {
        // Counting comes before the throw, so the failing step is included in steps, and the
        // equality test cannot match again on the next step.
        ++steps;
        if (steps == throwAtStep) throw std::runtime_error("step failed on purpose");
    }
    void onKeyDown(int) override {
        if (throwOnInput) throw std::runtime_error("key hook failed on purpose");
    }
    void onMouseDown(double, double) override {
        if (throwOnInput) throw std::runtime_error("press hook failed on purpose");
    }
};

VELLORUM_REFLECT(enginetest::CountingScene, "enginetest.CountingScene", engine::MScene, V_FIELD(steps))

// The engine with a scene of its own instead of the game's first scene.
class TestEngine : public MEngine {
  public:
    // The smallest data the start-up reads without complaint: one language, empty registries
    // and libraries, no fonts.
    explicit TestEngine(platform::Platform& p) : MEngine(p) {
        // These are set after the base constructor has finished, so only what reads them later,
        // during the start-up frames, sees them.
        c_text = "#L_A_N_G#: default#OK#OK#";
        c_greest = "<textures/>";
        c_classes = "<classes/>";
        c_sounds = "<sounds/>";
        c_reflections = "<reflections/>";
        c_sceneslib = "<scenes/>";
        c_objectslib = "<objects/>";
    }
    int inits = 0;
    CountingScene* scene = nullptr;
    void init() override {
        // Counted so that tests can tell a first start from a context set-up after a loss, which
        // must leave this at 1.
        ++inits;
        scene = engine::system::ClassTable::make<CountingScene>();
        // The scene is constructed before it becomes the current one, so the stage is not given a
        // half-built scene.
        scene->constructorInner();
        MStage::currentScene = scene;
    }
};

struct Logged {
    std::vector<std::string> lines;
    Logged() {
        // The sink keeps a pointer to this object. A copy of Logged would not receive the lines,
        // and the destructor has to take the sink out before lines goes away.
        platform::setDebugLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~Logged() { platform::setDebugLogSink(nullptr); }
    bool has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

class FrameLoop : public ::testing::Test {
  protected:
    // Much of the engine's state is static and outlives the engine object, so it is reset both
    // before and after each test; otherwise one test's clock, slow motion or counters would leak
    // into the next.
    void SetUp() override { GameMain::resetForNewRun(); }
    void TearDown() override {
        // The engine's log is printed only for a failed test, where it often names the cause.
        if (HasFailure())
            for (const auto& l : log_.lines)
                std::cerr << "log: " << l << '\n';
        // The engine goes before the static state is reset, and while the platform it was built on
        // still exists.
        engine_.reset();
        GameMain::resetForNewRun();
    }
    // Builds the engine and runs display frames until the first context set-up is done.
    void boot(int width = 750, int height = 480) {
        // Assigning a new platform destroys the previous one. A test that boots twice must
        // therefore reset engine_ first, or the old engine would be left with a dead platform.
        platform_ = std::make_unique<ManualPlatform>(width, height);
        engine_ = std::make_unique<TestEngine>(*platform_);
        // Start-up takes seven frames: six up to the context request and one in which the context
        // arrives. The limit of ten leaves some room and turns a start that hangs into a failure
        // instead of an endless loop.
        for (int i = 0; i < 10 && engine_->phase() != MEngine::Phase::Running; ++i)
            platform_->frameAfter(16);
        // A failed ASSERT here returns from boot() only; the calling test still carries on with
        // its next line.
        ASSERT_EQ(engine_->phase(), MEngine::Phase::Running);
    }
    // Valid only after init() has run, because scene is null until then.
    int steps() const { return engine_->scene->steps; }
    // Read from the latest context, so a difference between two readings means something only if
    // no new context was made in between.
    long long renders() const { return platform_->lastContext()->presentedFrames(); }

    // Members are destroyed in reverse order: engine, platform, then log. The log comes first here
    // so that it can still take lines while the other two shut down.
    Logged log_;
    std::unique_ptr<ManualPlatform> platform_;
    std::unique_ptr<TestEngine> engine_;
};

// ---------------------------------------------------------------- start-up and screen fit

TEST_F(FrameLoop, StartsSixFramesAfterPlacementAndSetsUpTheContextOnce) {
    platform_ = std::make_unique<ManualPlatform>();
    engine_ = std::make_unique<TestEngine>(*platform_);
    // Frames 1 to 5 must not ask for a context; only the sixth does. An earlier request would show
    // up here with its frame number.
    for (int frame = 1; frame <= 5; ++frame) {
        platform_->frameAfter(16);
        EXPECT_EQ(platform_->contextRequests(), 0) << "frame " << frame;
    }
    platform_->frameAfter(16); // the seventh run of the placement handler
    EXPECT_EQ(MEngine::delayToInit, 7);
    EXPECT_EQ(platform_->contextRequests(), 1);
    EXPECT_EQ(engine_->phase(), MEngine::Phase::WaitingForContext);
    platform_->frameAfter(16); // the context arrives before this frame's handler
    EXPECT_EQ(engine_->phase(), MEngine::Phase::Running);
    EXPECT_EQ(engine_->inits, 1);
    EXPECT_FALSE(MEngine::firstCall);
    EXPECT_EQ(renders(), 0) << "the frame of the set-up owes no step";
}

// One window size and the fit expected for it. The multiplier is the smaller of width / 750 and
// height / 480, so the whole logical screen stays visible, and the shifts centre it in the space
// left over.
struct FitCase {
    int width, height;
    double multiplier, xshift, yshift;
    int bufferW, bufferH;
};

class ScreenFit : public FrameLoop, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ScreenFit, LetterboxesTheLogicalScreen) {
    const FitCase& c = GetParam();
    boot(c.width, c.height);
    EXPECT_DOUBLE_EQ(MEngine::sizeMultiplier, c.multiplier);
    EXPECT_DOUBLE_EQ(MEngine::XSHIFT, c.xshift);
    EXPECT_DOUBLE_EQ(MEngine::YSHIFT, c.yshift);
    EXPECT_EQ(MEngine::bufferW, c.bufferW);
    EXPECT_EQ(MEngine::bufferH, c.bufferH);
    // The size is checked twice, in the engine's own numbers and on the context, since the two
    // could drift apart if only one were updated.
    EXPECT_EQ(platform_->lastContext()->backBufferWidth(), c.bufferW);
    EXPECT_EQ(platform_->lastContext()->backBufferHeight(), c.bufferH);
    EXPECT_DOUBLE_EQ(platform_->layerX(), c.xshift);
    EXPECT_DOUBLE_EQ(platform_->layerY(), c.yshift);
}

// For 1280 x 720 the ratios are 1.707 and 1.5; 1.5 wins, 750 * 1.5 = 1125, and (1280 - 1125) / 2 =
// 77.5. For 1024 x 768 the width decides: 480 * 1.36533 = 655.36 gives a buffer of 655 rows, and
// the shift is a whole 56. One spare pixel at 751 gives a shift of 0.5, so horizontal shifts keep
// their half.
INSTANTIATE_TEST_SUITE_P(Devices, ScreenFit,
                         ::testing::Values(FitCase{1280, 720, 1.5, 77.5, 0, 1125, 720},
                                           FitCase{1024, 768, 1.3653333333333333, 0, 56, 1024, 655},
                                           FitCase{750, 480, 1, 0, 0, 750, 480},
                                           FitCase{751, 480, 1, 0.5, 0, 750, 480}));

TEST_F(FrameLoop, ResizingTheWindowRefitsAtOnce) {
    boot();
    platform_->resize(1280, 720);
    // One millisecond is far less than a logic step, so the new fit cannot depend on a step being
    // run.
    platform_->frameAfter(1);
    EXPECT_DOUBLE_EQ(MEngine::sizeMultiplier, 1.5);
    EXPECT_DOUBLE_EQ(MEngine::XSHIFT, 77.5);
    EXPECT_EQ(platform_->lastContext()->backBufferWidth(), 1125);
}

// ---------------------------------------------------------------- catch-up and slow motion

struct CatchUpCase {
    double lateMs;
    int steps;
    int renders;
    double owedMs; // now - _time afterwards
};

class CatchUp : public FrameLoop, public ::testing::WithParamInterface<CatchUpCase> {};

TEST_P(CatchUp, RunsOwedStepsUpToThreeAndOneRender) {
    const CatchUpCase& c = GetParam();
    boot();
    // Differences are compared rather than totals, so the cases do not depend on what the start-up
    // frames did.
    int steps0 = steps();
    long long renders0 = renders();
    platform_->frameAfter(c.lateMs);
    EXPECT_EQ(steps() - steps0, c.steps);
    EXPECT_EQ(renders() - renders0, c.renders);
    // This relies on boot() leaving no time owed: a 10 ms frame then owes exactly 10. The
    // tolerance covers rounding, because a step of 1000 / 60 ms has no exact binary value.
    EXPECT_NEAR(platform_->now() - MEngine::_time, c.owedMs, 1e-9);
}

// A step is 16.67 ms. In 40 ms two steps fit, using 33.33, and 6.67 stays owed for the next frame.
// In 70 ms four would fit, but the limit is three, and then the clock is brought up to now, so
// nothing stays owed. However many steps run, there is one render.
INSTANTIATE_TEST_SUITE_P(Delays, CatchUp,
                         ::testing::Values(CatchUpCase{10, 0, 0, 10},     // nothing owed, nothing drawn
                                           CatchUpCase{16.6, 0, 0, 16.6}, // just under one step
                                           CatchUpCase{17, 1, 1, 17 - 1000.0 / 60.0},
                                           CatchUpCase{40, 2, 1, 40 - 2000.0 / 60.0}, // 6.67 ms stay owed
                                           CatchUpCase{70, 3, 1, 0},                  // the rest is dropped
                                           CatchUpCase{10000, 3, 1, 0}));

TEST_F(FrameLoop, SlowMotionRunsFewStepsAndRecoversByItself) {
    boot();
    // At full speed the first 12 frames of 17 ms would run 12 steps, one each; slowed down they
    // run a single one.
    MEngine::slowMotion();
    int steps0 = steps();
    for (int i = 0; i < 12; ++i)
        platform_->frameAfter(17);
    // The level grows by 1.018 per frame: 0.08 ... 0.099, summing to just over 1 after 12 frames.
    EXPECT_EQ(steps() - steps0, 1);
    // Continues to 141 frames in all. The level is then about 0.08 * 1.018^141 = 0.99, still below
    // full speed.
    for (int i = 12; i < 141; ++i)
        platform_->frameAfter(17);
    EXPECT_LT(MEngine::slowMotionLevel, 1);
    platform_->frameAfter(17);
    // One more factor would give about 1.008. The exact comparison with 1 shows that the level is
    // set to full speed and does not overshoot.
    EXPECT_EQ(MEngine::slowMotionLevel, 1) << "back at full speed after 142 display frames";
}

// ---------------------------------------------------------------- the background

TEST_F(FrameLoop, TheBackgroundRunsNoStepsAndCausesNoCatchUp) {
    boot();
    // A posted event is delivered by the next frame, so the state changes only after the
    // frameAfter() that follows.
    platform_->post(platform::PlatformEvent(platform::PlatformEvent::Type::Deactivate));
    platform_->frameAfter(17);
    EXPECT_FALSE(MEngine::active);
    int steps0 = steps();
    long long renders0 = renders();
    for (int i = 0; i < 100; ++i)
        platform_->frameAfter(100);
    EXPECT_EQ(steps(), steps0);
    EXPECT_EQ(renders(), renders0);
    // Moves the clock without running a frame, as if the device had been asleep.
    platform_->advance(10000);
    platform_->post(platform::PlatformEvent(platform::PlatformEvent::Type::Activate));
    // A frame with no time of its own: any step run here could only come from the time spent away.
    platform_->frameAfter(0);
    EXPECT_TRUE(MEngine::active);
    EXPECT_EQ(steps(), steps0) << "ten seconds away produce no logic steps";
    platform_->frameAfter(17);
    // Exactly one step for 17 ms shows that the clock restarted at the return. With old time still
    // owed, up to three would run.
    EXPECT_EQ(steps(), steps0 + 1);
}

// A plain container as the dialog, to count the steps of its fade.
TEST_F(FrameLoop, AHidingDialogFadesOutInElevenStepsEvenInTheBackground) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "in the background" : "in the foreground");
        // The engine is destroyed before the reset and the new boot, because boot() replaces the
        // platform under it.
        engine_.reset();
        GameMain::resetForNewRun();
        boot();
        auto* dialog = engine::system::ClassTable::make<engine::MDisplayObjectContainer>();
        MStage::makeItModal(dialog);
        if (background) {
            platform_->post(platform::PlatformEvent(platform::PlatformEvent::Type::Deactivate));
            // Delivers the deactivation without letting time pass, so the fade starts from the
            // same point in both rounds.
            platform_->frameAfter(0);
        }
        MStage::hideQuestion();
        ASSERT_TRUE(MStage::modalHidding);
        // Each 17 ms frame owes one step. The 0.33 ms left over per frame adds up to under 4 ms in
        // eleven frames, too little for an extra step, so counting frames counts fade steps.
        int frames = 0;
        // The limit of 50 ends the test with a failure if the dialog never goes away.
        while (MStage::modalDialog && frames < 50) {
            platform_->frameAfter(17);
            ++frames;
        }
        EXPECT_EQ(frames, 11);
        EXPECT_FALSE(MStage::modalHidding);
    }
}

// ---------------------------------------------------------------- the exception guard

TEST_F(FrameLoop, AStepThatThrowsIsReportedAndTheLoopGoesOn) {
    boot();
    // The second step from now fails, so of the four frames one comes before the failure and two
    // after it.
    engine_->scene->throwAtStep = engine_->scene->steps + 2;
    for (int i = 0; i < 4; ++i)
        platform_->frameAfter(17);
    EXPECT_TRUE(log_.has("step failed on purpose"));
    EXPECT_EQ(engine_->phase(), MEngine::Phase::Running);
    // No frame had been presented when boot() returned, so four renders mean that the frame with
    // the failed step was drawn too.
    EXPECT_GE(renders(), 4);
    // Counted under its guard, and summed up for the end of the run.
    EXPECT_EQ(MEngine::caught(MEngine::Guard::Step), 1);
    EXPECT_EQ(MEngine::caught(MEngine::Guard::Render), 0);
    EXPECT_EQ(MEngine::caughtSummary(),
              "1 exception caught (1 in logic steps); the first: logic step: step failed on purpose");
}

// Input gets the guard steps and renders have: what a handler throws is reported, the game goes on.
TEST_F(FrameLoop, InputThatThrowsIsReportedAndTheGameGoesOn) {
    using T = platform::PlatformEvent::Type;
    // One way for input to throw: the events to post and a part of the message that must reach the
    // log.
    struct Case {
        const char* what;
        std::vector<platform::PlatformEvent> events;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"the back key without a question dialog in the library",
         {platform::PlatformEvent(T::KeyDown, 27)},
         "Library no contain object"},
        {"a scene's key hook", {platform::PlatformEvent(T::KeyDown, 65)}, "key hook failed on purpose"},
        {"a scene's press hook",
         {platform::PlatformEvent(T::PointerDown, 0, 10, 10)},
         "press hook failed on purpose"},
        {"a button's callback",
         {platform::PlatformEvent(T::PointerDown, 0, 375, 240),
          platform::PlatformEvent(T::PointerUp, 0, 375, 240)},
         "click failed on purpose"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        boot();
        auto* button = engine::system::ClassTable::make<engine::MButton>();
        // The middle of the 750 x 480 logical screen. The window has the same size, so the fit
        // changes nothing and the last case's press at 375, 240 lands on the button.
        button->x = 375;
        button->y = 240;
        button->callback = [] { throw std::runtime_error("click failed on purpose"); };
        engine_->scene->addChild(button);
        // The scene's hooks throw only in cases whose description contains "hook". Rewording a
        // description can therefore change what the case tests.
        engine_->scene->throwOnInput = std::string(k.what).find("hook") != std::string::npos;
        platform_->frameAfter(17); // the button takes its place among the clickable ones
        // Drops the lines of the start-up, so that the checks below see only what this case
        // logged.
        log_.lines.clear();
        const long long caught = MEngine::caughtExceptions;
        for (const auto& e : k.events)
            platform_->post(e);
        const int before = steps();
        // The first of these frames delivers the events and hits the exception; the other two show
        // that the loop is still alive.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(platform_->frameAfter(17));
        EXPECT_TRUE(log_.has(k.message));
        EXPECT_TRUE(log_.has("input"));
        EXPECT_EQ(MEngine::caught(MEngine::Guard::Input), 1);
        EXPECT_EQ(MEngine::caughtExceptions, caught + 1) << "counted with what the frame loop catches";
        EXPECT_EQ(engine_->phase(), MEngine::Phase::Running);
        EXPECT_FALSE(platform_->quitRequested());
        // Three frames, three steps: the failed input does not cost its own frame the logic step.
        EXPECT_EQ(steps(), before + 3);
        engine_.reset();
        GameMain::resetForNewRun();
    }
}

// ---------------------------------------------------------------- context loss and errors

TEST_F(FrameLoop, AContextLossPausesTheLoopUntilANewContextIsSetUp) {
    boot();
    int callbacks = 0;
    MEngine::onContextCreatedCallback = [&] { ++callbacks; };
    // Holding on to the old context keeps it readable after its disposal. It also keeps its
    // address in use, so the inequality below cannot fail by chance.
    auto first = platform_->lastContext();
    int steps0 = steps();
    engine_->imitateContextLose();
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(first->driverInfo(), "Disposed");
    platform_->frameAfter(17); // loss seen: a new context is requested, nothing else happens
    EXPECT_EQ(steps(), steps0);
    EXPECT_EQ(platform_->contextRequests(), 2);
    platform_->frameAfter(17); // the new context arrives
    EXPECT_NE(platform_->lastContext(), first);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(engine_->inits, 1) << "the first scene is not requested again";
    // The static pointer used for drawing must follow to the new context, or it would still point
    // at the disposed one.
    EXPECT_EQ(engine::Context::context, platform_->lastContext().get());
    platform_->frameAfter(17);
    // The three frames since the loss add up to 51 ms, enough for three steps. Only one runs, so
    // waiting for a context causes no catch-up.
    EXPECT_EQ(steps(), steps0 + 1);
}

TEST_F(FrameLoop, ALossSeenInTheBackgroundIsHandledAfterTheReturn) {
    boot();
    platform_->post(platform::PlatformEvent(platform::PlatformEvent::Type::Deactivate));
    platform_->frameAfter(17);
    engine_->imitateContextLose();
    for (int i = 0; i < 5; ++i)
        platform_->frameAfter(17);
    // Still only the request from start-up: in the background the loss is left alone, however many
    // frames pass.
    EXPECT_EQ(platform_->contextRequests(), 1);
    platform_->post(platform::PlatformEvent(platform::PlatformEvent::Type::Activate));
    platform_->frameAfter(17);
    EXPECT_EQ(platform_->contextRequests(), 2);
}

TEST_F(FrameLoop, TheContextWaitIsCountedOverTheWholeRun) {
    platform_ = std::make_unique<ManualPlatform>(750, 480, platform::ContextKind::Never);
    engine_ = std::make_unique<TestEngine>(*platform_);
    // Six frames lead up to the request; the other 100 are spent waiting for an answer that does
    // not come.
    for (int i = 0; i < 6 + 100; ++i)
        platform_->frameAfter(16);
    EXPECT_EQ(MEngine::contextWiteCounter, 100);
    platform_->answerLate(); // a late context still completes start-up
    platform_->frameAfter(16);
    ASSERT_EQ(engine_->phase(), MEngine::Phase::Running);
    // After a loss only the 60 frames left of the 160 may be waited; then the game quits.
    engine_->imitateContextLose();
    // This frame notices the loss and asks again, so it is not part of the wait counted below.
    platform_->frameAfter(16);
    int waited = 0;
    while (!platform_->quitRequested() && waited < 500) {
        platform_->frameAfter(16);
        ++waited;
    }
    EXPECT_TRUE(platform_->quitRequested());
    // The count goes on from 100. Sixty frames bring it to 160, and the sixty-first goes past the
    // limit and quits.
    EXPECT_EQ(waited, 61);
}

TEST_F(FrameLoop, AContextErrorBeforeAnyContextOnlyReportsAfterwardsQuits) {
    platform_ = std::make_unique<ManualPlatform>(750, 480, platform::ContextKind::Failing);
    engine_ = std::make_unique<TestEngine>(*platform_);
    // Far more frames than start-up needs, so a delayed quit would show as well.
    for (int i = 0; i < 20; ++i)
        platform_->frameAfter(16);
    EXPECT_TRUE(log_.has("no hardware context"));
    EXPECT_FALSE(platform_->quitRequested());
    EXPECT_EQ(engine_->inits, 0);

    engine_.reset();
    GameMain::resetForNewRun();
    boot();
    // Switched only after boot(), so the first context is real and the failure meets a game that
    // was already running.
    platform_->setContextKind(platform::ContextKind::Failing);
    engine_->imitateContextLose();
    platform_->frameAfter(16);
    // The first frame sees the loss and asks for a context; the second receives the error and
    // quits.
    platform_->frameAfter(16);
    EXPECT_TRUE(platform_->quitRequested());
    EXPECT_TRUE(engine_->ended());
}

// ---------------------------------------------------------------- quitting and refusals

TEST_F(FrameLoop, OrderlyQuitRunsTheExitCallbackOnce) {
    boot();
    int exits = 0;
    MStage::onExitCallback = [&] { ++exits; };
    engine_->onTerminateInner();
    // The second call must find the engine already ended: the callback does not run again.
    engine_->onTerminateInner();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(platform_->quitRequested());
    EXPECT_FALSE(platform_->runFrame());
}

} // namespace enginetest

// A device that refuses to change its stage colour or its idle mode.
class RefusingPlatform : public ManualPlatform {
  public:
    using ManualPlatform::ManualPlatform;
    void setStageColor(std::uint32_t) override { throw std::runtime_error("stage colour refused"); }
    void setKeepAwake(bool) override { throw std::runtime_error("idle mode refused"); }
};

namespace enginetest {

TEST_F(FrameLoop, RefusedStageColourAndIdleModeChangeNothing) {
    auto refusing = std::make_unique<RefusingPlatform>(750, 480);
    // Moving the unique_ptr moves only ownership, so this reference stays good for as long as
    // platform_ holds the object. boot() cannot be used here, because it builds a plain
    // ManualPlatform.
    RefusingPlatform& p = *refusing;
    platform_ = std::move(refusing);
    ASSERT_NO_THROW(engine_ = std::make_unique<TestEngine>(p));
    for (int i = 0; i < 10 && engine_->phase() != MEngine::Phase::Running; ++i)
        p.frameAfter(16);
    ASSERT_EQ(engine_->phase(), MEngine::Phase::Running);
    EXPECT_EQ(engine_->inits, 1);
    // Called directly and not posted as events, so that an exception would reach this check
    // instead of being caught by the frame loop.
    EXPECT_NO_THROW(engine_->onDeactivate());
    EXPECT_NO_THROW(engine_->onActivate());
    EXPECT_TRUE(MEngine::active);
    const int before = steps();
    // 20 ms holds one step and leaves 3.33 ms owed, so exactly one more is expected.
    p.frameAfter(20);
    EXPECT_EQ(steps(), before + 1);
}

} // namespace enginetest
