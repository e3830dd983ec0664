// Movie clips: keyframe calls through call paths, setters and by-name writes,
// delay, play and stop (also recursive), random delays, pooled tracks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MMovieClip.h"
#include "engine/tween/TimelineText.h"
#include "platform/Platform.h"

using engine::MMovieClip;
using engine::system::ClassTable;

namespace cliptest {

// A constructed clip of class T with the timeline of that text (the library's copies come from
// the pools, the parsed tracks go back there).
template <class T = MMovieClip> T* clip(const std::string& tl) {
    auto* c = ClassTable::make<T>();
    auto tracks = MMovieClip::lineFromXML(tl);
    c->setTimeLine(tracks);
    for (auto* t : tracks)
        t->dispose();
    c->constructorInner();
    return c;
}

// A game clip with fields of its own, animated by name.
class Pulse : public MMovieClip {
    VELLORUM_CLASS(Pulse)
    double glow = 0;
    bool lit = false;
    int32_t pings = 0;
    void ping() { ++pings; }
    // Repeats the field initialisers, since this can run again on a clip that has already played.
    // A field added to the class needs its reset here too, or an old value carries over.
    void newPreConstruction() override {
        MMovieClip::newPreConstruction();
        glow = 0;
        lit = false;
        pings = 0;
    }
};

// A clip whose keyframe call removes it and builds the next clip of its own class in its place,
// as the hangar's launch animation does. Every clip built records the steps on which its first
// keyframe's call ran.
class Stage : public MMovieClip {
    VELLORUM_CLASS(Stage)
    static inline std::string nextTimeline;
    static inline std::vector<std::string> journal;
    static inline int step = 0;
    int launch = 0;
    void newPreConstruction() override {
        MMovieClip::newPreConstruction();
        launch = 0;
    }
    void started() {
        journal.push_back("launch " + std::to_string(launch) + " starts at " + std::to_string(step));
    }
    void relaunch() {
        engine::MDisplayObjectContainer* p = parent;
        const int next = launch + 1;
        remove();
        auto* c = clip<Stage>(nextTimeline); // the free list hands this very object back
        c->launch = next;
        p->addChild(c);
    }
};

} // namespace cliptest

VELLORUM_REFLECT(cliptest::Pulse, "tests.Pulse", engine::MMovieClip,
                 V_FIELD(glow) V_FIELD(lit) V_FIELD(pings) V_METHOD(ping))
VELLORUM_REFLECT(cliptest::Stage, "tests.Stage", engine::MMovieClip,
                 V_FIELD(launch) V_METHOD(started) V_METHOD(relaunch))

namespace {

// Separates the parts of a call path, as in this, then stop.
const std::string SEP = "\xe2\x90\x9e";

void steps(MMovieClip* c, int n) {
    for (int i = 0; i < n; ++i)
        c->updateInner();
}

} // namespace

using cliptest::clip;

TEST(MovieClip, StopKeyframeStopsOnItsStepAndValuesStay) {
    // Step n plays time n - 1, so the call at time 30 runs on step 31. The y track rises 90 / 30 =
    // 3 a step and is at 90 after step 30.
    MMovieClip* c = clip("x{0{0{}0}0}2{this" + SEP + "stop}60}30}0|y{0{0{}0}0}2{}90}30}2");
    steps(c, 30);
    EXPECT_TRUE(c->isPlaying);
    EXPECT_NEAR(c->y, 90, 1e-9);
    steps(c, 1); // step 31: time 30
    EXPECT_FALSE(c->isPlaying);
    // Read after step 31, because the y track still finishes that step and may have left 90.
    const double x = c->x, y = c->y;
    steps(c, 10);
    EXPECT_EQ(c->x, x);
    EXPECT_EQ(c->y, y); // the other track ran out its step, then stopped too
    // resetTimeLine then play replays from the start
    c->resetTimeLine();
    EXPECT_EQ(c->x, 0);
    c->play();
    steps(c, 1);
    EXPECT_GT(c->y, 0);
    c->remove();
}

