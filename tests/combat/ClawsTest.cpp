// Grabber claws in play: searching, grabbing, the pause, bringing home, delivery, retiring,
// the magnet, a dying grabber, and the resources a level keeps when it is left.
#include <gtest/gtest.h>

#include <algorithm>

#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/Taker.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "support/CombatWorld.h"

using combattest::CombatWorld;
using gameObjects::Module;
using gameObjects::Resource;
using gameObjects::Taker;
using gameObjects::TakerMagnet;
using gameObjects::scenes::GameplayScene;

namespace {

// Adds grabbers and their claws to the combat world. Resources are placed by hand, so each test
// decides what a claw can find and how far away it lies.
class Claws : public CombatWorld {
  protected:
    // A grabber in play at (x, y) with its claws moved beside it on the main layer, as the
    // ship's normalize does with its turret layer.
    Module* grabber(int level, double x = 300, double y = 300) {
        Module* m = Module::getNew(Module::GRABBER, level, x, y);
        layer->addChild(m);
        // Walks a copy, because moving a claw to the layer can change the list it came from.
        for (engine::MDisplayObject* c : std::vector<engine::MDisplayObject*>(m->claws())) {
            // The position inside the grabber is read before the move and the grabber's own is
            // added after it: a claw at 5 in a grabber at 300 ends up at 305 on the layer.
            const double cx = c->x, cy = c->y;
            layer->addChild(c);
            c->x = x + cx;
            c->y = y + cy;
        }
        m->init(false);
        // Brings the global positions up to date with the moves above, before the first step uses
        // them.
        layer->recalcGlobalsRecursive();
        return m;
    }
    // A claw that has retired or died is no longer a child of the layer, so an empty result means
    // that none is left.
    std::vector<Taker*> clawsOnLayer() const {
        std::vector<Taker*> out;
        for (engine::MDisplayObject* c : layer->childrens)
            if (auto* t = dynamic_cast<Taker*>(c)) out.push_back(t);
        return out;
    }
    // Steps until the predicate holds; the number of steps, or -1 after `limit`.
    template <class F> int stepUntil(F done, int limit = 2000) {
        // The condition is tested before each step, so 0 means that it already held. Callers
        // therefore compare with 0 or more, not with true.
        for (int s = 0; s < limit; ++s) {
            if (done()) return s;
            step();
        }
        return -1;
    }
};

} // namespace

TEST_F(Claws, TwoClawsOfALevel3GrabberNeverGoForTheSameResource) {
    Module* m = grabber(3);
    std::vector<Taker*> claws = clawsOnLayer();
    ASSERT_EQ(claws.size(), 2u);
    EXPECT_EQ(claws[0]->takersCount, 1);
    Resource* a = resourceAt("res_C", 330, 300);
    Resource* b = resourceAt("res_R", 300, 340);
    ASSERT_GE(stepUntil([&] { return claws[0]->target.get() && claws[1]->target.get(); }), 0);
    EXPECT_NE(claws[0]->target.get(), claws[1]->target.get());
    // A resource being chased is taken off the list of free ones. That keeps the second claw from
    // choosing the target of the first.
    EXPECT_TRUE(Resource::all.empty());
    // A delivered resource goes back to the free list, which the tests use as the sign that it has
    // arrived.
    ASSERT_GE(stepUntil([&] { return a->isInFreeList() && b->isInFreeList(); }), 0);
    EXPECT_EQ(m->loadedItems.size(), 2u);
}

TEST_F(Claws, APlainClawWaitsHoldingThenBringsItHomeAtItsSpeed) {
    Module* m = grabber(1);
    Taker* claw = clawsOnLayer().at(0);
    Resource* r = resourceAt("res_G", 300 + 60, 300);
    ASSERT_GE(stepUntil([&] { return claw->taked; }), 0);
    EXPECT_EQ(claw->frame, Taker::CLOSED);
    EXPECT_EQ(r->parent, claw);
    EXPECT_EQ(claw->currentDelay, 15) << "the search's pause is the wait while holding";
    const double heldAt = claw->x;
    // Fifteen steps use up the pause without any movement; only the sixteenth moves the claw.
    step(15);
    EXPECT_DOUBLE_EQ(claw->x, heldAt) << "it waits while its pause counts down";
    step();
    // The crystal lay to the right of the grabber, so coming home makes x smaller and the
    // difference positive.
    EXPECT_NEAR(heldAt - claw->x, Taker::SPEED, 1e-9) << "then comes home at 1.9 a step";
    ASSERT_GE(stepUntil([&] { return r->isInFreeList(); }), 0);
    EXPECT_EQ(m->loadedItems, std::vector<std::string>{"res_G"});
}

