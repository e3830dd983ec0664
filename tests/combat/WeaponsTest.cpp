// Turrets, bullets, laser bolts and rockets: aiming tolerance, build by weapon kind, projectile
// speeds and sizes, homing, hits, and what projectiles do when their target is gone.
#include <gtest/gtest.h>

#include <cmath>

#include "ModuleArt.h"
#include "Player.h"
#include "engine/MMovieClip.h"
#include "gameObjects/Bullet.h"
#include "gameObjects/Module.h"
#include "gameObjects/Rocket.h"
#include "support/CombatWorld.h"

using combattest::CombatWorld;
using gameObjects::Battlefield;
using gameObjects::Bullet;
using gameObjects::Gun;
using gameObjects::Module;
using gameObjects::Rocket;

namespace {

class Weapons : public CombatWorld {
  protected:
    // A friendly shooter at (0, 0) aiming at an enemy at (200, 0), with a turret on the layer.
    struct Setup {
        Unit* shooter;
        Unit* enemy;
        Gun* gun;
    };
    // Builds the pair and its turret. The bullet settings and level are in place before init, and
    // the gun has its module, type and level before updtaeView, which picks the picture from them.
    Setup armed(int type, int level = 1, int damage = 4) {
        Setup s;
        s.shooter = unitAt(0, 0, 25, 20);
        s.shooter->damage = damage;
        s.shooter->delay = 90;
        s.shooter->bulletsCount = 1;
        s.shooter->range = 300;
        // The name decides what shoot creates: with "rocket" it is a Rocket, which is a Bullet
        // too.
        if (type == Module::ROCKET) s.shooter->bulletName = "rocket";
        if (type == Module::LASER) s.shooter->bulletType = 1;
        s.shooter->level = level;
        s.shooter->init(false);
        s.enemy = unitAt(200, 0, 10, 1000);
        s.enemy->init(true);
        s.shooter->target = s.enemy;
        s.gun = engine::Lib::loadObjectAs<Gun>("gameObjects.Gun");
        s.gun->module = s.shooter;
        s.gun->type = type;
        s.gun->level = level;
        layer->addChild(s.gun);
        s.gun->updtaeView();
        // The halving is done here by the helper itself: 0.07 becomes 0.035, and with it the
        // aiming tolerance.
        if (type == Module::ROCKET) s.gun->rotationSpeed /= 2;
        return s;
    }
    // A friendly rocket launcher of that level at (0, 0).
    Unit* launcher(int level, int damage = 0, int range = 0) {
        // No turret is involved: the rocket tests call shoot on the unit directly, so aiming
        // tolerance plays no part.
        Unit* u = unitAt(0, 0);
        u->bulletName = "rocket";
        u->level = level;
        u->damage = damage;
        u->range = range;
        u->init(false);
        return u;
    }
    // Shooter and enemy both lie on the x axis, so the angle set here is exactly how far the
    // turret is off its target.
    void aimOff(Gun* g, double off) {
        g->r = off;
        g->recalcGlobals();
    }
};

} // namespace

// ---- turrets

TEST_F(Weapons, ATurretFiresOnlyWithinOneTurnOfItsTarget) {
    Setup s = armed(Module::RIFFLE);
    aimOff(s.gun, 0.1);
    s.gun->shoot();
    EXPECT_EQ(countOnLayer<Bullet>(), 0) << "0.1 off: beyond the 0.07 turn";
    s.gun->update(); // turns 0.07 toward the target
    // update changes only the local angle; the globals are refreshed before the next shot so that
    // it is judged by the new aim of 0.03.
    s.gun->recalcGlobals();
    EXPECT_NEAR(s.gun->r, 0.03, 1e-12);
    s.gun->shoot();
    EXPECT_EQ(countOnLayer<Bullet>(), 1);
}

