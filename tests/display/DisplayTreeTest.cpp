// The display tree: placement down the tree, drawing and update orders,
// construction, destruction and recycling.
//
// Sections: probes · placement and culling · steps, construction and destruction · recycling,
// search and insertion · slots and scenes.
#include "engine/MDisplayObjectContainer.h"
#include "engine/MScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using engine::MDisplayObject;
using engine::MDisplayObjectContainer;
using engine::MScene;

namespace probe {

// All probes write to this one list, in the order their hooks run. The tests compare it whole, so
// an extra, missing or misplaced call fails as well.
std::vector<std::string> journal;

// ---------------------------------------------------------------- probes

// A plain object that writes each hook into the journal.
class Leaf : public MDisplayObject {
    VELLORUM_CLASS(Leaf)
    int untouched = 0; // not reset by newPreConstruction
    // Makes the object leave its parent's list while the parent is still walking through it.
    bool removeSelfInUpdate = false;
    bool spawnInUpdate = false; // appends a sibling named "spawned"
    // Makes a child's destruction start that of its parent, before its own has finished.
    bool removeParentInDestructor = false;
    void constructor() override { journal.push_back("ctor " + name); }
    void destructor() override {
        // The suffix records whether the parent link still stood when this destructor ran:
        // "attached" for a leaf removed directly, "detached" for one destroyed along with its
        // container.
        journal.push_back("dtor " + name + (parent ? " attached" : " detached"));
        if (removeParentInDestructor && parent) parent->remove();
    }
    void update() override {
        journal.push_back("update " + name);
        // Removal puts the object on a free list and does not delete it, so its fields can still
        // be read on the next line.
        if (removeSelfInUpdate) remove();
        if (spawnInUpdate && parent) {
            // Cleared first, so a leaf spawns one sibling in its life and not one in each step.
            spawnInUpdate = false;
            Leaf* s = engine::system::ClassTable::make<Leaf>();
            s->name = "spawned";
            parent->addChild(s);
        }
    }
    void render() override { journal.push_back("render " + name); }
    void newPreConstruction() override {
        // The base class resets the fields it owns; those declared here have to be reset here.
        // Without that, a recycled leaf could start with a flag from its last life and, say,
        // remove itself in the first step of another test.
        MDisplayObject::newPreConstruction();
        removeSelfInUpdate = false;
        spawnInUpdate = false;
        removeParentInDestructor = false;
    }
};

// A container with two named slots. A child fills a slot when its name equals the member's name
// and its class fits the member's type; `slotA` and `any` differ only in how strict that type is.
class Box : public MDisplayObjectContainer {
    VELLORUM_CLASS(Box)
    Leaf* slotA = nullptr;         // accepts leaves only
    MDisplayObject* any = nullptr; // accepts any display object
    void constructor() override { journal.push_back("ctor " + name); }
    void destructor() override { journal.push_back("dtor " + name); }
    void update() override { journal.push_back("update " + name); }
    void render() override { journal.push_back("render " + name); }
    void newPreConstruction() override {
        // The slots have to be emptied on reuse, or a recycled box would point at children of its
        // last life.
        MDisplayObjectContainer::newPreConstruction();
        slotA = nullptr;
        any = nullptr;
    }
};

// The quoted name is the one the engine knows the class by, and the one toString() prints. A
// member takes part in name linking only if it is listed as V_SLOT.
VELLORUM_REFLECT(probe::Leaf, "test.Leaf", engine::MDisplayObject, V_FIELD(untouched))
VELLORUM_REFLECT(probe::Box, "test.Box", engine::MDisplayObjectContainer, V_SLOT(slotA) V_SLOT(any))

} // namespace probe

using probe::Box;
using probe::journal;
using probe::Leaf;

