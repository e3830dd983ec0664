// Process-wide state: a class's State struct with its defaults, reference aliases that keep the
// names code and data use, and one registered reset for a new run.
#include "engine/system/State.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/system/Assert.h"
#include "engine/system/Call.h"
#include "engine/system/Reflect.h"

namespace statetest {

class Tally {
  public:
    // One struct holds the mutable fields with their defaults, so a reset is a single assignment
    // and a field added here is covered by it too.
    struct State {
        // The written-out constructor lets st be created inside Tally, where an implicit one would
        // need the member initialisers before the enclosing class is complete.
        State() {}
        int count = 3;
        std::string label = "start";
        std::vector<int> seen;
    };
    static inline State st;
    // The references stay bound to st's fields for the whole run; reset assigns into st and does
    // not replace it, so no alias dangles.
    static inline auto& count = st.count;
    static inline auto& label = st.label;
    static inline auto& seen = st.seen;
    static int bump() { return ++count; }
    static void reset() { st = {}; }
    VELLORUM_STATE(Tally)
};

// Reflection is given count, label and bump; seen is not listed.
VELLORUM_STATICS(statetest::Tally, "statetest.Tally", V_FIELD(count) V_FIELD(label) V_METHOD(bump))

TEST(State, AnAliasIsTheFieldOfTheStateStruct) {
    EXPECT_EQ(&Tally::count, &Tally::st.count);
    EXPECT_EQ(&Tally::seen, &Tally::st.seen);
}

TEST(State, ResetAllPutsBackTheDefaults) {
    Tally::count = 10;
    Tally::label = "changed";
    Tally::seen.push_back(1);
    // Tally::reset is not called here by name, so the defaults can come back only if the registry
    // holds it.
    engine::system::StateRegistry::resetAll();
    EXPECT_EQ(Tally::count, 3);
    EXPECT_EQ(Tally::label, "start");
    EXPECT_TRUE(Tally::seen.empty());
}

TEST(State, ReflectionReachesTheFieldsThroughTheirAliases) {
    engine::system::ClassInfo* c = engine::system::ClassTable::find("statetest.Tally");
    ASSERT_NE(c, nullptr);
    c->setField(nullptr, "count", engine::system::Value(41));
    EXPECT_EQ(Tally::st.count, 41);
    const std::string path = "statetest.Tally" + std::string(engine::system::CALL_SEPARATOR) + "bump";
    // bump increments before it returns: the 41 written through reflection becomes 42.
    EXPECT_EQ(engine::system::call(path, nullptr).asNumber(), 42);
    EXPECT_EQ(c->getField(nullptr, "label").asText(), "start");
    // The statics outlive the test, so count goes back to 3 for whichever test runs next.
    Tally::reset();
}

// The subsystems that the hand-kept reset list of the past left out register themselves.
TEST(State, TheGameAndEngineSubsystemsRegisterTheirResets) {
    std::vector<std::string> names = engine::system::StateRegistry::names();
    for (const char* wanted :
         {"Tally",      "Galaxy",   "Sounder",   "MButton",       "Keys",         "MLocale",        "MT",
          "TouchPoint", "Music",    "SoundVols", "Context",       "MSprite",      "TextureCreator", "MFont",
          "Random",     "Player",   "Wave",      "AlienSettings", "Background",   "MEngine",        "MStage",
          "Lib",        "Settings", "Reests",    "GameMain",      "GameplayScene"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
}

TEST(Assert, StopsTheProgramWithItsSentenceInCheckedBuilds) {
#ifdef VELLORUM_ASSERTS
    EXPECT_DEATH(VELLORUM_ASSERT(1 + 1 == 3, "arithmetic holds"), "assertion failed: arithmetic holds");
#else
    // The condition holds a side effect on purpose: a counter still at 0 proves that the
    // expression was not run.
    int evaluated = 0;
    VELLORUM_ASSERT(++evaluated == 5, "not evaluated in a release build");
    EXPECT_EQ(evaluated, 0);
#endif
}

} // namespace statetest