TEST_F(Weapons, RocketLaunchersNeedACloserAim) {
    Setup rifle = armed(Module::RIFFLE);
    aimOff(rifle.gun, 0.05);
    rifle.gun->shoot();
    EXPECT_EQ(countOnLayer<Bullet>(), 1) << "a rifle fires 0.05 off";
    Setup launcher = armed(Module::ROCKET);
    EXPECT_DOUBLE_EQ(launcher.gun->rotationSpeed, 0.035);
    aimOff(launcher.gun, 0.05);
    launcher.gun->shoot();
    // Counts rockets only, because the rifle's bullet from the first half is still on the layer.
    EXPECT_EQ(countOnLayer<Rocket>(), 0) << "a launcher does not";
    aimOff(launcher.gun, 0.03);
    launcher.gun->shoot();
    EXPECT_EQ(countOnLayer<Rocket>(), 1);
}

TEST_F(Weapons, NoTurretFiresAfterTheLevelEnded) {
    Setup s = armed(Module::LASER);
    // The aim is perfect, so only the ended level can hold the shot back.
    aimOff(s.gun, 0);
    Battlefield::setGameIsEnded(true);
    s.gun->shoot();
    EXPECT_EQ(countOnLayer<Bullet>(), 0);
}

TEST_F(Weapons, LockedTurretsNeitherFollowNorAimButShowTheHit) {
    Setup s = armed(Module::RIFFLE);
    aimOff(s.gun, 1);
    s.shooter->x = 40;
    s.shooter->tint = 0.6;
    // A static switch for every turret. It has to be reset, or turrets in later code would stay
    // locked too.
    Gun::lockAll = true;
    s.gun->update();
    EXPECT_EQ(s.gun->x, 0);
    EXPECT_EQ(s.gun->r, 1);
    EXPECT_DOUBLE_EQ(s.gun->tint, 0.6);
    Gun::lockAll = false;
    s.gun->update();
    EXPECT_EQ(s.gun->x, 40);
    // Once unlocked, one update both catches up with the shooter's place and turns by a single
    // step of 0.07.
    EXPECT_NEAR(s.gun->r, 1 - 0.07, 1e-12);
}

TEST_F(Weapons, ShotKicksTheRecoilSpringAndLightsTheMuzzle) {
    Setup s = armed(Module::RIFFLE, 1, 16);
    aimOff(s.gun, 0);
    ASSERT_NE(s.gun->fire, nullptr);
    EXPECT_FALSE(s.gun->fire->visible);
    s.gun->shoot();
    // Damage 16 gives a kick of 4; the cap of 8 is reached at damage 64.
    EXPECT_DOUBLE_EQ(s.gun->midXspeed, -4); // -min(8, sqrt 16)
    EXPECT_TRUE(s.gun->fire->visible);
    for (int i = 0; i < 10; ++i)
        s.gun->update();
    EXPECT_FALSE(s.gun->fire->visible) << "the fire fades in 10 steps";
    for (int i = 0; i < 200; ++i)
        s.gun->update();
    EXPECT_NEAR(s.gun->midX, s.gun->midXt, 1e-6) << "the spring settles";
}

// Base picture, level and seed together form the ModuleArt key that the chosen frame has to map
// to.
struct BuildCase {
    int type;
    int level;
    int base;
    int seed;
};

