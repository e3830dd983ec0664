// Call paths: walks from "this" and from classes, "$" children, method arguments,
// and failures that log instead of raising.
#include "engine/system/Call.h"
#include "engine/MDisplayObjectContainer.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::system::call;
using engine::system::getObjectByName;
using engine::system::Value;

namespace ctest {

// Stands at both ends of the walks, as start object and as child; the counter and the collected
// text show which of two panels a call reached.
class Panel : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(Panel)
    int submits = 0;
    double level = 2.5;
    std::string got;
    // Gives a walk that starts at the class name an instance to go on with.
    static Panel* currentScene;
    // Returns the new count, so the first call on a fresh panel gives 1 and a second run would
    // show as 2.
    int submit() { return ++submits; }
    // Appends rather than overwrites, so a method invoked twice leaves two entries.
    void take(const std::string& s) { got += s + ";"; }
    void explode() { throw std::runtime_error("exploded"); }
    static std::string shout(const std::string& s) { return s + "!"; }
    // ClassTable::make can hand back a removed panel, and member initialisers do not run again for
    // it. Without this reset, counts and text from one test would show up in the next.
    void newPreConstruction() override {
        MDisplayObjectContainer::newPreConstruction();
        submits = 0;
        level = 2.5;
        got.clear();
    }
};
Panel* Panel::currentScene = nullptr;

VELLORUM_REFLECT(ctest::Panel, "test.calls.Panel", engine::MDisplayObjectContainer,
                 V_FIELD(submits) V_FIELD(level) V_FIELD(currentScene) V_METHOD(submit) V_METHOD(take)
                     V_METHOD(explode) V_METHOD(shout))

// A service class: static members only, not a display object.
struct Service {
    static inline int opened = 0;
    static inline Panel* target = nullptr;
    static void open() { ++opened; }
};
// With no instances to make, the class is reachable by name but canCreate() is false.
VELLORUM_STATICS(ctest::Service, "test.calls.Service", V_FIELD(opened) V_FIELD(target) V_METHOD(open))

} // namespace ctest

using ctest::Panel;
using ctest::Service;

namespace {

const std::string S = "\xE2\x90\x9E"; // the separator

// Puts the separator before each element once p holds text, so {"this", "level"} gets one in the
// middle and none at the ends. An empty first element would leave no separator behind it.
std::string path(std::initializer_list<std::string> parts) {
    std::string p;
    for (const auto& e : parts)
        p += (p.empty() ? "" : S) + e;
    return p;
}

class CallPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown has to take it out again before
        // the fixture is destroyed.
        platform::setDebugLogSink([this](const std::string& l) { logLines.push_back(l); });
        root = engine::system::ClassTable::make<Panel>();
        button = engine::system::ClassTable::make<Panel>();
        // The name that "$okBtn" looks up among the children of root.
        button->name = "okBtn";
        root->addChild(button);
        Panel::currentScene = root;
    }
    void TearDown() override {
        platform::setDebugLogSink(nullptr);
        Panel::currentScene = nullptr;
        root->remove();
    }
    Panel* root = nullptr;
    Panel* button = nullptr;
    std::vector<std::string> logLines;
};

// The walk starts at button and goes up to root, so the count must rise on root and stay 0 on
// button.
TEST_F(CallPaths, ThisParentMethodInvokesOnTheParentAndReturnsItsResult) {
    Value r = call(path({"this", "parent", "submit"}), button);
    EXPECT_EQ(r, Value(1));
    EXPECT_EQ(root->submits, 1);
    EXPECT_EQ(button->submits, 0);
    EXPECT_TRUE(logLines.empty());
}

// The start object is null throughout, since a class name in first place needs none.
TEST_F(CallPaths, ClassStartReachesStaticFieldsAndMethods) {
    EXPECT_EQ(call(path({"test.calls.Panel", "currentScene", "submit"}), nullptr), Value(1));
    EXPECT_EQ(root->submits, 1);
    EXPECT_EQ(call(path({"test.calls.Panel", "shout", "hey"}), nullptr), Value("hey!"));
    // The result is 1 again although root has already been submitted once: each panel counts for
    // itself.
    EXPECT_EQ(call(path({"test.calls.Panel", "currentScene", "$okBtn", "submit"}), nullptr), Value(1));
    EXPECT_EQ(button->submits, 1);
}