TEST_F(Claws, AfterDeliveringAClawStaysHiddenForItsGrabbersPause) {
    Module* m = grabber(1);
    ASSERT_EQ(m->delay, 30);
    Taker* claw = clawsOnLayer().at(0);
    Resource* r = resourceAt("res_C", 320, 300);
    ASSERT_GE(stepUntil([&] { return r->isInFreeList(); }), 0);
    EXPECT_FALSE(claw->visible);
    EXPECT_EQ(claw->currentDelay, 30);
    // Something to fetch is put out at once, so the pause alone decides when the claw shows itself
    // again.
    resourceAt("res_C", 320, 300);
    const int hidden = stepUntil([&] { return claw->visible; });
    EXPECT_EQ(hidden, 31) << "30 steps down to 0, then the search shows it";
}

TEST_F(Claws, ASteeredClawTurnsAtMostItsRateAndKeepsItsCourse) {
    grabber(2);
    Taker* claw = clawsOnLayer().at(0);
    ASSERT_NE(dynamic_cast<gameObjects::Taker2*>(claw), nullptr);
    resourceAt("res_B", 300, 200); // straight up the screen
    ASSERT_GE(stepUntil([&] { return claw->target.get() != nullptr; }), 0);
    // A known heading is set once the target is chosen, so the next step shows exactly one turn,
    // here limited to 0.08.
    claw->r = 0;
    step();
    // A turn of 0.08 below zero is stored as about 6.203; the remainder brings it back to -0.08,
    // so both directions can be compared by size.
    const double turned = std::remainder(claw->r, 2 * M_PI); // the sprite keeps r in 0..2π
    EXPECT_NEAR(std::fabs(turned), 0.08, 1e-9);
    EXPECT_GE(stepUntil([&] { return claw->taked; }), 0);
}

TEST_F(Claws, AFuelCanTakenByAClawFillsTheTankAndIsNotLoaded) {
    auto* ship = engine::system::ClassTable::make<gameObjects::Ship>();
    ship->TOTAL_FUEL = 10;
    ship->currentFuel = 9;
    // The claw's delivery needs a ship whose tank it can fill, so this one is made the scene's
    // ship before the can is put out.
    GameplayScene::ship = ship;
    Module* m = grabber(1);
    Resource* can = resourceAt("res_f", 330, 300);
    ASSERT_GE(stepUntil([&] { return can->isInFreeList(); }), 0);
    // 9 plus 2 would be 11, so the tank stops at its total of 10.
    EXPECT_DOUBLE_EQ(ship->currentFuel, 10) << "2 more, never above the total";
    EXPECT_TRUE(m->loadedItems.empty());
    // Cleared before the ship is removed, so that the shared pointer does not lead later tests to
    // a ship out of play.
    GameplayScene::ship = nullptr;
    ship->remove();
}

TEST_F(Claws, AFullGrabbersClawRetires) {
    Module* m = grabber(1);
    // Room for two with three crystals in reach: the claw has to stop because the grabber is full,
    // not because nothing is left.
    m->capacity = 2;
    resourceAt("res_C", 320, 300);
    resourceAt("res_C", 280, 300);
    resourceAt("res_C", 300, 320);
    ASSERT_GE(stepUntil([&] { return clawsOnLayer().empty(); }), 0);
    EXPECT_EQ(m->loadedItems.size(), 2u);
    EXPECT_EQ(Resource::all.size(), 1u) << "the third stays where it lies";
}