TEST_F(Weapons, TurretPictureDependsOnWeaponKindAndLevel) {
    // The crafted seed is written as its sum, 145 + 428 + 10009 = 10582. Its 145 is the range set
    // in the loop, and 4 and 1 equal the damage and bulletsCount that armed gives.
    const BuildCase cases[] = {
        {Module::LASER, 2, 39, 7960},
        {Module::ROCKET, 3, 34, 0},
        {Module::RIFFLE, 2, 37, 2221},
        {Module::RIFFLE, 3, 37, 53},
        {Module::ALIENGUN, 4, 41, 8127},
        {Module::PLASMA, 1, 163, 92173},
        {Module::CRAFTED, 2, 45, 145 + 107 * 4 + 10009 * 1},
    };
    for (const BuildCase& c : cases) {
        Setup s = armed(c.type, c.level);
        s.shooter->range = 145;
        // armed has already built the view with a range of 300, so it is built again for the new
        // range to count.
        s.gun->updtaeView();
        EXPECT_EQ(s.gun->animation, Gun::IMG_TURRETS);
        ASSERT_GE(s.gun->frame, 0);
        const size_t f = static_cast<size_t>(s.gun->frame);
        ASSERT_LT(f, Player::st.turrets.frameToKey.size());
        EXPECT_EQ(Player::st.turrets.frameToKey[f], ModuleArt::key(c.base, c.level, c.seed)) << c.type;
        // The point tables may be shorter than the list of frames; a frame without an entry counts
        // as 0.
        const double pivot = f < Player::allMidPoints.size() ? Player::allMidPoints[f] : 0;
        const double muzzle = f < Player::allShootPoints.size() ? Player::allShootPoints[f] : 0;
        EXPECT_EQ(s.gun->midX, pivot);
        if (c.type == Module::ROCKET) {
            EXPECT_EQ(s.gun->shootPoint, 0);
            EXPECT_EQ(s.gun->backforce, -1);
            ASSERT_NE(s.gun->rocket, nullptr);
            // Each level takes two frames: level 3 shows frame 2 x 2 = 4.
            EXPECT_EQ(s.gun->rocket->frame, 2 * (c.level - 1));
            EXPECT_EQ(s.gun->fire, nullptr);
        } else {
            EXPECT_EQ(s.gun->shootPoint, muzzle + pivot) << "muzzle distance plus the pivot";
            ASSERT_NE(s.gun->fire, nullptr);
            EXPECT_EQ(s.gun->fire->x, s.gun->shootPoint);
            EXPECT_EQ(s.gun->fire->frame, s.shooter->bulletType);
            // The bracket is the bullet scale, 0.2 + 0.4 x the root of the damage, so damage 4
            // gives 1. The fire is drawn at twice that.
            EXPECT_DOUBLE_EQ(s.gun->fire->scale, (0.2 + 0.4 * 2) * 2);
        }
        // Takes the turret out of Gun::all as well, so none is left over for the next case.
        s.gun->remove();
    }
}

TEST_F(Weapons, BuildingScreensGetNoMuzzleFire) {
    // Must come before armed, which builds the view and would otherwise add the fire.
    Battlefield::setDragTime(true);
    Setup s = armed(Module::LASER);
    EXPECT_EQ(s.gun->fire, nullptr);
}

TEST_F(Weapons, TurretsAreListedWhileTheyExist) {
    Setup s = armed(Module::RIFFLE);
    ASSERT_EQ(Gun::all.size(), 1u);
    s.gun->remove();
    EXPECT_TRUE(Gun::all.empty());
}

// ---- bullets

TEST_F(Weapons, BulletsAndLaserBoltsStartAndFlyAtTheirSpeed) {
    struct Case {
        const char* what;
        int type;
        int damage;
        double scale, speed, start;
    };
    // The scale is 0.2 + 0.4 x the root of the damage: 1.0 for 4 and 0.6 for 1. The bolt flies at
    // 2 x 5 = 10 and starts 3 x 10 = 30 ahead.
    const Case cases[] = {
        {"rifle bullet of damage 4", 0, 4, 1.0, 5, 0},
        {"rifle bullet of damage 1", 0, 1, 0.6, 5, 0},
        {"laser bolt: twice as fast, 3 steps ahead", 1, 1, 0.6, 10, 30},
    };
    for (const Case& c : cases) {
        Unit* u = unitAt(0, 100);
        u->bulletType = c.type;
        u->damage = c.damage;
        u->init(false);
        Bullet* b = u->shoot(50, 100, 0);
        EXPECT_DOUBLE_EQ(b->scale, c.scale) << c.what;
        EXPECT_DOUBLE_EQ(b->xSpeed, c.speed) << c.what;
        EXPECT_DOUBLE_EQ(b->x, 50 + c.start) << c.what;
        // x already includes the head start while x_Global stays at the muzzle, so a body between
        // the two is not skipped.
        EXPECT_EQ(b->x_Global, 50) << c.what << ": the first hit test is at the muzzle";
        EXPECT_EQ(b->frame, c.type);
        EXPECT_DOUBLE_EQ(b->scaleX, c.type == 1 ? 4 : 1);
        b->updateInner();
        EXPECT_DOUBLE_EQ(b->x, 50 + c.start + c.speed) << c.what;
        b->remove();
    }
}

