// Clips and tile grids built by the object library take their prototype's
// timeline and tile map texts, and give them back when taken back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Lib.h"
#include "engine/MMovieClip.h"
#include "engine/MTileGrid.h"
#include "engine/reest/Reests.h"
#include "platform/Platform.h"

using namespace engine;

namespace {

const char* CLASSES = R"(<item name="classes">
  <item cn="engine.MDisplayObjectContainer" id="3"/><item cn="engine.MMovieClip" id="8"/><item cn="engine.MTileGrid" id="17"/>
</item>)";

// Neither tl nor tm is listed as a field here; a prototype holds them apart, as timeline and
// tileMap.
const char* REFLECTIONS = R"(<classes>
  <class id="3"><field name="name" type="3"/><field name="x" type="1"/></class>
  <class id="8"><field name="name" type="3"/><field name="x" type="1"/><field name="y" type="1"/><field name="delay" type="1"/></class>
  <class id="17"><field name="name" type="3"/><field name="tileW" type="1"/><field name="tileH" type="1"/><field name="wField" type="1"/><field name="hField" type="1"/></class>
</classes>)";

// "broken" has letters where "blink" has a number, and "badCave" announces 3 by 3 cells but lists
// two of the nine. Both must still give an object.
const char* OBJECTS = R"(<objects>
  <node ueuaaie="blink" classID="8" name="b" x="5" tl="alpha{0{0{}0}0}2{}1}10}2{this␞stop}1}20}0|frame{0{1{}3}0}0"/>
  <node ueuaaie="broken" classID="8" name="k" x="1" tl="alpha{0{0{}zz}0}2"/>
  <node ueuaaie="plainClip" classID="8" name="p"/>
  <node ueuaaie="cave" classID="17" name="g" tileW="50" tileH="50" wField="7" hField="7" tm="2,2,,6,,,"/>
  <node ueuaaie="badCave" classID="17" name="h" tm="3,3,1,2"/>
</objects>)";

class LibraryClip : public ::testing::Test {
  protected:
    std::vector<std::string> logLines;
    // Class names and fields are registered before the objects, whose nodes refer to them by
    // classID. The log sink comes last, so logLines holds what is logged from the test body on,
    // not messages from this loading.
    void SetUp() override {
        Lib::reset();
        reest::Reests::reset();
        reest::Reests::oreest.fromXML(CLASSES);
        Lib::reflectionsFromXML(REFLECTIONS);
        reest::Reests::oreest.initClassesData(
            [](const std::string& n) -> const void* { return system::ClassTable::find(n); });
        Lib::fromXML("<scenes/>", OBJECTS);
        platform::setDebugLogSink([this](const std::string& l) { logLines.push_back(l); });
    }
    // The sink captures this, so it is removed before the fixture goes away.
    void TearDown() override {
        platform::setDebugLogSink(nullptr);
        Lib::reset();
        reest::Reests::reset();
    }
    // Looks for a part of a line, so the tests do not depend on the full wording of a message.
    bool loggedWith(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

} // namespace

TEST_F(LibraryClip, ClipStartsAtItsFirstKeyframeAndRunsItsCalls) {
    auto* c = Lib::loadObjectAs<MMovieClip>("blink");
    ASSERT_NE(c, nullptr);
    // One track for alpha and one for frame. Their values at time 0 are in place before the first
    // update.
    ASSERT_EQ(c->timeline.size(), 2u);
    EXPECT_EQ(c->alpha, 0);
    EXPECT_EQ(c->frame, 3);
    // Ten updates reach the keyframe at time 10, where alpha is 1. The eleven after them carry the
    // clip past time 20, where its stop call waits.
    for (int i = 0; i < 10; ++i)
        c->updateInner();
    EXPECT_NEAR(c->alpha, 1, 1e-12);
    for (int i = 0; i < 11; ++i)
        c->updateInner();
    EXPECT_FALSE(c->isPlaying); // "this␞stop" at time 20
    // two clips of one prototype do not share tracks
    auto* d = Lib::loadObjectAs<MMovieClip>("blink");
    EXPECT_NE(d->timeline[0], c->timeline[0]);
    // c has stopped by now, so this also shows that the playing state belongs to the clip and not
    // to the prototype.
    EXPECT_TRUE(d->isPlaying);
    // taken back, the timeline text is the same
    Lib::saveObject(c, "blink2");
    EXPECT_EQ(Lib::objects.find("blink2")->timeline,
              std::optional<std::string>("alpha{0{0{}0}0}2{}1}10}2{this␞stop}1}20}0|frame{0{1{}3}0}0"));
    c->remove();
    d->remove();
}

// A timeline that cannot be read does not make the load fail. The clip comes back without tracks,
// just like one whose prototype has no tl at all.
TEST_F(LibraryClip, BadTimelineGivesAStillClipAndALogLine) {
    auto* k = Lib::loadObjectAs<MMovieClip>("broken");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->timeline.empty());
    k->updateInner(); // steps without a timeline
    EXPECT_TRUE(loggedWith("Timeline error"));
    auto* p = Lib::loadObjectAs<MMovieClip>("plainClip");
    EXPECT_TRUE(p->timeline.empty());
    k->remove();
    p->remove();
}

TEST_F(LibraryClip, GridTakesItsMapAndGivesItBack) {
    auto* g = Lib::loadObjectAs<MTileGrid>("cave");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->W, 2);
    EXPECT_EQ(g->H, 2);
    EXPECT_EQ(g->getTile(0, 1), 6);
    ASSERT_NE(g->block(0, 0), nullptr);
    // The block was filled from the map text and has taken over the tile size of the prototype,
    // 50.
    EXPECT_EQ(g->block(0, 0)->tileW, 50);
    Lib::saveObject(g, "cave2");
    EXPECT_EQ(Lib::objects.find("cave2")->tileMap, std::optional<std::string>("2,2,,6,,,"));
    auto* h = Lib::loadObjectAs<MTileGrid>("badCave"); // too few cells: keeps the default size
    ASSERT_NE(h, nullptr);
    // The size given in the refused text is dropped along with its cells, so W is the default 25
    // and not 3.
    EXPECT_EQ(h->W, 25);
    EXPECT_TRUE(loggedWith("does not read"));
    g->remove();
    h->remove();
}
