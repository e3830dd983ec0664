// The class table: fields by name and type, statics, methods, creation.
#include "engine/system/Reflect.h"
#include "engine/MDisplayObjectContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::system::ClassTable;
using engine::system::Rectangle;
using engine::system::Value;

namespace rtest {

// Has a field of each kind the table converts, along with static members and methods with and
// without an argument.
class Gadget : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(Gadget)
    int count = 0;
    unsigned id = 0;
    bool on = false;
    std::string label;
    Rectangle area;
    Gadget* link = nullptr;
    // Static, yet listed with the instance fields, so it is set and read by name in the same way.
    static int instances;
    static Gadget* current;
    int lastArg = -1;
    std::string echo(const std::string& s) { return "<" + s + ">"; }
    int twice(int v) {
        lastArg = v;
        return v * 2;
    }
    bool isOn() const { return on; }
    Gadget* self() { return this; }
    void fail() { throw std::runtime_error("broken gadget"); }
    static double half(double v) { return v / 2; }
};
int Gadget::instances = 0;
Gadget* Gadget::current = nullptr;

VELLORUM_REFLECT(rtest::Gadget, "test.Gadget", engine::MDisplayObjectContainer,
                 V_FIELD(count) V_FIELD(id) V_FIELD(on) V_FIELD(label) V_FIELD(area) V_FIELD(link)
                     V_FIELD(instances) V_FIELD(current) V_METHOD(echo) V_METHOD(twice) V_METHOD(isOn)
                         V_METHOD(self) V_METHOD(fail) V_METHOD(half))

} // namespace rtest

using rtest::Gadget;