TEST_F(Weapons, ABulletHomesAndHitsInsideTheBody) {
    Unit* u = unitAt(0, 0);
    u->damage = 3;
    u->init(false);
    // The enemy lies straight along y while the bullet is fired along x, so one step has to swing
    // the whole speed of 5 onto the other axis.
    Unit* e = unitAt(0, 60, 10, 10);
    e->init(true);
    u->target = e;
    Bullet* b = u->shoot(0, 0, 0); // fired sideways
    step();
    EXPECT_NEAR(b->xSpeed, 0, 1e-12);
    EXPECT_NEAR(b->ySpeed, 5, 1e-12) << "turned toward the target at once";
    step(12);
    EXPECT_EQ(e->currentHP, 7);
    EXPECT_EQ(Battlefield::attacker(), b);
    EXPECT_NEAR(e->ySpeed, 5.0 / 3, 1e-12) << "pushed by a third of the velocity";
    EXPECT_TRUE(b->isInFreeList());
    auto* impact = dynamic_cast<engine::MMovieClip*>(layer->childrens.back());
    ASSERT_NE(impact, nullptr) << "the impact is on top of the layer";
    // The sign is left open, since the impact may be mirrored.
    EXPECT_DOUBLE_EQ(std::fabs(impact->scaleX), 1);
}

TEST_F(Weapons, ABulletWhoseTargetDiesFliesOnAndFades) {
    Unit* u = unitAt(0, 0);
    u->damage = 1;
    u->init(false);
    Unit* e = unitAt(300, 0, 10, 10);
    e->init(true);
    Unit* bystander = unitAt(100, 0, 30, 10);
    bystander->init(true);
    u->target = e;
    Bullet* b = u->shoot(0, 0, 0);
    step(2);
    e->damageIt(100, 0, 0);
    for (int i = 0; i < 11; ++i) {
        // Checked before each step, so the bullet must go in exactly the eleventh: one step to
        // notice that the target is dead, then ten to fade.
        EXPECT_FALSE(b->isInFreeList()) << "step " << i;
        step();
    }
    EXPECT_TRUE(b->isInFreeList()) << "gone 10 steps after it forgot its target";
    EXPECT_EQ(bystander->currentHP, 10) << "it hit nothing on the way";
}

TEST_F(Weapons, ABulletLetsGoOfATargetThatWasRemovedAndReused) {
    Unit* u = unitAt(0, 0);
    u->init(false);
    Unit* e = unitAt(300, 0, 10, 10);
    e->init(true);
    u->target = e;
    Bullet* b = u->shoot(0, 0, 0);
    e->remove();
    // The new body has a radius of 10 and its centre is 5 away, so it covers the bullet; only a
    // stale target could cause a hit here.
    Unit* other = unitAt(5, 0, 10, 10); // the same object for a new unit right by the bullet
    ASSERT_EQ(other, e);
    other->init(true);
    step(3);
    EXPECT_EQ(other->currentHP, 10);
    EXPECT_EQ(b->target.get(), nullptr);
}

// ---- rockets

TEST_F(Weapons, ARocketDropsSidewaysThenTurnsOntoItsTarget) {
    Unit* u = launcher(3, 6);
    Unit* e = unitAt(400, 0, 20, 100);
    e->init(true);
    u->target = e;
    auto* rk = dynamic_cast<Rocket*>(u->shoot(0, 0, 0));
    ASSERT_NE(rk, nullptr);
    // The rocket gets the launcher's level plus one. Its frame 5 follows frame 4, which a level 3
    // turret shows for the loaded rocket.
    EXPECT_EQ(rk->level, 4);
    EXPECT_EQ(rk->frame, 5);
    EXPECT_EQ(rk->redirects, 4);
    EXPECT_DOUBLE_EQ(rk->xSpeed, 0);
    // Fired at angle 0 it has no forward speed at first, only this push to the side, and steers
    // toward the target afterwards.
    EXPECT_DOUBLE_EQ(rk->ySpeed, 2.5);
    EXPECT_EQ(rk->module.get(), u);
    int steps = 0;
    while (!rk->isInFreeList() && steps < 300) {
        step();
        ++steps;
    }
    EXPECT_LT(steps, 300);
    EXPECT_EQ(e->currentHP, 94);
    EXPECT_GT(e->xSpeed, 1) << "pushed by the rocket's whole velocity";
}

