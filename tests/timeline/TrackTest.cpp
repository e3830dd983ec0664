// Timeline tracks: values along LINEAR, CORNER and SMOOTH segments, keyframe
// calls, integer and boolean tracks, loops, and the timeline text both ways.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/tween/TimeLineField.h"
#include "engine/tween/TimelineText.h"

using engine::tween::parseTimeline;
using engine::tween::TimeLineField;
using engine::tween::TimelineFormatError;
using engine::tween::TimelineTarget;
using engine::tween::writeTimeline;

namespace {

// Records every write and call. "x" has a bound setter; other names are
// written by name, so both roads are exercised.
struct Recorder : TimelineTarget {
    double x = -1;
    std::map<std::string, double> byName;
    std::vector<std::string> calls;
    int setterLookups = 0;

    static void setX(TimelineTarget& t, double v) { static_cast<Recorder&>(t).x = v; }
    Setter timelineSetter(const std::string& f) override {
        ++setterLookups;
        return f == "x" ? &Recorder::setX : nullptr;
    }
    void timelineWrite(const std::string& f, double v, int32_t) override { byName[f] = v; }
    void timelineCall(const std::string& p) override { calls.push_back(p); }
};

struct Track {
    std::vector<TimeLineField*> tracks;
    explicit Track(const std::string& tl) : tracks(parseTimeline(tl)) {}
    ~Track() {
        for (auto* t : tracks)
            t->dispose();
    }
    TimeLineField& operator[](size_t i) { return *tracks[i]; }
};

} // namespace

TEST(TimelineTrack, NumericSegmentsFollowLineOrSpring) {
    struct Case {
        const char* name;
        const char* tl;
        std::vector<double> expected; // x after steps 1, 2, ...
    };
    const Case cases[] = {
        {"linear", "x{0{0{}0}0}2{}100}10}2", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        // speed starts at 10, the spring adds 10 and damps: 17
        {"corner", "x{0{0{}0}0}2{}100}10}1", {17, 17 + (17 + 83.0 / 10) * 0.85}},
        // smooth keeps the previous speed (0 after a reset): spring only
        {"smooth", "x{0{0{}0}0}2{}100}10}0", {8.5, 8.5 + (8.5 + 91.5 / 10) * 0.85}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Track t(c.tl);
        Recorder r;
        t[0].reset(&r);
        EXPECT_EQ(r.x, 0);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            t[0].update();
            EXPECT_NEAR(r.x, c.expected[i], 1e-9) << "step " << i + 1;
        }
    }
}

TEST(TimelineTrack, LinearReachesKeyframeExactlyAndLoopsInOneStep) {
    Track t("x{0{0{}0}0}2{}100}10}2");
    Recorder r;
    t[0].reset(&r);
    for (int i = 0; i < 10; ++i)
        t[0].update();
    EXPECT_EQ(r.x, 100); // exact, not just near
    // after the last keyframe the segment back to keyframe 0 (LINEAR) lasts one step
    t[0].frames[0]->smooth = 2;
    t[0].update();
    EXPECT_EQ(r.x, 0);
    t[0].update();
    EXPECT_EQ(r.x, 10);
}

TEST(TimelineTrack, CallsRunWhenTheirTimeIsReached) {
    Track t("x{0{0{first}0}0}2{this\xe2\x90\x9estop}1}30}0");
    Recorder r;
    t[0].reset(&r);
    EXPECT_TRUE(r.calls.empty());
    t[0].update();
    ASSERT_EQ(r.calls.size(), 1u); // first keyframe's call on the first step
    EXPECT_EQ(r.calls[0], "first");
    for (int step = 2; step <= 30; ++step)
        t[0].update();
    EXPECT_EQ(r.calls.size(), 1u);
    t[0].update(); // 31st step: time 30
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[1], "this\xe2\x90\x9estop");
}

TEST(TimelineTrack, IntegerAndBooleanTracksJumpAtKeyframes) {
    // frame: values 3, 5, 7 at times 0, 5, 10 (the real 5.9 is truncated)
    Track ti("frame{0{1{}3}0}0{}5.9}5}0{}7}10}0");
    Recorder r;
    ti[0].reset(&r);
    EXPECT_EQ(r.byName["frame"], 3);
    std::vector<double> seen;
    for (int step = 1; step <= 11; ++step) {
        r.byName["frame"] = -100; // so a write on this step shows
        ti[0].update();
        seen.push_back(r.byName["frame"]);
    }
    const std::vector<double> expected = {3, -100, -100, -100, -100, 5, -100, -100, -100, -100, 7};
    EXPECT_EQ(seen, expected);

    Track tb("visible{0{2{}false}0}0{}true}4}0");
    Recorder rb;
    tb[0].reset(&rb);
    std::vector<double> vis = {rb.byName["visible"]};
    for (int step = 1; step <= 5; ++step) {
        tb[0].update();
        vis.push_back(rb.byName["visible"]);
    }
    // hidden from the reset until step 5 (time 4)
    EXPECT_EQ(vis, (std::vector<double>{0, 0, 0, 0, 0, 1}));
}

