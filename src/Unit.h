#pragma once
// The combat unit: the base of everything that takes damage and fights. The player's ship
// modules are friends, aliens and base pieces enemies; each side has its process-wide list of
// living, started units. The base keeps the hit points and the damage rule (with the ship-wide
// damage reduction), the reload and burst counters, the target searches and the firing of one
// projectile; derived classes supply updateLogic and onDie.
//
// Error contract: nothing here throws. A unit taken out of its list twice, or never started, is
// simply not found; angleToTarget needs a target (its callers check first).
#include "engine/MSprite.h"

#include <string>
#include <vector>

class Unit : public engine::MSprite {
    VELLORUM_CLASS(Unit)

    Unit* target = nullptr;
    int currentHP = 0;
    int HP = 0;
    int damage = 0;
    bool isEnemy = false;
    int delay = 0;
    int currentDelay = 0; // keeps counting below 0
    int bulletsCount = 0;
    int currentBullet = 0;
    int range = 0;
    int bulletType = 0;
    std::string bulletName; // library projectile fired instead of a plain bullet ("rocket")
    int bounds = 0;         // body radius
    int level = 0;
    bool isShooter = false;
    double size = 1; // knockback mass, above 0

    struct State {
        std::vector<Unit*> enemies;
        std::vector<Unit*> friends;
    };
    static inline State st;
    static inline auto& enemies = st.enemies;
    static inline auto& friends = st.friends;
    static void reset() { st = {}; }

    void newPreConstruction() override;
    void constructor() override;
    // Starts the unit in play on a side and joins that side's list.
    virtual void init(bool isEnemy);
    // Leaves its side list.
    virtual void dispose();
    // A hit of d damage with push (sX, sY); see the header of Unit.cpp for the order of steps.
    virtual void damageIt(int d, double sX, double sY);
    virtual void onDie() {}
    void update() override;
    virtual void updateLogic() {}

    virtual void findClosestTarget();
    virtual void findShooterTarget();
    virtual void findBiggestTarget();
    virtual bool targetIsClosestThat(double dist);
    virtual double angleToTarget();
    virtual double angleTo(double X, double Y);
    // Fires one projectile from the global point (X, Y) in direction ang.
    virtual void shoot(double X, double Y, double ang);

    static void setMaxDelayToAll();
    static void clear();
    static Unit* findClosestModule(double X, double Y);
    static Unit* findRedirectionTarget(double X, double Y);

    bool isAlive() const { return currentHP > 0; }

    // A friend's hit of d above 1 under `armour` living armour cabins: d - d/4 x armour, at
    // least 1 (a hit of 1 or less is either ignored, one time in four, or taken whole).
    static int armouredHit(int d, int armour);
    // A friend's reload of `delay` steps under `fireRate` living fire-rate cabins.
    static int shortenedDelay(int delay, int fireRate);
};
