// The combat unit base: the armour cabins' damage cut, reload and bursts, the target searches
// and the letting go of targets that are gone.
#include <gtest/gtest.h>

#include <vector>

#include "support/CombatWorld.h"

using combattest::CombatWorld;
using gameObjects::Battlefield;

namespace {

// A unit that reports its death and can pose as a control cabin.
class ProbeUnit : public Unit {
  public:
    // Counts the onDie calls, so a test can tell one death from two.
    int deaths = 0;
    int control = 0;
    void onDie() override { ++deaths; }
    // A value above 0 makes the module search treat this unit as a cabin.
    int32_t controlPoints() const override { return control; }
    engine::system::ClassInfo& classInfo() const override { return Unit::staticClass(); }
};

class Units : public CombatWorld {
  protected:
    // The probe is made with new and not through the class table, so newPreConstruction is called
    // by hand before it is placed. The fixture keeps ownership; callers get a plain pointer.
    ProbeUnit* probeAt(double x, double y, int bounds = 10, int hp = 10) {
        auto* u = new ProbeUnit(); // test-only instances, kept out of the free lists
        probes_.emplace_back(u);
        u->newPreConstruction();
        return place(u, x, y, bounds, hp);
    }
    // Probes still on a parent are detached before the base class cleans up its world, because
    // they belong to probes_, which deletes them later with the fixture.
    void TearDown() override {
        for (auto& p : probes_)
            if (p->parent) p->detachFromParent();
        CombatWorld::TearDown();
    }

  private:
    std::vector<std::unique_ptr<ProbeUnit>> probes_;
};

} // namespace

// ---- damage

struct HitCase {
    const char* what;
    bool enemy;
    int shieldCabins;
    int hit;
    // Hit points expected to be lost, after any cut by the cabins.
    int cost;
};

// Each cabin takes a quarter of the hit: 8 costs 6 with one and 4 with two. Four would leave 0, so
// the floor of 1 applies. A hit of 1 is tried here only on an enemy, since on an armoured friend
// its outcome is random.
TEST_F(Units, ArmourCabinsCutFriendlyHitsOnly) {
    const HitCase cases[] = {
        {"no cabin: full cost", false, 0, 8, 8},          {"one cabin: 8 - 2", false, 1, 8, 6},
        {"one cabin: 2 - 0.5 truncated", false, 1, 2, 1}, {"two cabins: 8 - 4", false, 2, 8, 4},
        {"four cabins: at least 1", false, 4, 8, 1},      {"six cabins: still at least 1", false, 6, 3, 1},
        {"enemies are never protected", true, 2, 8, 8},   {"enemy tiny hit always counts", true, 1, 1, 1},
    };
    for (const HitCase& c : cases) {
        // The first argument counts armour cabins, the second fire-rate cabins. The bonuses are
        // static, so each case sets them anew.
        Battlefield::setCabinBonuses(c.shieldCabins, 0);
        Unit* u = unitAt(0, 0, 10, 100);
        u->init(c.enemy);
        u->damageIt(c.hit, 0, 0);
        EXPECT_EQ(100 - u->currentHP, c.cost) << c.what;
    }
}

TEST_F(Units, TinyHitsOnArmouredFriendsAreIgnoredAboutOneTimeInFour) {
    Battlefield::setCabinBonuses(1, 0);
    // With a million hit points the unit outlasts all 20000 hits, so death never ends the count
    // early.
    Unit* u = unitAt(0, 0, 10, 1000000);
    u->init(false);
    const int hits = 20000;
    for (int i = 0; i < hits; ++i)
        u->damageIt(1, 0, 0);
    // If every hit counted, 980000 points would be left; each point above that is one ignored hit.
    // 985000 left would mean 5000 / 20000 = 0.25.
    const double ignored = static_cast<double>(u->currentHP - (1000000 - hits)) / hits;
    RecordProperty("ignored", std::to_string(ignored));
    // The standard deviation for 20000 tries at 0.25 is about 0.003, so a tolerance of 0.015 is
    // nearly five of them and chance alone hardly ever fails the test.
    EXPECT_NEAR(ignored, 0.25, 0.015);
}