TEST(TimelineTrack, SingleKeyframeRunsItsCallEveryStep) {
    Track t("x{0{0{tick}4}0}2");
    Recorder r;
    t[0].reset(&r);
    for (int i = 0; i < 5; ++i)
        t[0].update();
    EXPECT_EQ(r.calls.size(), 5u);
    EXPECT_EQ(r.x, 4);
}

TEST(TimelineTrack, LoopReturnsToItsKeyframeAndRunsItsCallNextStep) {
    // three keyframes, loop to keyframe 1 (time 4)
    Track t("n{1{1{a}1}0}0{b}2}4}0{c}3}6}0");
    Recorder r;
    t[0].reset(&r);
    std::string order;
    for (int i = 0; i < 12; ++i) {
        t[0].update();
        for (auto& c : r.calls)
            order += c;
        r.calls.clear();
    }
    // a at step 1, b at 5, c at 7, then b again on 8, c on 10, b on 11
    EXPECT_EQ(order, "abcbcb");
}

TEST(TimelineTrack, SetterIsBoundOncePerReset) {
    Track t("x{0{0{}0}0}2{}100}10}2|y{0{0{}0}0}2{}1}10}2");
    Recorder r;
    for (auto* f : t.tracks)
        f->reset(&r);
    for (int i = 0; i < 25; ++i)
        for (auto* f : t.tracks)
            f->update();
    EXPECT_EQ(r.setterLookups, 2);
    // 25 steps: ten to the end, one back to 0, ten more, one back, then three
    EXPECT_NEAR(r.byName["y"], 0.3, 1e-12);
    EXPECT_NEAR(r.x, 30, 1e-9);
}

TEST(TimelineText, WritesBackIdentically) {
    const char* texts[] = {
        "r{0{0{}1.307398694249396}0}2{}1.4645740596910684}87}2",
        "x{0{0{}0}0}2{}100}10}2|visible{1{2{}false}0}0{this\xe2\x90\x9estop}true}30}0",
        "alpha{0{0{}0.1}0}0{}1e-7}3}1{}-2.5e+21}9}2",
        "frame{0{1{}-3}0}0",
        "",
    };
    for (const char* s : texts) {
        SCOPED_TRACE(s);
        Track t(s);
        EXPECT_EQ(writeTimeline(t.tracks), s);
    }
}

TEST(TimelineText, ClonesCopyKeyframesFromPools) {
    Track t("x{0{0{c}0}0}2{}100}10}2");
    TimeLineField* c = t[0].clone();
    EXPECT_NE(c->frames[0], t[0].frames[0]);
    t[0].frames[1]->value = 5;
    EXPECT_EQ(writeTimeline({c}), "x{0{0{c}0}0}2{}100}10}2");
    size_t before = engine::tween::TimelineKeyframe::pooled();
    c->dispose();
    EXPECT_EQ(engine::tween::TimelineKeyframe::pooled(), before + 2);
}

TEST(TimelineText, MalformedTextsAreRefusedWithoutLeaks) {
    struct Case {
        const char* tl;
        const char* mentions;
    };
    const Case cases[] = {
        {"x{0{0", "at least one keyframe"},
        {"x{0{0{}1}0", "call}value}time}smooth"},
        {"x{0{0{}abc}0}2", "\"abc\" is not a number"},
        {"x{0{0{}1}zero}2", "time"},
        {"x{q{0{}1}0}2", "loop index"},
        {"x{3{0{}1}0}2{}2}5}2", "beyond"},
        {"x{0{0{}1}0}2|", "no field name"},
        {"x{0{0{}1}0}2|y{0{0{}1}0}2{}inf}3}2", "track 2 \"y\""},
        {"x{0{0{} 1}0}2", "not a number"},
    };
    size_t tracksBefore = TimeLineField::pooled();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tl);
        try {
            auto tr = parseTimeline(c.tl);
            for (auto* f : tr)
                f->dispose();
            ADD_FAILURE() << "accepted";
        } catch (const TimelineFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        // whatever was built went back to the pool
        EXPECT_GE(TimeLineField::pooled(), tracksBefore);
    }
}

TEST(TimelineText, NumbersInShortestRoundTripForm) {
    using engine::tween::formatNumber;
    using engine::tween::parseNumber;
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {{0, "0"},
                          {100, "100"},
                          {-0.5, "-0.5"},
                          {0.1, "0.1"},
                          {1e21, "1e+21"},
                          {123456789012345680000.0, "123456789012345680000"},
                          {1e-6, "0.000001"},
                          {1e-7, "1e-7"},
                          {1.4645740596910684, "1.4645740596910684"},
                          {1.0 / 3, "0.3333333333333333"}};
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.v), c.text);
        double back = 0;
        ASSERT_TRUE(parseNumber(c.text, back)) << c.text;
        EXPECT_EQ(back, c.v);
    }
    double d;
    for (const char* bad : {"", "-", "1x", "inf", "nan", " 1", "1 "})
        EXPECT_FALSE(parseNumber(bad, d)) << bad;
}