namespace {

// The name comes first and the linking last, because linkNameToParent needs both the name and the
// parent to find the slot. Without a parent the object belongs to the caller, who has to remove
// it.
template <class T> T* make(const std::string& name, MDisplayObjectContainer* parent = nullptr) {
    T* o = engine::system::ClassTable::make<T>();
    o->name = name;
    if (parent) {
        parent->addChild(o);
        o->linkNameToParent();
    }
    return o;
}

// Objects made through root() are destroyed after each test together with all their children.
// Anything made with make() and no parent has to be removed by the test itself.
class DisplayTree : public ::testing::Test {
  protected:
    // Also drops the destructor entries that the TearDown of the test before has written.
    void SetUp() override { journal.clear(); }
    void TearDown() override {
        // A root the test has removed already does no harm here, since a second remove() is
        // ignored.
        for (auto* o : roots)
            o->remove();
    }
    template <class T> T* root(const std::string& name) {
        T* o = make<T>(name);
        roots.push_back(o);
        return o;
    }
    std::vector<MDisplayObject*> roots;
};

// ---------------------------------------------------------------- placement and culling

TEST_F(DisplayTree, ChildOfRotatedScaledContainerIsPlacedThroughIt) {
    Box* top = root<Box>("top");
    Box* c = make<Box>("c", top);
    c->x = 100;
    c->y = 100;
    // A quarter turn and a doubling: the child's offset (10, 0) becomes (20, 0), then (0, 20), and
    // with the container at (100, 100) the child lands on (100, 120).
    c->r = std::numbers::pi / 2;
    c->scale = 2;
    Leaf* child = make<Leaf>("child", c);
    child->x = 10;
    child->scaleX = 5; // own stretch is never inherited
    // The middle offset must not show in x_Global either, which stays at 100.
    child->midX = 7;
    top->recalcGlobalsRecursive();
    EXPECT_NEAR(child->x_Global, 100, 1e-9);
    EXPECT_NEAR(child->y_Global, 120, 1e-9);
    EXPECT_DOUBLE_EQ(child->scale_Global, 2);
    EXPECT_NEAR(child->r_Global, std::numbers::pi / 2, 1e-12);
    // These two carry the scale as well as the angle: 2 * cos 90° = 0 and 2 * sin 90° = 2.
    EXPECT_NEAR(child->cos_Global, 0, 1e-9);
    EXPECT_NEAR(child->sin_Global, 2, 1e-9);

    // globalToLocal is the exact inverse of the global rotation and uniform scale.
    auto p = c->globalToLocal(child->x_Global, child->y_Global);
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    // The way back: the offset (-20, 0) turned by minus 90° is (0, 20), and divided by the scale 2
    // it is (0, 10).
    auto q = c->globalToLocal(80, 100); // 20 left of the container on screen
    EXPECT_NEAR(q.x, 0, 1e-9);
    EXPECT_NEAR(q.y, 10, 1e-9);
}

TEST_F(DisplayTree, AlphaScaleAndVisibilityMultiplyDown) {
    Box* top = root<Box>("top");
    top->alpha = 0.5;
    top->scale = 3;
    Box* mid = make<Box>("mid", top);
    mid->alpha = 0.5;
    mid->visible = false;
    Leaf* leaf = make<Leaf>("leaf", mid);
    top->recalcGlobalsRecursive();
    // 0.5 * 0.5 * 1 = 0.25 for alpha and 3 * 1 * 1 = 3 for scale. Visibility works the same way:
    // the leaf's own flag is still set, but the hidden `mid` above it wins. Nothing travels
    // upwards, so `top` stays visible.
    EXPECT_DOUBLE_EQ(leaf->alpha_Global, 0.25);
    EXPECT_DOUBLE_EQ(leaf->scale_Global, 3);
    EXPECT_FALSE(leaf->visible_Global);
    EXPECT_TRUE(top->visible_Global);
}

TEST_F(DisplayTree, OutOfScreenUsesHalfSizesAsMargin) {
    struct Case {
        double x, y, w, h;
        bool out;
    };
    // The rows fit a screen of 750 by 480 with a margin of 10 on every side for half sizes of 5
    // and 5. A position right on the limit (760, 490 or -10) still counts as inside. The sign of a
    // half size, negative for a mirrored object, must not shrink the margin: -5 and 5 at y = -10
    // is still inside. An object not placed yet is out whatever its size.
    const Case cases[] = {
        {-9, 0, 5, 5, false},    {-11, 0, 5, 5, true},
        {760, 0, 5, 5, false},   {761, 0, 5, -5, true},
        {0, 490, 5, 5, false},   {0, 491, 5, 5, true},
        {0, -10, -5, 5, false},  {0, -10.5, 5, 5, true},
        {375, 240, 0, 0, false}, {MDisplayObject::NOT_PLACED, 0, 10, 10, true},
    };
    Leaf* o = root<Leaf>("o");
    for (const auto& c : cases) {
        // The global values are written directly, with no recalculation in between that would
        // overwrite them.
        o->x_Global = c.x;
        o->y_Global = c.y;
        o->w_Global = c.w;
        o->h_Global = c.h;
        EXPECT_EQ(o->outOfScreen(), c.out) << c.x << "," << c.y;
    }
}

TEST_F(DisplayTree, HiddenOrTransparentContainersCullTheirSubtree) {
    struct Case {
        bool visible;
        double alpha;
        bool drawn;
    };
    // An alpha below zero culls just as zero does.
    const Case cases[] = {{true, 1, true}, {false, 1, false}, {true, 0, false}, {true, -0.5, false}};
    for (const auto& c : cases) {
        // Needed in every round, because the remove() at the end of the round before has written
        // destructor entries.
        journal.clear();
        Box* top = make<Box>("top");
        Box* mid = make<Box>("mid", top);
        mid->visible = c.visible;
        mid->alpha = c.alpha;
        // The leaf itself is visible and opaque, so only its container can keep it from being
        // drawn.
        make<Leaf>("leaf", mid)->alpha = 1;
        top->recalcGlobalsRecursive();
        top->renderInner();
        // The culled container is not drawn either; only `top`, above it, remains.
        std::vector<std::string> want = {"render top"};
        if (c.drawn) want = {"render top", "render mid", "render leaf"};
        EXPECT_EQ(journal, want) << "visible=" << c.visible << " alpha=" << c.alpha;
        top->remove();
    }
}

// ---------------------------------------------------------------- steps, construction and destruction

TEST_F(DisplayTree, StepRunsParentBeforeChildrenAndSkipsNoSiblingWhenOneRemovesItself) {
    // The root has to be a scene: a plain container without a parent would step only itself, as
    // the next test shows.
    MScene* scene = root<MScene>("scene");
    Leaf* a = make<Leaf>("a", scene);
    Box* b = make<Box>("b", scene);
    make<Leaf>("b1", b);
    make<Leaf>("c", scene);
    a->removeSelfInUpdate = true;
    scene->updateInner();
    // When `a` leaves the list, `b` moves to index 0. A loop that simply went on to index 1 would
    // miss `b` and step `c` next.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"update a", "dtor a attached", "update b", "update b1", "update c"}));
    EXPECT_EQ(scene->childrens.size(), 2u);
    EXPECT_TRUE(a->isInFreeList());
}

TEST_F(DisplayTree, ContainerWithoutParentStepsOnlyItself) {
    Box* lone = root<Box>("lone");
    make<Leaf>("kid", lone);
    // `lone` is a Box with no parent, so the step stops at it and "update kid" must not appear.
    lone->updateInner();
    EXPECT_EQ(journal, (std::vector<std::string>{"update lone"}));
}

TEST_F(DisplayTree, ChildrenAppendedDuringTheStepAreSteppedInTheSamePass) {
    MScene* scene = root<MScene>("scene");
    make<Leaf>("a", scene)->spawnInUpdate = true;
    make<Leaf>("b", scene);
    scene->updateInner();
    // The new leaf is appended while `a` is being stepped, so it comes after `b`. The pass has to
    // look at the list as it grows; a length taken at the start would leave "spawned" out until
    // the next step.
    EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b", "update spawned"}));
}

TEST_F(DisplayTree, ConstructionRunsTopDownWithGlobalsUnset) {
    Box* top = root<Box>("top");
    Box* m = make<Box>("m", top);
    make<Leaf>("m1", m);
    make<Leaf>("t2", top);
    // A left-over position, to show that construction puts the object back to not placed.
    top->x_Global = 5;
    top->constructorInner();
    // Depth first: the child of `m` is constructed before the second child of `top`.
    EXPECT_EQ(journal, (std::vector<std::string>{"ctor top", "ctor m", "ctor m1", "ctor t2"}));
    EXPECT_EQ(top->x_Global, MDisplayObject::NOT_PLACED);
}

TEST_F(DisplayTree, DestructionRunsOwnDestructorFirstThenChildrenLastToFirstDetached) {
    Box* top = make<Box>("top");
    Box* m = make<Box>("m", top);
    make<Leaf>("m1", m);
    make<Leaf>("m2", m);
    make<Leaf>("t2", top);
    top->remove();
    // The destructor of `top` runs while its children are still there. Then they go from the back:
    // `t2`, then `m`, which repeats the pattern with its own destructor, `m2` and `m1`. The leaves
    // say "detached" because each is unlinked before its destructor runs; a Box writes no such
    // suffix.
    EXPECT_EQ(journal, (std::vector<std::string>{"dtor top", "dtor t2 detached", "dtor m", "dtor m2 detached",
                                                 "dtor m1 detached"}));
    EXPECT_TRUE(top->childrens.empty());
    EXPECT_TRUE(m->childrens.empty());
    // Destroying it again is ignored.
    journal.clear();
    top->remove();
    EXPECT_TRUE(journal.empty());
}

TEST_F(DisplayTree, DestructorThatDestroysItsParentDestroysEachObjectOnce) {
    Box* top = make<Box>("top");
    make<Leaf>("first", top);
    Leaf* k = make<Leaf>("k", top);
    k->removeParentInDestructor = true;
    k->remove();
    // The destructor of `k` removes `top`, which destroys its remaining child while `k` is still
    // halfway through its own removal. `k` must not be destroyed a second time on that way,
    // neither by `top` nor when control returns to the first remove().
    EXPECT_EQ(journal, (std::vector<std::string>{"dtor k attached", "dtor top", "dtor first detached"}));
    EXPECT_TRUE(top->isInFreeList());
    EXPECT_TRUE(k->isInFreeList());
    EXPECT_TRUE(top->childrens.empty());
    EXPECT_EQ(k->parent, nullptr);
}

TEST_F(DisplayTree, RemovedChildLeavesParentListAndSlot) {
    Box* top = root<Box>("top");
    Leaf* a = make<Leaf>("slotA", top);
    // make() has linked the child, since its name is that of the member.
    EXPECT_EQ(top->slotA, a);
    a->remove();
    EXPECT_EQ(top->slotA, nullptr);
    EXPECT_TRUE(top->childrens.empty());
    EXPECT_EQ(a->parent, nullptr);
}

TEST_F(DisplayTree, StaticSceneIsNeverDestroyed) {
    MScene* s = root<MScene>("s");
    s->isStatic = true;
    make<Leaf>("kid", s);
    // The call has no effect at all on a static scene: the children stay too.
    s->remove();
    EXPECT_FALSE(s->isInFreeList());
    EXPECT_EQ(s->childrens.size(), 1u);
    // Cleared so that the remove() in TearDown takes effect; otherwise the scene and its child
    // would outlive the test.
    s->isStatic = false;
}

// ---------------------------------------------------------------- recycling, search and insertion

TEST_F(DisplayTree, RecyclingHandsOutMostRecentlyFreedFirstWithDefaultsReset) {
    Leaf* a = make<Leaf>("a");
    Leaf* b = make<Leaf>("b");
    a->x = 40;
    a->alpha = 0.2;
    a->untouched = 77;
    // Where its last life left it on screen.
    a->x_Global = 300;
    a->r_Global = 2;
    a->cos_Global = 0.5;
    a->scale_Global = 3;
    a->alpha_Global = 0.1;
    // `b` is freed first and `a` last, so the next leaf made has to be `a`.
    b->remove();
    a->remove();
    // If this put `a` on the list again, `first` and `second` would be the same object with two
    // owners.
    a->remove(); // never twice in the list
    Leaf* first = make<Leaf>("");
    Leaf* second = make<Leaf>("");
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(first->alpha, 1);
    // Unplaced again, as a new object: code that reads the placement before the first step sees
    // what it would see on a new one.
    EXPECT_EQ(first->x_Global, MDisplayObject::NOT_PLACED);
    EXPECT_EQ(first->r_Global, 0);
    // 1 is the cosine part for no rotation at scale 1.
    EXPECT_EQ(first->cos_Global, 1);
    EXPECT_EQ(first->scale_Global, 1);
    EXPECT_EQ(first->alpha_Global, 1);
    EXPECT_EQ(first->untouched, 77); // a field its class does not reset keeps its value
    EXPECT_FALSE(first->isInFreeList());
    Leaf* third = make<Leaf>("");
    // The third leaf may be new or one freed by an earlier test, so all that can be said is that
    // it is neither of these two.
    EXPECT_NE(third, a);
    EXPECT_NE(third, b);
    for (auto* o : {first, second, third})
        o->remove();
}

TEST_F(DisplayTree, RecursiveSearchPrefersDirectChildOverEarlierGrandchild) {
    Box* top = root<Box>("top");
    Box* first = make<Box>("first", top);
    Leaf* deep = make<Leaf>("wanted", first);
    Leaf* direct = make<Leaf>("wanted", top);
    // The child `first` comes earlier in the list and holds a match too. A plain depth-first
    // search would return `deep`; the direct children have to be looked through before any of them
    // is entered.
    EXPECT_EQ(top->getChildrenByNameRecursive("wanted"), direct);
    EXPECT_EQ(first->getChildrenByNameRecursive("wanted"), deep);
    EXPECT_EQ(top->getChildrenByNameRecursive("nobody"), nullptr);
    Box* second = make<Box>("second", top);
    Leaf* d2 = make<Leaf>("d2", second);
    // With no direct child of that name, the search goes down, and past `first`, which lacks it,
    // to `second`.
    EXPECT_EQ(top->getChildrenByNameRecursive("d2"), d2);
    EXPECT_EQ(top->getChildrenAt(1), direct);
    // An index outside the list, on either side, gives null and does not throw.
    EXPECT_EQ(top->getChildrenAt(9), nullptr);
    EXPECT_EQ(top->getChildrenAt(-1), nullptr);
}

TEST_F(DisplayTree, ChildsToParentAppendsInOrderLinksNamesAndDestroysTheContainer) {
    Box* top = root<Box>("top");
    make<Leaf>("old", top);
    Box* wrapper = make<Box>("wrapper", top);
    Leaf* s = make<Leaf>("slotA", wrapper);
    make<Leaf>("n2", wrapper);
    make<Leaf>("n3", wrapper);
    // The children have to be moved out before the wrapper is destroyed, or they would be
    // destroyed with it.
    wrapper->childsToParent();
    std::vector<std::string> names;
    for (auto* c : top->childrens)
        names.push_back(c->name);
    // The moved children keep their order behind "old", and the wrapper's own entry is gone.
    EXPECT_EQ(names, (std::vector<std::string>{"old", "slotA", "n2", "n3"}));
    // The link now goes to the new parent's slot of that name.
    EXPECT_EQ(top->slotA, s);
    EXPECT_TRUE(wrapper->isInFreeList());
    for (auto* c : top->childrens)
        EXPECT_EQ(c->parent, top);
}

TEST_F(DisplayTree, InsertionPositions) {
    Box* top = root<Box>("top");
    Leaf* a = make<Leaf>("a", top);
    Leaf* b = make<Leaf>("b", top);
    Leaf* x = make<Leaf>("x");
    auto order = [&] {
        std::string s;
        for (auto* c : top->childrens)
            s += c->name;
        return s;
    };
    // Adding an object that is already a child moves it, so `x` is never in the list twice. This
    // call puts it right behind the given child.
    top->addChildAfter2(x, a);
    EXPECT_EQ(order(), "axb");
    // The call without the 2 puts it right before the given child in the list.
    top->addChildAfter(x, a);
    EXPECT_EQ(order(), "xab");
    top->addChildAfter2(x, b);
    EXPECT_EQ(order(), "abx");
    Leaf* stranger = make<Leaf>("s");
    // The back is the start of the list: "abx" becomes "xab".
    top->addChildAfter2(x, stranger); // not a child: goes to the back
    EXPECT_EQ(order(), "xab");
    // This one refuses a reference that is not a child, and does so before anything has moved.
    EXPECT_THROW(top->addChildAfter(x, stranger), std::invalid_argument);
    EXPECT_EQ(order(), "xab");
    // An index past the end means the end of the list.
    top->addChildAt(x, 99);
    EXPECT_EQ(order(), "abx");
    top->addChildAt(x, 1);
    EXPECT_EQ(order(), "axb");
    // A container never goes into itself or below itself; nothing moves.
    Box* inner = make<Box>("i", top);
    EXPECT_THROW(top->addChild(top), std::invalid_argument);
    // `top` is the parent of `inner`, so accepting this would close a ring, and any walk down the
    // tree would never end.
    EXPECT_THROW(inner->addChild(top), std::invalid_argument);
    EXPECT_THROW(inner->addChildAt(top, 0), std::invalid_argument);
    EXPECT_EQ(order(), "axbi");
    EXPECT_EQ(top->parent, nullptr);
    // It never got a parent, so TearDown does not reach it.
    stranger->remove();
}

// ---------------------------------------------------------------- slots and scenes

TEST_F(DisplayTree, NamedSlotsAcceptOnlyTheirClassAndClearOnlyThemselves) {
    Box* top = root<Box>("top");
    // The box does become a child; only the slot refuses it.
    Box* wrongKind = make<Box>("slotA", top); // a box is no leaf
    EXPECT_EQ(top->slotA, nullptr);
    Box* anyBox = make<Box>("any", top);
    EXPECT_EQ(top->any, anyBox);
    make<Leaf>("unknownSlot", top); // no such slot: nothing happens
    Leaf* l1 = make<Leaf>("slotA", top);
    // The later child of the same name takes over the slot, while the earlier one stays in the
    // list.
    Leaf* l2 = make<Leaf>("slotA", top);
    EXPECT_EQ(top->slotA, l2);
    l1->detachFromParent(); // its name's slot holds another child: untouched
    EXPECT_EQ(top->slotA, l2);
    l2->detachFromParent();
    EXPECT_EQ(top->slotA, nullptr);
    // Detaching needs a parent: a second call is an error, unlike a second remove(), which is
    // ignored.
    EXPECT_THROW(l2->detachFromParent(), std::logic_error);
    // Detached leaves no longer go with `top` and have to be removed by hand.
    l1->remove();
    l2->remove();
    (void)wrongKind;
}

TEST_F(DisplayTree, SceneConstructorPutsItAtTheOrigin) {
    MScene* s = root<MScene>("s");
    s->x = 30;
    s->r = 1;
    s->scale = 2;
    s->alpha = 0;
    s->visible = false;
    s->midY = 4;
    // Whatever placement the scene was given before, its construction overwrites.
    s->constructorInner();
    EXPECT_EQ(s->x, 0);
    EXPECT_EQ(s->r, 0);
    EXPECT_EQ(s->scale, 1);
    EXPECT_EQ(s->alpha, 1);
    EXPECT_TRUE(s->visible);
    EXPECT_EQ(s->midY, 0);
}

TEST_F(DisplayTree, SceneMusicVolumeGoesToTheListenerOnlyWhenItChanges) {
    MScene* s = root<MScene>("s");
    std::vector<double> heard;
    // The listener is shared by all scenes.
    MScene::musicVolumeListener() = [&](MScene& scene, double v) {
        EXPECT_EQ(&scene, s);
        heard.push_back(v);
    };
    auto& ci = s->classInfo();
    // Setting the field by its name has to reach the listener just as setMusicVolume() does. The
    // second, equal value must not be passed on.
    ci.setField(s, "music_volume", engine::system::Value(0.5));
    ci.setField(s, "music_volume", engine::system::Value(0.5));
    s->setMusicVolume(1);
    // The lambda refers to local variables of this test, so it must not stay installed after them.
    MScene::musicVolumeListener() = nullptr;
    EXPECT_EQ(heard, (std::vector<double>{0.5, 1}));
    EXPECT_EQ(ci.getField(s, "music_volume"), engine::system::Value(1));
}

TEST_F(DisplayTree, ToStringNamesClassNameAndTruncatedPosition) {
    Leaf* o = root<Leaf>("ship");
    o->x = 12.9;
    o->y = -3.7;
    // The position is cut towards zero: -3.7 gives -3, where rounding down would give -4. The
    // first part is the registered class name, not the C++ one.
    EXPECT_EQ(o->toString(), "test.Leaf; ship; x=12; y=-3");
}

} // namespace