TEST_F(Units, HitShowsTintPushesByMassAndKillsOnce) {
    ProbeUnit* u = probeAt(0, 0, 10, 7);
    // The push is divided by the size: (4, -6) becomes a speed of (2, -3).
    u->size = 2;
    u->init(true);
    u->damageIt(2, 4, -6);
    EXPECT_NEAR(u->tint, 2.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(u->xSpeed, 2);
    EXPECT_DOUBLE_EQ(u->ySpeed, -3);
    u->damageIt(9, 0, 0);
    EXPECT_EQ(u->deaths, 1);
    EXPECT_TRUE(Unit::enemies.empty());
    u->damageIt(9, 0, 0); // a dead unit takes no more hits
    EXPECT_EQ(u->deaths, 1);
    // Hit points are not clamped at 0: 7 - 2 - 9 = -4, and the third hit changes nothing.
    EXPECT_EQ(u->currentHP, -4);
}

TEST_F(Units, AfterTheLevelEndedFriendsTakeNoHitsButEnemiesDo) {
    Unit* f = unitAt(0, 0, 10, 10);
    Unit* e = unitAt(0, 0, 10, 10);
    f->init(false);
    e->init(true);
    Battlefield::setGameIsEnded(true);
    f->damageIt(5, 3, 3);
    e->damageIt(5, 3, 3);
    EXPECT_EQ(f->currentHP, 10);
    // The hit is dropped as a whole: the push is skipped along with the damage.
    EXPECT_EQ(f->xSpeed, 0);
    EXPECT_EQ(e->currentHP, 5);
}

TEST_F(Units, KillItBypassesArmourAndTheEndedLevel) {
    ProbeUnit* u = probeAt(0, 0, 10, 50);
    u->init(false);
    // Four cabins would cut a hit down to 1 and the ended level would drop it entirely, yet killIt
    // must bring the unit to exactly 0.
    Battlefield::setCabinBonuses(4, 0);
    Battlefield::setGameIsEnded(true);
    u->killIt();
    EXPECT_EQ(u->currentHP, 0);
    EXPECT_EQ(u->deaths, 1);
    EXPECT_TRUE(Unit::friends.empty());
    u->killIt();
    EXPECT_EQ(u->deaths, 1);
}

// ---- reload and bursts

namespace {
// Steps a ready unit that fires whenever it may; returns the steps at which it fired.
std::vector<int> shotSteps(Unit* u, int steps) {
    std::vector<int> out;
    for (int s = 1; s <= steps; ++s) {
        // update runs first because it counts the delay down; a shot then sets the next delay, so
        // the gaps between recorded steps are the reload and burst times.
        u->update();
        if (u->currentDelay <= 0) {
            u->shoot(u->x_Global, u->y_Global, 0);
            out.push_back(s);
        }
    }
    return out;
}
} // namespace

struct ReloadCase {
    const char* what;
    bool enemy;
    int firerateCabins;
    std::vector<int> shots;
};

// A quarter of 90 is 22 in whole steps. The next burst starts 90 after the last shot: 32 + 90 =
// 122. One cabin cuts the gaps to 7 and 67, giving 29 + 67 = 96, but leaves the first wait at 22.
TEST_F(Units, BurstsFollowTheReloadAndTheFireRateCabins) {
    const ReloadCase cases[] = {
        {"first shot after a quarter of the reload, gap 10, then the reload", false, 0, {22, 32, 122, 132}},
        {"one fire-rate cabin: gaps 7 and 67", false, 1, {22, 29, 96, 103}},
        {"enemies ignore the fire-rate cabins", true, 1, {22, 32, 122, 132}},
    };
    for (const ReloadCase& c : cases) {
        Battlefield::setCabinBonuses(0, c.firerateCabins);
        Unit* u = unitAt(0, 0);
        u->delay = 90;
        u->bulletsCount = 2;
        // init comes after the settings, so that the first wait is taken from this delay of 90.
        u->init(c.enemy);
        EXPECT_EQ(shotSteps(u, 135), c.shots) << c.what;
    }
}

TEST_F(Units, AnInterruptedBurstIsRefilledAfterALongIdle) {
    Unit* u = unitAt(0, 0);
    u->delay = 90;
    u->bulletsCount = 2;
    u->init(false);
    // Skips the starting wait, so the first of the two bullets can be fired at once.
    u->currentDelay = 0;
    u->shoot(0, 0, 0);
    EXPECT_EQ(u->currentBullet, 1);
    // Ten updates use up the gap between shots and 91 more idle steps still leave the burst at 1.
    // Only the next update refills it to 2.
    for (int s = 0; s < 10 + 91; ++s) // ready after 10, then idle for the whole reload
        u->update();
    EXPECT_EQ(u->currentBullet, 1);
    u->update();
    EXPECT_EQ(u->currentBullet, 2);
}

TEST_F(Units, SetMaxDelayToAllSilencesBothSides) {
    Unit* f = unitAt(0, 0);
    Unit* e = unitAt(0, 0);
    f->init(false);
    e->init(true);
    Unit::setMaxDelayToAll();
    // Both side lists are walked. The delay counts down one per step, so this silences a unit for
    // a million steps.
    EXPECT_EQ(f->currentDelay, 1000000);
    EXPECT_EQ(e->currentDelay, 1000000);
}

// ---- searches

TEST_F(Units, SearchesMeasureToTheEdgeInTruncatedIntegers) {
    Unit* u = unitAt(0, 0);
    EXPECT_EQ(Unit::squaredDistance(3.9, 4.9, 0, 0), 3 * 3 + 4 * 4);
    // Each difference is cut toward zero: -3.9 becomes -3 and -4.9 becomes -4, giving 25. Rounding
    // down would give 16 + 25 = 41.
    EXPECT_EQ(Unit::squaredDistance(-3.9, -4.9, 0, 0), 25);
    u->bounds = 20;
    EXPECT_EQ(Unit::edgeDistance(10, 0, *u), -10); // inside the body
    u->bounds = 2;
    EXPECT_EQ(Unit::edgeDistance(5, 5, *u), 5); // sqrt(50) - 2 = 5.07
}

struct SearchCase {
    const char* what;
    // enemies: x, bounds, shooter
    std::vector<std::tuple<double, int, bool>> enemies;
    int range;
    // Position in enemies, which is also the order in which the units join the side list and so
    // decides ties.
    int expected; // index, -1 none
};

TEST_F(Units, TargetSearchesPickByTheirRule) {
    enum Search { CLOSEST, SHOOTER, BIGGEST };
    // Range and nearness go by the edge, distance minus bounds. A body of 40 at 100 has its edge
    // at 60 and beats one of 5 at 80, whose edge is at 75. At 261 with bounds 60 the edge is at
    // 201, just beyond 200.
    const std::tuple<Search, SearchCase> cases[] = {
        {CLOSEST, {"nearest edge wins", {{100, 10, false}, {80, 5, false}}, 200, 1}},
        {CLOSEST, {"a big body brings its edge nearer", {{100, 40, false}, {80, 5, false}}, 200, 0}},
        {CLOSEST, {"a tie keeps the earlier", {{50, 10, false}, {50, 10, false}}, 200, 0}},
        {CLOSEST, {"nothing in range", {{300, 10, false}}, 200, -1}},
        {SHOOTER, {"a shooter beats a nearer non-shooter", {{40, 10, false}, {150, 10, true}}, 200, 1}},
        {SHOOTER, {"without a shooter the nearest other", {{150, 10, false}, {40, 10, false}}, 200, 1}},
        {SHOOTER, {"a shooter out of range does not count", {{100, 10, false}, {400, 10, true}}, 200, 0}},
        {BIGGEST,
         {"equally large: the nearer, later in the list", {{150, 30, false}, {60, 30, false}}, 200, 1}},
        {BIGGEST,
         {"equally large: the nearer, earlier in the list", {{60, 30, false}, {150, 30, false}}, 200, 0}},
        {BIGGEST,
         {"a larger one just outside range is not chosen", {{60, 10, false}, {261, 60, false}}, 200, 0}},
        {BIGGEST, {"the largest in range", {{60, 10, false}, {180, 25, false}}, 200, 1}},
    };
    for (const auto& [search, c] : cases) {
        // Empties the side lists, or enemies of earlier cases would take part in the search.
        Unit::clear();
        Unit* me = unitAt(0, 0);
        me->range = c.range;
        me->init(false);
        std::vector<Unit*> es;
        for (const auto& [x, b, shooter] : c.enemies) {
            Unit* e = unitAt(x, 0, b);
            e->isShooter = shooter;
            e->init(true);
            es.push_back(e);
        }
        switch (search) {
        case CLOSEST:
            me->findClosestTarget();
            break;
        case SHOOTER:
            me->findShooterTarget();
            break;
        case BIGGEST:
            me->findBiggestTarget();
            break;
        }
        // The searcher starts without a target, so a search that finds nothing leaves it null.
        Unit* want = c.expected < 0 ? nullptr : es[static_cast<size_t>(c.expected)];
        EXPECT_EQ(me->target.get(), want) << c.what;
    }
}

TEST_F(Units, ASearchThatFindsNothingKeepsTheOldTarget) {
    Unit* me = unitAt(0, 0);
    me->range = 50;
    me->init(false);
    Unit* far = unitAt(500, 0);
    far->init(true);
    // Set by hand although it lies far beyond the range of 50; a failed search does not clear it.
    me->target = far;
    me->findClosestTarget();
    EXPECT_EQ(me->target.get(), far);
}

TEST_F(Units, ClosestModuleAvoidsCabinsUnlessTheyAreAllThatIsLeft) {
    ProbeUnit* cabin = probeAt(100, 0);
    cabin->control = 1;
    cabin->init(false);
    // A cabin is rated by its squared distance plus 1000000, here 1010000. The gun loses at 1006
    // and wins at 1004, so a cabin is chosen only when other modules are very far off or gone.
    ProbeUnit* gun = probeAt(1006, 0); // 1012036: not below 100^2 + 1000000
    gun->init(false);
    EXPECT_EQ(Unit::findClosestModule(0, 0), cabin);
    gun->x = 1004; // 1008016
    gun->recalcGlobals();
    EXPECT_EQ(Unit::findClosestModule(0, 0), gun);
    gun->dispose();
    EXPECT_EQ(Unit::findClosestModule(0, 0), cabin);
    cabin->dispose();
    EXPECT_EQ(Unit::findClosestModule(0, 0), nullptr);
}

TEST_F(Units, RedirectionTargetIsNoneBeyond10000) {
    Unit* e = unitAt(10010, 0, 10);
    e->init(true);
    EXPECT_EQ(Unit::findRedirectionTarget(0, 0), nullptr); // edge at exactly 10000
    // One unit closer puts the edge at 9999, inside the limit, which is exclusive.
    e->x = 10009;
    e->recalcGlobals();
    EXPECT_EQ(Unit::findRedirectionTarget(0, 0), e);
}

TEST_F(Units, AngleToTurnsTheShortWay) {
    Unit* u = unitAt(0, 0);
    u->r = 3;
    u->recalcGlobals();
    // The plain difference is about -3.04 - 3 = -6.04, nearly a full turn backwards; adding 2 pi
    // gives the short turn of about 0.24.
    EXPECT_NEAR(u->angleTo(-10, -1), std::atan2(-1.0, -10.0) - 3 + 2 * M_PI, 1e-12);
    u->r = 0.1;
    u->recalcGlobals();
    EXPECT_NEAR(u->angleTo(0, 10), M_PI / 2 - 0.1, 1e-12);
    u->target = nullptr;
    // Without a target the answer is false, whatever the distance asked for.
    EXPECT_FALSE(u->targetIsClosestThat(1000));
}

// ---- targets that are gone

TEST_F(Units, ATargetThatDiedOrWasRemovedOrReusedIsLetGo) {
    Unit* hunter = unitAt(0, 0);
    hunter->init(false);

    Unit* dead = unitAt(30, 0);
    dead->init(true);
    hunter->target = dead;
    // The unit dies but is not removed, so the hunter has to notice the death itself in its next
    // update.
    dead->damageIt(100, 0, 0);
    hunter->update();
    EXPECT_EQ(hunter->target.get(), nullptr) << "died";

    Unit* removed = unitAt(30, 0);
    removed->init(true);
    hunter->target = removed;
    removed->remove();
    EXPECT_TRUE(Unit::enemies.empty()) << "a removed unit leaves its side list";
    hunter->update();
    EXPECT_EQ(hunter->target.get(), nullptr) << "removed";

    Unit* old = unitAt(30, 0);
    old->init(true);
    hunter->target = old;
    old->remove();
    Unit* reused = unitAt(60, 0, 10, 50); // the same object, handed out again
    ASSERT_EQ(reused, old);
    reused->init(true);
    // No update ran since the object was reused, so the reference itself tells the new life from
    // the old one. A plain pointer would still match, as the address is the same.
    EXPECT_EQ(hunter->target.get(), nullptr) << "reused for another unit";
}

TEST_F(Units, DisposeTwiceOrNeverStartedIsHarmless) {
    Unit* a = unitAt(0, 0);
    Unit* b = unitAt(0, 0);
    a->init(true);
    b->init(true);
    a->dispose();
    a->dispose();
    // This unit never went through init and is in no side list; disposing it must not disturb the
    // entries of others.
    unitAt(0, 0)->dispose();
    ASSERT_EQ(Unit::enemies.size(), 1u);
    EXPECT_EQ(Unit::enemies[0], b);
    Unit::clear();
    EXPECT_TRUE(Unit::enemies.empty());
}
