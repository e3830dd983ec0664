// Collectable resources, their lists and delivery at the base, the emitter and flying debris.
#include <gtest/gtest.h>

#include <map>

#include "engine/MScene.h"
#include "engine/MStage.h"
#include "gameObjects/Generator.h"
#include "gameObjects/LosedDetail.h"
#include "support/CombatWorld.h"

using combattest::CombatWorld;
using gameObjects::Generator;
using gameObjects::LosedDetail;
using gameObjects::Resource;

namespace {

class Resources : public CombatWorld {};

} // namespace

// Each case holds one resource, so a hit must empty Resource::all and a miss must leave it filled.
TEST_F(Resources, ClosestFreeResourceCountsTheRangeLimitAndIsTakenOffTheList) {
    struct Case {
        const char* what;
        double x;
        bool found;
    };
    // The distance loses its fraction before it meets the limit: 100.9 counts as 100 and is found
    // with a limit of 100, while 101 is not.
    const Case cases[] = {
        {"well inside", 50, true},
        {"exactly at the range limit", 100, true},
        {"just beyond", 101, false},
        {"a fraction beyond counts by whole units", 100.9, true},
    };
    for (const Case& c : cases) {
        // A missed resource stays in the list, so it is emptied before each case, or the check on
        // Resource::all would depend on the case before.
        Resource::clear();
        Resource* r = resourceAt("res_C", c.x, 0);
        Resource* got = Resource::getClosest(0, 0, 100);
        EXPECT_EQ(got, c.found ? r : nullptr) << c.what;
        EXPECT_EQ(Resource::all.empty(), c.found) << c.what;
        r->remove();
    }
}

// Both lie exactly 30 away. The one added last wins the tie, and because a found resource leaves
// the list, the second search gets the other and the third gets nothing.
TEST_F(Resources, TwoSearchesNeverGetTheSameResourceAndTiesGoToTheLater) {
    Resource* a = resourceAt("res_R", 30, 0);
    Resource* b = resourceAt("res_G", 0, 30);
    EXPECT_EQ(Resource::getClosest(0, 0, 100), b);
    EXPECT_EQ(Resource::getClosest(0, 0, 100), a);
    EXPECT_EQ(Resource::getClosest(0, 0, 100), nullptr);
}

TEST_F(Resources, DriftingSlowsToAStop) {
    Resource* r = resourceAt("res_B", 0, 0);
    r->moving = true;
    r->xSpeed = 3;
    r->ySpeed = -2;
    int steps = 0;
    // The cap of 1000 steps turns a drift that never ends into a failed check instead of a hanging
    // test.
    while (r->moving && steps < 1000) {
        step();
        ++steps;
    }
    EXPECT_FALSE(r->moving);
    EXPECT_EQ(r->xSpeed, 0);
    EXPECT_EQ(r->ySpeed, 0);
    // The faster axis decides the count: 3 x 0.96^n first drops below 0.01 at n = 140, while 2 x
    // 0.96^n is there at n = 130 already.
    EXPECT_EQ(steps, 140); // 3 x 0.96^n below 0.01
}

TEST_F(Resources, ALoadGivesTheBaseBoxesCrystalsAndCrewProgress) {
    std::vector<int> boxes;
    std::map<char, int> crystals;
    std::vector<std::string> awards;
    // The hooks record calls in locals captured by reference, so they may only be called while
    // this test body runs.
    Resource::st.base.addContainer = [&](int c) { boxes.push_back(c); };
    Resource::st.base.addCrystal = [&](char c) { ++crystals[c]; };
    Resource::st.base.giveIt = [&](const std::string& k) { awards.push_back(k); };
    // The empty name stands in the middle on purpose: res_R occurs on both sides of it and both
    // must be counted.
    std::vector<std::string> load = {"res_aust", "res_R", "", "res_enginer", "res_cont", "res_B", "res_R"};
    Resource::applyCollectedResourcesToBase(load);
    // The call consumes the caller's vector, so the same load cannot be delivered twice.
    EXPECT_TRUE(load.empty());
    EXPECT_EQ(boxes, (std::vector<int>{-20, -30, 0}));
    EXPECT_EQ(crystals['R'], 2);
    EXPECT_EQ(crystals['B'], 1);
    // operator[] creates a missing entry with 0, so this also holds when the hook was never called
    // for G.
    EXPECT_EQ(crystals['G'], 0);
    EXPECT_EQ(awards, (std::vector<std::string>{"SAVE20", "SAVE20"}));
}

TEST_F(Resources, FuelCansAskTheirTakeCall) {
    auto* can = engine::Lib::loadObjectAs<gameObjects::Resurce2>("res_f");
    ASSERT_NE(can, nullptr);
    EXPECT_EQ(can->name, "res_f");
    EXPECT_FALSE(can->onTakeCall.empty());
    EXPECT_FALSE(can->onTake()) << "the level's fuel call consumes it on the spot";
    // With no call text left, onTake answers true; with one it answers false, as checked just
    // above.
    can->onTakeCall.clear();
    EXPECT_TRUE(can->onTake());
    can->remove();
}

TEST_F(Resources, EveryKindIsInTheLibraryUnderItsName) {
    // res_C is the one kind whose name is empty; the others carry their library key as their name.
    const std::pair<const char*, const char*> kinds[] = {
        {"res_C", ""},
        {"res_R", "res_R"},
        {"res_G", "res_G"},
        {"res_B", "res_B"},
        {"res_cont", "res_cont"},
        {"res_aust", "res_aust"},
        {"res_enginer", "res_enginer"},
    };
    for (const auto& [lib, name] : kinds) {
        auto* r = engine::Lib::loadObjectAs<Resource>(lib);
        ASSERT_NE(r, nullptr) << lib;
        EXPECT_EQ(r->name, name) << lib;
        EXPECT_NE(r->animation, 0) << lib;
        r->remove();
    }
}