TEST(MovieClip, SettersConvertToTheFieldTypes) {
    MMovieClip* c =
        clip("frame{0{1{}2.9}0}0|visible{0{2{}false}0}0|alpha{0{0{}0.25}0}2|animation{0{0{}-3.7}0}2|"
             "tint{0{0{}0.5}0}2|scaleY{0{0{}2}0}2|rSpeed{0{0{}0.1}0}2");
    EXPECT_EQ(c->frame, 2);
    EXPECT_FALSE(c->visible);
    EXPECT_EQ(c->alpha, 0.25);
    EXPECT_EQ(c->animation, -3); // truncated toward zero
    EXPECT_EQ(c->tint, 0.5);
    EXPECT_EQ(c->scaleY, 2);
    EXPECT_EQ(c->rSpeed, 0.1);
    c->remove();
}

TEST(MovieClip, OtherFieldsAreWrittenByNameAndCallsReachMembers) {
    auto* p = ClassTable::make<cliptest::Pulse>();
    auto tracks = MMovieClip::lineFromXML("glow{0{0{}0}0}2{}1}4}2|lit{0{2{}false}0}0{this" + SEP +
                                          "ping}true}2}0|nosuchfield{0{0{}0}0}2{}5}3}2");
    p->setTimeLine(tracks);
    for (auto* t : tracks)
        t->dispose();
    std::string logged;
    platform::setDebugLogSink([&](const std::string& l) { logged += l + "\n"; });
    p->constructorInner();
    steps(p, 3);
    EXPECT_NEAR(p->glow, 0.75, 1e-12);
    EXPECT_TRUE(p->lit);
    EXPECT_EQ(p->pings, 1);
    steps(p, 1);
    EXPECT_NEAR(p->glow, 1, 1e-12); // a missing field stops nothing
    EXPECT_NE(logged.find("nosuchfield"), std::string::npos);
    platform::setDebugLogSink(nullptr);
    p->remove();
}

// A keyframe call that removes its own clip and builds one of the same class gets the same pooled
// objects back; the new clip must start at its own first step, whatever the old step had left.
TEST(MovieClip, AKeyframeCallThatRebuildsItsOwnClipStartsTheNewOneCleanly) {
    using cliptest::Stage;
    // first keyframe: "started"; at time 2 the clip relaunches itself
    const std::string launch =
        "x{0{0{this" + SEP + "started}0}0}2{this" + SEP + "relaunch}5}2}2|y{0{0{}0}0}2{}30}3}2";
    struct Case {
        const char* what;
        std::string next;
        int timeAfterFirstStep; // a track of one keyframe stays at time 0
    };
    for (const Case& k : {Case{"the same timeline", launch, 1},
                          Case{"a shorter timeline", "x{0{0{this" + SEP + "started}0}0}2", 0}}) {
        SCOPED_TRACE(k.what);
        Stage::journal.clear();
        Stage::nextTimeline = k.next;
        auto* holder = ClassTable::make<engine::MDisplayObjectContainer>();
        auto* sibling = ClassTable::make<cliptest::Pulse>();
        auto* first = cliptest::clip<Stage>(launch);
        holder->addChild(first);
        holder->addChild(sibling);
        auto* root = ClassTable::make<engine::MDisplayObjectContainer>();
        root->addChild(holder);
        const size_t pooled = engine::tween::TimeLineField::pooled();
        for (Stage::step = 1; Stage::step <= 3; ++Stage::step)
            holder->updateInner();
        // step 3 reached time 2: the relaunch; the new clip is appended to the holder and stepped
        // in the same pass, so its first keyframe runs at once
        EXPECT_EQ(Stage::journal, (std::vector<std::string>{"launch 0 starts at 1", "launch 1 starts at 3"}));
        auto* now = dynamic_cast<Stage*>(holder->childrens.back());
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->launch, 1);
        EXPECT_EQ(now->timeline[0]->currentTime, k.timeAfterFirstStep) << "one step of its own, not one more";
        if (now->timeline.size() > 1) {
            EXPECT_NEAR(now->y, 10, 1e-9) << "its second track moved once";
        }
        EXPECT_EQ(sibling->parent, holder);
        EXPECT_EQ(engine::tween::TimeLineField::pooled(), pooled + 2 - now->timeline.size());
        root->remove();
    }
}