namespace {

TEST(ClassTable, KnowsClassesByQualifiedNameWithTheirBases) {
    auto* g = ClassTable::find("test.Gadget");
    auto* c = ClassTable::find("engine.MDisplayObjectContainer");
    auto* d = ClassTable::find("engine.MDisplayObject");
    // Stops the test here on a missing class, since the pointers are dereferenced next.
    ASSERT_TRUE(g && c && d);
    EXPECT_TRUE(g->isSubclassOf(*c));
    EXPECT_TRUE(g->isSubclassOf(*d));
    EXPECT_FALSE(c->isSubclassOf(*g));
    EXPECT_EQ(ClassTable::find("test.Nothing"), nullptr);
    for (const char* n : {"engine.MScene", "engine.MReference", "engine.triggers.TriggerTime",
                          "engine.triggers.TriggerRemove", "engine.triggers.TriggerIfMobile"})
        EXPECT_NE(ClassTable::find(n), nullptr) << n;
    // Creation by name returns a base pointer, while className() and isA() still answer for the
    // real class; hence the cast before remove().
    auto* o = ClassTable::make("test.Gadget");
    EXPECT_EQ(o->className(), "test.Gadget");
    EXPECT_TRUE(o->isA(*c));
    // An unknown name is null from find() but an exception from make().
    EXPECT_THROW(ClassTable::make("test.Nothing"), std::invalid_argument);
    static_cast<Gadget*>(o)->remove();
}

TEST(ClassTable, SetsAndGetsFieldsByNameWithConversions) {
    Gadget* g = ClassTable::make<Gadget>();
    auto& ci = g->classInfo();
    struct Case {
        const char* field;
        Value in;
        Value out;
    };
    // The cases run in order on one gadget, each overwriting the last. 4294967297 is 2^32 + 1 and
    // wraps to 1; -1 in the unsigned id reads back as 4294967295. None empties a text and nulls a
    // link.
    const Case cases[] = {
        {"count", Value(7.9), Value(7)}, // reals truncate into integers
        {"count", Value(-7.9), Value(-7)},
        {"count", Value(4294967297.0), Value(1)}, // and wrap at 32 bits
        {"count", Value("12"), Value(12)},        // a text argument reads as a number
        {"id", Value(-1), Value(4294967295.0)},
        {"on", Value(true), Value(true)},
        {"label", Value("hi"), Value("hi")},
        {"label", Value(), Value("")},
        {"area", Value(Rectangle{-70, -26, 140, 52}), Value(Rectangle{-70, -26, 140, 52})},
        {"x", Value(3.5), Value(3.5)},     // inherited field
        {"instances", Value(5), Value(5)}, // static field
        {"link", Value(g), Value(g)},
        {"link", Value(), Value()},
    };
    for (const auto& c : cases) {
        ci.setField(g, c.field, c.in);
        EXPECT_EQ(ci.getField(g, c.field), c.out) << c.field << " <- " << c.in.toString();
    }
    // The write went through g but landed in the class's static.
    EXPECT_EQ(Gadget::instances, 5);
    // Conversion has limits: booleans and numbers do not stand in for each other, a number does
    // not become text, and text must read as a number to go into one.
    const struct {
        const char* field;
        Value in;
    } bad[] = {
        {"count", Value(true)},   {"on", Value(1)},      {"label", Value(2)},
        {"area", Value(1)},       {"nothing", Value(1)}, {"parent", Value()}, // read-only
        {"count", Value("many")},
    };
    for (const auto& b : bad)
        EXPECT_THROW(ci.setField(g, b.field, b.in), std::invalid_argument) << b.field;
    // An object of the base class, to show that a typed pointer field accepts only its own class.
    engine::MDisplayObjectContainer* plain = ClassTable::make<engine::MDisplayObjectContainer>();
    EXPECT_THROW(ci.setField(g, "link", Value(plain)), std::invalid_argument); // not a Gadget
    // The last table case left link null, so null here means the refused write changed nothing.
    EXPECT_EQ(g->link, nullptr);
    plain->remove();
    g->remove();
}

TEST(ClassTable, MembersAreBoundMethodsWithArgumentRules) {
    Gadget* g = ClassTable::make<Gadget>();
    g->on = true;
    auto& ci = g->classInfo();
    EXPECT_EQ(ci.member(g, "echo").invoke(Value("a")), Value("<a>"));
    // Arguments convert as fields do, before the method runs: the text "21" becomes 21 and gives
    // 42.
    EXPECT_EQ(ci.member(g, "twice").invoke(Value("21")), Value(42));
    // 2.9 is cut to 2 first, giving 4; doubling first would give 5.
    EXPECT_EQ(ci.member(g, "twice").invoke(Value(2.9)), Value(4));
    EXPECT_EQ(ci.member(g, "isOn").invoke(), Value(true));
    EXPECT_EQ(ci.member(g, "self").invoke().as<Gadget>(), g);
    // A static method needs no object, so null is accepted here, while the instance method echo is
    // refused with null below.
    EXPECT_EQ(ci.member(nullptr, "half").invoke(Value(3)), Value(1.5));
    EXPECT_THROW(ci.member(g, "echo").invoke(), std::invalid_argument);           // needs one
    EXPECT_THROW(ci.member(g, "isOn").invoke(Value("x")), std::invalid_argument); // takes none
    // An error thrown inside the method comes out of invoke() with its type kept; nothing is
    // logged or swallowed at this level.
    EXPECT_THROW(ci.member(g, "fail").invoke(), std::runtime_error);
    EXPECT_THROW(ci.member(nullptr, "echo"), std::invalid_argument); // not static
    EXPECT_THROW(ci.member(g, "nope"), std::invalid_argument);
    g->remove();
}

TEST(ClassTable, FreeListsAreKeptPerExactClass) {
    Gadget* g = ClassTable::make<Gadget>();
    auto* c = ClassTable::make<engine::MDisplayObjectContainer>();
    // Both counts are read while g is in use and compared as differences, because other tests may
    // have made or removed gadgets already.
    std::size_t gFree = Gadget::staticClass().freeCount();
    std::size_t gMade = Gadget::staticClass().madeCount();
    g->remove();
    c->remove();
    // Exactly one more: the container removed alongside must not land in the gadget list, though
    // Gadget derives from its class.
    EXPECT_EQ(Gadget::staticClass().freeCount(), gFree + 1);
    // Reuse gives back the very same objects, so a pointer kept after remove() may come to refer
    // to an object in use elsewhere.
    EXPECT_EQ(ClassTable::make<engine::MDisplayObjectContainer>(), c);
    EXPECT_EQ(ClassTable::make<Gadget>(), g);
    // Taking an object from the free list does not count as making one.
    EXPECT_EQ(Gadget::staticClass().madeCount(), gMade); // nothing new was made
    g->remove();
    c->remove();
}

} // namespace