TEST_F(Claws, WhenTheGrabberDiesAHeldCrystalIsFreeWhereTheClawWas) {
    Module* m = grabber(1);
    Taker* claw = clawsOnLayer().at(0);
    Resource* r = resourceAt("res_R", 380, 300);
    ASSERT_GE(stepUntil([&] { return claw->taked; }), 0);
    // While it is held, the crystal's x and y are relative to the claw, so its place is noted in
    // global coordinates before the grabber is destroyed.
    const double gx = r->x_Global, gy = r->y_Global;
    m->damageIt(100000, 0, 0);
    step();
    EXPECT_TRUE(claw->isInFreeList());
    EXPECT_EQ(r->parent, layer);
    EXPECT_NEAR(r->x, gx, 1e-9);
    EXPECT_NEAR(r->y, gy, 1e-9);
    // Exactly one entry: none would leave the crystal out of reach of other claws, two would offer
    // it twice.
    EXPECT_EQ(std::count(Resource::all.begin(), Resource::all.end(), r), 1);
}

TEST_F(Claws, AClawWhoseResourceWasTakenAwayStartsOver) {
    Module* m = grabber(1);
    Taker* claw = clawsOnLayer().at(0);
    // Ten units inside the range, far enough out that the claw is still on its way when the
    // resource is removed.
    Resource* r = resourceAt("res_C", 300 + m->range - 10, 300);
    ASSERT_GE(stepUntil([&] { return claw->target.get() != nullptr; }), 0);
    r->remove();
    step();
    // The target reads as null once its resource has been removed, and the claw must go back to
    // searching instead of flying on.
    EXPECT_EQ(claw->target.get(), nullptr);
    Resource* next = resourceAt("res_C", 330, 300);
    ASSERT_GE(stepUntil([&] { return next->isInFreeList(); }), 0);
}

TEST_F(Claws, TheMagnetPullsEverythingInRangeAndLoadsIt) {
    Module* m = grabber(4);
    ASSERT_FALSE(clawsOnLayer().empty());
    ASSERT_NE(dynamic_cast<TakerMagnet*>(clawsOnLayer()[0]), nullptr);
    // One crystal lies 5 units inside the range and the other 40 outside, so a single step shows
    // both cases: the first moves 2.5 closer, the second not at all.
    Resource* near = resourceAt("res_C", 300 + m->range - 5, 300);
    Resource* far = resourceAt("res_C", 300 + m->range + 40, 300);
    const double x0 = near->x;
    step();
    EXPECT_NEAR(x0 - near->x, 2.5, 1e-9);
    EXPECT_DOUBLE_EQ(far->x, 300 + m->range + 40);
    ASSERT_GE(stepUntil([&] { return near->isInFreeList(); }), 0);
    EXPECT_EQ(m->loadedItems.size(), 1u);
    EXPECT_FALSE(far->isInFreeList());
}

TEST_F(Claws, LeavingTheLevelKeepsChasedAndHeldResourcesAtTheirPlaces) {
    Module* m = grabber(1);
    Taker* claw = clawsOnLayer().at(0);
    Resource* pilot = resourceAt("res_aust", 300, 300 + m->range - 10);
    resourceAt("res_C", 100, 100); // out of reach: stays free
    ASSERT_GE(stepUntil([&] { return claw->target.get() == pilot; }), 0);
    // Formats every resource by itself, so the comparisons below also check how many there are and
    // in which order.
    auto listed = [] {
        std::vector<std::string> out;
        for (const auto& s : GameplayScene::currentResources())
            out.push_back(GameplayScene::formatResourceList({s}));
        return out;
    };
    const std::string lying = "300," + std::to_string(300 + m->range - 10) + ",res_aust";
    // The chased pilot is listed first and the free crystal after it; the text for a res_C carries
    // no name.
    EXPECT_EQ(listed(), (std::vector<std::string>{lying, "100,100"})) << "chased";
    ASSERT_GE(stepUntil([&] { return claw->taked; }), 0);
    // Three steps are fewer than the 15 a claw of this grabber waits after grabbing, so the pilot
    // is still held.
    step(3);
    const std::vector<std::string> held = listed();
    ASSERT_EQ(held.size(), 2u);
    // The saved place is relative to the layer, so the layer's global position is taken off the
    // pilot's.
    const std::string at = GameplayScene::formatResourceList(
        {{pilot->x_Global - layer->x_Global, pilot->y_Global - layer->y_Global, "res_aust"}});
    EXPECT_EQ(held[0], at) << "held by the claw, saved where it is";
    EXPECT_EQ(Resource::listInLevel()[0].where, Resource::Where::HELD);
}
