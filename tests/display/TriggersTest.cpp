// Triggers: when each runs its call path.
#include "engine/MDisplayObjectContainer.h"
#include "engine/triggers/TriggerIfMobile.h"
#include "engine/triggers/TriggerRemove.h"
#include "engine/triggers/TriggerTime.h"

#include <gtest/gtest.h>

#include <vector>

namespace ttest {
// Plays the trigger's parent in these tests: the call path ends in hit() here, so hits counts the
// calls that really arrived.
class Target : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(Target)
    int hits = 0;
    void hit() { ++hits; }
    void newPreConstruction() override {
        MDisplayObjectContainer::newPreConstruction();
        // Objects from the class table are reused, and a reused one does not run its member
        // initialisers again, so the count has to be cleared here.
        hits = 0;
    }
};
VELLORUM_REFLECT(ttest::Target, "test.triggers.Target", engine::MDisplayObjectContainer, V_METHOD(hit))
} // namespace ttest

namespace {

using engine::system::ClassTable;
using engine::triggers::TriggerIfMobile;
using engine::triggers::TriggerRemove;
using engine::triggers::TriggerTime;

// A hex escape takes in every hex digit that follows it. "parent" and "hit" start with other
// letters; a name starting with a to f would need the literal split after the separator.
const std::string HIT = "this\xE2\x90\x9Eparent\xE2\x90\x9Ehit";

// Which of the first `steps` updates made a call.
template <class T> std::vector<int> callSteps(T* trigger, int steps) {
    auto* target = ClassTable::make<ttest::Target>();
    target->addChild(trigger);
    trigger->constructorInner();
    std::vector<int> at;
    for (int i = 1; i <= steps; ++i) {
        // Comparing before and after records a step once, however many calls it made.
        int before = target->hits;
        trigger->updateInner();
        if (target->hits != before) at.push_back(i);
    }
    // Removing the parent gives up the trigger with it; the mobile test relies on this when it
    // expects the same object back.
    target->remove();
    return at;
}

TEST(Triggers, TimeTriggerCallsEveryDelayPlusOneUpdates) {
    struct Case {
        int delay, repeats;
        std::vector<int> want;
    };
    // With delay 2 and repeats 2 the calls fall on updates 3 and 6, three apart. Repeats of -1
    // does not run out within the ten updates, and repeats of 0 makes no call.
    const Case cases[] = {
        {0, 3, {1, 2, 3}}, {2, 2, {3, 6}}, {0, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {4, 1, {5}}, {1, 0, {}},
    };
    for (const auto& c : cases) {
        auto* t = ClassTable::make<TriggerTime>();
        // Checked in every round, because a reused trigger could still hold the repeats of the
        // case before.
        EXPECT_EQ(t->repeats, 1);
        t->callIt = HIT;
        t->delay = c.delay;
        t->repeats = c.repeats;
        t->delayCounter = 99; // the constructor starts the count from delay
        EXPECT_EQ(callSteps(t, 10), c.want) << "delay " << c.delay << " repeats " << c.repeats;
    }
}

TEST(Triggers, MobileTriggerRunsOnceAfterEachConstruction) {
    auto* t = ClassTable::make<TriggerIfMobile>();
    t->onMobile = HIT;
    t->onNotMobile = HIT;
    EXPECT_EQ(callSteps(t, 5), std::vector<int>{1});
    // Recycled and built again: it runs again.
    auto* again = ClassTable::make<TriggerIfMobile>();
    // The same pointer proves that the trigger was recycled; a fresh object would say nothing
    // about a second construction.
    EXPECT_EQ(again, t);
    again->onMobile = HIT;
    again->trigged = true; // a stored value from data; the constructor resets it
    EXPECT_EQ(callSteps(again, 3), std::vector<int>{1});
}

TEST(Triggers, RemoveTriggerCallsWhileStillAttached) {
    auto* target = ClassTable::make<ttest::Target>();
    auto* t = ClassTable::make<TriggerRemove>();
    t->onDestroy = HIT;
    target->addChild(t);
    t->updateInner();
    EXPECT_EQ(target->hits, 0);
    t->remove();
    EXPECT_EQ(target->hits, 1);
    target->remove();
}

} // namespace
