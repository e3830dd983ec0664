// Movie clips: keyframe calls through call paths, setters and by-name writes,
// delay, play and stop (also recursive), random delays, pooled tracks.
#include <gtest/gtest.h>

#include <string>

#include "engine/MMovieClip.h"
#include "engine/tween/TimelineText.h"
#include "platform/Platform.h"

using engine::MMovieClip;
using engine::system::ClassTable;

namespace cliptest {

// A game clip with fields of its own, animated by name.
class Pulse : public MMovieClip {
    VELLORUM_CLASS(Pulse)
    double glow = 0;
    bool lit = false;
    int32_t pings = 0;
    void ping() { ++pings; }
    void newPreConstruction() override {
        MMovieClip::newPreConstruction();
        glow = 0;
        lit = false;
        pings = 0;
    }
};

} // namespace cliptest

VELLORUM_REFLECT(cliptest::Pulse, "tests.Pulse", engine::MMovieClip,
                 V_FIELD(glow) V_FIELD(lit) V_FIELD(pings) V_METHOD(ping))

namespace {

const std::string SEP = "\xe2\x90\x9e";

MMovieClip* clip(const std::string& tl) {
    auto* c = ClassTable::make<MMovieClip>();
    auto tracks = MMovieClip::lineFromXML(tl);
    c->setTimeLine(tracks);
    for (auto* t : tracks)
        t->dispose();
    c->constructorInner();
    return c;
}

void steps(MMovieClip* c, int n) {
    for (int i = 0; i < n; ++i)
        c->updateInner();
}

} // namespace

TEST(MovieClip, StopKeyframeStopsOnItsStepAndValuesStay) {
    MMovieClip* c = clip("x{0{0{}0}0}2{this" + SEP + "stop}60}30}0|y{0{0{}0}0}2{}90}30}2");
    steps(c, 30);
    EXPECT_TRUE(c->isPlaying);
    EXPECT_NEAR(c->y, 90, 1e-9);
    steps(c, 1); // step 31: time 30
    EXPECT_FALSE(c->isPlaying);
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

TEST(MovieClip, DelayHoldsTheTimelineAndSurvivesReuse) {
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
    // pre-construction drops the tracks into the pool, plays again, keeps the delay
    const size_t pooled = engine::tween::TimeLineField::pooled();
    c->newPreConstruction();
    EXPECT_TRUE(c->timeline.empty());
    EXPECT_TRUE(c->isPlaying);
    EXPECT_EQ(c->delay, 2);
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
    for (Case k : {Case{0, 30}, Case{0.5, 90}, Case{0.9999999999, 149}}) {
        MMovieClip::platformRandom = [k] { return k.draw; };
        c->randomDelay1to2sec();
        EXPECT_EQ(c->delay, k.delay);
    }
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