TEST(MovieClip, ASiblingAfterAClipThatRebuildsItselfIsNotSkipped) {
    using cliptest::Stage;
    Stage::nextTimeline = "x{0{0{}0}0}2";
    auto* holder = ClassTable::make<engine::MDisplayObjectContainer>();
    auto* first = cliptest::clip<Stage>("x{0{0{this" + SEP + "relaunch}0}0}2");
    auto* sibling = cliptest::clip("x{0{0{}0}0}2{}10}10}2");
    holder->addChild(first);
    holder->addChild(sibling);
    auto* root = ClassTable::make<engine::MDisplayObjectContainer>();
    root->addChild(holder);
    holder->updateInner();
    EXPECT_EQ(sibling->x, 1) << "the sibling that moved up into the relaunched clip's place took its step";
    EXPECT_EQ(holder->childrens.back(), first) << "the rebuilt clip (the same object) comes last";
    root->remove();
}

TEST(MovieClip, DelayHoldsTheTimelineAndIsClearedOnReuse) {
    MMovieClip* c = clip("x{0{0{}0}0}2{}10}10}2");
    c->delay = 3;
    steps(c, 3);
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->delay, 0);
    steps(c, 1);
    EXPECT_EQ(c->x, 1);
    // while stopped, the delay does not count down
    c->delay = 2;
    c->stop();
    steps(c, 5);
    EXPECT_EQ(c->delay, 2);
    // pre-construction drops the tracks into the pool, plays again, and a recycled clip does
    // not wait out its previous life's delay
    const size_t pooled = engine::tween::TimeLineField::pooled();
    c->newPreConstruction();
    EXPECT_TRUE(c->timeline.empty());
    EXPECT_TRUE(c->isPlaying);
    EXPECT_EQ(c->delay, 0);
    EXPECT_EQ(engine::tween::TimeLineField::pooled(), pooled + 1);
    c->remove();
}

TEST(MovieClip, RecursivePlayAndStopPassOnlyThroughClips) {
    MMovieClip* top = clip("x{0{0{}0}0}2");
    MMovieClip* child = clip("x{0{0{}0}0}2");
    auto* plain = ClassTable::make<engine::MSprite>();
    MMovieClip* hidden = clip("x{0{0{}0}0}2");
    top->addChild(child);
    top->addChild(plain);
    plain->addChild(hidden);
    top->stopRecursive();
    EXPECT_FALSE(top->isPlaying);
    EXPECT_FALSE(child->isPlaying);
    EXPECT_TRUE(hidden->isPlaying); // behind a plain sprite
    // Stopped by hand, so that playRecursive would show if it reached this clip.
    hidden->stop();
    top->playRecursive();
    EXPECT_TRUE(child->isPlaying);
    EXPECT_FALSE(hidden->isPlaying);
    top->remove();
}

TEST(MovieClip, RandomDelayIsOneToTwoSeconds) {
    auto saved = MMovieClip::platformRandom;
    MMovieClip* c = clip("x{0{0{}0}0}2");
    struct Case {
        double draw;
        int delay;
    };
    // The delay is 30 plus the whole part of draw * 120: 0.5 gives 30 + 60 = 90, and a draw just
    // under 1 gives 149, never 150.
    for (Case k : {Case{0, 30}, Case{0.5, 90}, Case{0.9999999999, 149}}) {
        MMovieClip::platformRandom = [k] { return k.draw; };
        c->randomDelay1to2sec();
        EXPECT_EQ(c->delay, k.delay);
    }
    // Put back before the loop, which checks the same bounds on real draws.
    MMovieClip::platformRandom = saved;
    for (int i = 0; i < 500; ++i) {
        c->randomDelay1to2sec();
        ASSERT_GE(c->delay, 30);
        ASSERT_LE(c->delay, 149);
    }
    c->remove();
}

TEST(MovieClip, TimelineCopiesAreIndependentAndWriteBack) {
    const std::string tl = "x{0{0{}0}0}2{}100}10}2|visible{1{2{}false}0}0{}true}5}0";
    MMovieClip* c = clip(tl);
    auto copy = c->cloneTimeLine();
    EXPECT_EQ(MMovieClip::timelineToXML(copy), tl);
    copy[0]->frames[1]->value = 7;
    EXPECT_EQ(MMovieClip::timelineToXML(c->timeline), tl);
    for (auto* t : copy)
        t->dispose();
    EXPECT_THROW(MMovieClip::lineFromXML("x{0"), engine::tween::TimelineFormatError);
    c->remove();
}