TEST_F(Weapons, ARocketFromTheFreeListDoesNotExplodeWhereItsLastLifeEnded) {
    Unit* u = launcher(1, 5);
    Unit* e = unitAt(500, 0, 20, 100);
    e->init(true);
    u->target = e;
    // Launched at 495, inside the enemy's radius of 20 around 500, so the first step already
    // brings the explosion.
    Rocket* first = dynamic_cast<Rocket*>(u->shoot(495, 0, 0));
    step();
    ASSERT_TRUE(first->isInFreeList());
    ASSERT_EQ(e->currentHP, 95);
    Rocket* second = dynamic_cast<Rocket*>(u->shoot(0, 0, 0));
    ASSERT_EQ(second, first) << "the same object, reused";
    step();
    // If the old global place were kept, the reused rocket would be tested near 495 again and the
    // enemy would drop to 90.
    EXPECT_EQ(e->currentHP, 95) << "its first hit test is at the launcher, not at the old blast";
}

TEST_F(Weapons, ARocketSurvivesThreeLossesThenSpinsAndFades) {
    // Damage 0 keeps the rocket itself from killing an enemy, and a range of 2000 lets the
    // launcher reach all four.
    Unit* u = launcher(1, 0, 2000);
    std::vector<Unit*> es;
    for (int i = 0; i < 4; ++i) {
        Unit* e = unitAt(1000 + 100 * i, 0, 10, 10);
        e->init(true);
        es.push_back(e);
    }
    u->target = es[0];
    Rocket* rk = dynamic_cast<Rocket*>(u->shoot(0, 0, 0));
    for (int loss = 0; loss < 4; ++loss) {
        // The current target is read from the rocket each time, so the test does not depend on the
        // order in which new ones are picked.
        Unit* t = rk->target.get();
        ASSERT_NE(t, nullptr) << "loss " << loss;
        t->damageIt(100, 0, 0);
        step();
        // Counts down 3, 2, 1, 0 from the starting 4; the fourth loss leaves no redirects and no
        // target.
        EXPECT_EQ(rk->redirects, 3 - loss);
    }
    EXPECT_EQ(rk->target.get(), nullptr);
    EXPECT_DOUBLE_EQ(rk->rSpeed, -0.13);
    int steps = 0;
    while (!rk->isInFreeList() && steps < 200) {
        step();
        ++steps;
    }
    // A rocket without a target fades for 100 steps, ten times as long as a bullet.
    EXPECT_EQ(steps, 100);
}

TEST_F(Weapons, ARocketRedirectsToTheEnemyNearestToItself) {
    Unit* u = launcher(1, 0, 5000);
    Unit* first = unitAt(600, 0, 10, 10);
    first->init(true);
    Unit* nearLauncher = unitAt(50, 50, 30, 10); // the launcher's biggest target
    nearLauncher->init(true);
    Unit* nearRocket = unitAt(650, 0, 5, 10);
    nearRocket->init(true);
    u->target = first;
    // Launched at 560, so it stands 90 from the small enemy at 650 and far from the big one beside
    // the launcher. The two searches must therefore give different answers.
    Rocket* rk = dynamic_cast<Rocket*>(u->shoot(560, 0, 0));
    first->damageIt(100, 0, 0);
    // One step updates both: the launcher searches by size within its own range and the rocket by
    // distance from where it flies.
    step();
    EXPECT_EQ(rk->target.get(), nearRocket);
    EXPECT_EQ(u->target.get(), nearLauncher) << "the launcher took its biggest target";
}