// ---- the emitter

TEST_F(Resources, AGeneratorEmitsItsCountOneEveryDelaySteps) {
    // Emitted objects become children of the current scene, not of the layer that holds the
    // generator, so the test counts them there.
    auto* scene = engine::system::ClassTable::make<engine::MScene>();
    engine::MStage::currentScene = scene;
    auto* g = engine::system::ClassTable::make<Generator>();
    g->delay = 5;
    g->count = 3;
    g->libReference = "res_C";
    // The random part is added on top of the fixed one: 1 plus something from 0 up to 2 gives the
    // range 1 to below 3 checked later.
    g->xSpeed = 1;
    g->randomXSpeed = 2;
    // Left, top, width and height around the generator: with x = 100 the objects appear from 90 to
    // below 110.
    g->area = {-10, -10, 20, 20};
    g->x = 100;
    g->y = 50;
    g->constructor();
    layer->addChild(g);
    std::vector<int> at;
    for (int s = 1; s <= 40; ++s) {
        // Comparing the child count before and after a step tells in which step something was
        // emitted.
        const size_t before = scene->childrens.size();
        step();
        if (scene->childrens.size() > before) at.push_back(s);
    }
    EXPECT_EQ(at, (std::vector<int>{5, 10, 15}));
    for (engine::MDisplayObject* o : scene->childrens) {
        auto* r = dynamic_cast<Resource*>(o);
        ASSERT_NE(r, nullptr);
        EXPECT_GE(r->xSpeed, 1);
        EXPECT_LT(r->xSpeed, 3);
        EXPECT_GE(r->x, 90);
        EXPECT_LT(r->x, 110);
        EXPECT_NE(r->x_Global, engine::MDisplayObject::NOT_PLACED) << "globals computed at once";
    }
    g->count = -1;
    // Starting again from a full delay makes 500 steps hold exactly 500 / 5 = 100 emissions, on
    // top of the 3 already there.
    g->counter = g->delay;
    for (int s = 0; s < 500; ++s)
        step();
    EXPECT_EQ(scene->childrens.size(), 3u + 100u) << "-1 never stops";
    // The current scene is a static pointer, so it is cleared before the scene it points to is
    // removed.
    engine::MStage::currentScene = nullptr;
    scene->remove();
}

TEST_F(Resources, ATurnedGeneratorTurnsItsSpeeds) {
    auto* scene = engine::system::ClassTable::make<engine::MScene>();
    engine::MStage::currentScene = scene;
    auto* g = engine::system::ClassTable::make<Generator>();
    g->delay = 1;
    g->count = 1;
    g->libReference = "res_C";
    g->xSpeed = 2;
    g->r = M_PI / 2;
    g->constructor();
    layer->addChild(g);
    g->recalcGlobals();
    step();
    ASSERT_EQ(scene->childrens.size(), 1u);
    auto* r = dynamic_cast<Resource*>(scene->childrens[0]);
    EXPECT_NEAR(r->xSpeed, 0, 1e-12);
    // With vx = 2, vy = 0 and a quarter turn this gives (2 x 0, -2 x 1) = (0, -2).
    EXPECT_NEAR(r->ySpeed, -2, 1e-12); // (vx cos + vy sin, vy cos - vx sin)
    g->disable();
    engine::MStage::currentScene = nullptr;
    scene->remove();
}

// ---- debris

TEST_F(Resources, DebrisFliesOutwardAndIsRemovedBelowTheScreen) {
    auto* body = engine::system::ClassTable::make<engine::MSprite>();
    body->x = 300;
    body->y = 200;
    layer->addChild(body);
    auto* left = engine::system::ClassTable::make<engine::MSprite>();
    left->x = -20;
    left->animation = 44;
    left->frame = 2;
    auto* kept = engine::system::ClassTable::make<engine::MSprite>();
    // This picture exempts a child: it must stay on the body while its two siblings become debris.
    kept->animation = LosedDetail::IMG_KEEP;
    auto* right = engine::system::ClassTable::make<engine::MSprite>();
    right->x = 20;
    right->scale = 0.5;
    body->addChild(left);
    body->addChild(kept);
    body->addChild(right);
    // The pieces land on the layer at the children's global places, so the globals must be current
    // first: 300 - 20 = 280 for the left one.
    body->recalcGlobalsRecursive();
    LosedDetail::makeLosedAllChildrens(body);
    ASSERT_EQ(body->childrens.size(), 1u);
    EXPECT_EQ(body->childrens[0], kept);
    std::vector<LosedDetail*> pieces;
    for (engine::MDisplayObject* o : layer->childrens)
        if (auto* d = dynamic_cast<LosedDetail*>(o)) pieces.push_back(d);
    ASSERT_EQ(pieces.size(), 2u);
    // last child first: the right piece is made first
    EXPECT_DOUBLE_EQ(pieces[0]->scale, 0.5);
    EXPECT_GT(pieces[0]->xSpeed, 0.5);
    EXPECT_EQ(pieces[1]->animation, 44);
    EXPECT_EQ(pieces[1]->frame, 2);
    EXPECT_DOUBLE_EQ(pieces[1]->x, 280);
    EXPECT_LT(pieces[1]->xSpeed, -0.5);
    pieces[1]->ySpeed = 10;
    int steps = 0;
    // A removed piece goes to a free list and is not deleted, which is why its state and y_Global
    // can still be read after the loop.
    while (!pieces[1]->isInFreeList() && steps < 1000) {
        step();
        ++steps;
    }
    EXPECT_LT(steps, 1000);
    EXPECT_GE(pieces[1]->y_Global, 500);
}