TEST_F(CallPaths, ServiceClassesReachTheirStaticMembers) {
    // The statics outlive a single test, so the count is set back before it is compared with 1.
    Service::opened = 0;
    Service::target = button;
    // A void method yields none, just as a failed walk does; the counter below tells the two
    // apart.
    EXPECT_TRUE(call(path({"test.calls.Service", "open"}), nullptr).isNone());
    EXPECT_EQ(Service::opened, 1);
    EXPECT_EQ(getObjectByName(path({"test.calls.Service", "opened"}), nullptr), Value(1));
    EXPECT_EQ(call(path({"test.calls.Service", "target", "parent", "submit"}), nullptr), Value(1));
    EXPECT_EQ(root->submits, 1);
    // Cleared before TearDown removes the panels, so the static keeps no pointer to a removed one.
    Service::target = nullptr;
    EXPECT_FALSE(engine::system::ClassTable::find("test.calls.Service")->canCreate());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(CallPaths, ElementAfterMethodIsItsTextArgumentAndTheRestIsIgnored) {
    call(path({"this", "take", "alpha", "ignored", "more"}), root);
    call(path({"this", "$okBtn", "take", "beta"}), root);
    EXPECT_EQ(root->got, "alpha;");
    EXPECT_EQ(button->got, "beta;");
    EXPECT_TRUE(logLines.empty());
}

// call() only yields what a method returned, so a path ending on a field gives none there, without
// an error.
TEST_F(CallPaths, FieldAtTheEndIsNoneForCallButTheValueForGetObjectByName) {
    const std::string p = path({"this", "level"});
    EXPECT_TRUE(call(p, root).isNone());
    EXPECT_EQ(getObjectByName(p, root), Value(2.5));
    EXPECT_EQ(getObjectByName(path({"this", "$okBtn"}), root).as<Panel>(), button);
    EXPECT_EQ(getObjectByName("this", root).as<Panel>(), root);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(CallPaths, GetObjectByNameReturnsTheMethodUninvoked) {
    // The result is bound to root but not yet run, and the element after the method name is
    // dropped, not kept as an argument.
    Value m = getObjectByName(path({"this", "submit", "ignored"}), root);
    ASSERT_TRUE(m.isMethod());
    EXPECT_EQ(root->submits, 0);
    EXPECT_EQ(m.invoke(), Value(1));
    EXPECT_EQ(root->submits, 1);
    Value t = getObjectByName(path({"this", "take"}), root);
    t.invoke(Value("later"));
    EXPECT_EQ(root->got, "later;");
}

TEST_F(CallPaths, WalksEndingOnNothingGiveNoneWithoutLog) {
    // Each path stops at something absent rather than wrong, which counts as a normal end of the
    // walk.
    const std::string quiet[] = {
        path({"this", "$missing", "submit"}), // no such child
        path({"no.such.Class", "submit"}),    // class that does not resolve
        path({"this", "parent", "submit"}),   // root has no parent: none ends the walk
    };
    for (const auto& p : quiet) {
        EXPECT_TRUE(call(p, root).isNone()) << p;
        EXPECT_TRUE(getObjectByName(p, root).isNone()) << p;
    }
    // The walks that ended early must not fall back to calling submit on the start object.
    EXPECT_EQ(root->submits, 0);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(CallPaths, FailuresLogCallErrorAndNeverRaise) {
    struct Case {
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {path({"this", "nothing"}), "no member"},
        {path({"this", "level", "$x"}), "not a container"},
        {path({"this", "level", "deeper"}), "member of a number"},
        {"", "empty"},
    };
    for (const auto& c : cases) {
        logLines.clear();
        // Declared outside the macro because EXPECT_NO_THROW runs its statement in a block of its
        // own.
        Value r;
        EXPECT_NO_THROW(r = call(c.path, root)) << c.path;
        EXPECT_TRUE(r.isNone());
        ASSERT_EQ(logLines.size(), 1u) << c.path;
        // rfind with position 0 tests for a prefix only; the reason after "; " is left open. For
        // the empty path the prefix is "Call error: ; ".
        EXPECT_EQ(logLines[0].rfind("Call error: " + c.path + "; ", 0), 0u) << logLines[0];
        logLines.clear();
        EXPECT_TRUE(getObjectByName(c.path, root).isNone());
        // The same failure through getObjectByName gives none and no line: logging belongs to
        // call().
        EXPECT_TRUE(logLines.empty()) << c.path;
    }
    logLines.clear();
    EXPECT_TRUE(call(path({"this", "explode"}), root).isNone()); // an error inside the method
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("exploded"), std::string::npos);
    logLines.clear();
    // The method is the last element, so there is no text to pass, and the missing argument is
    // logged like other errors.
    call(path({"this", "take"}), root); // a one-argument method called without one
    EXPECT_EQ(logLines.size(), 1u);
}

} // namespace
