#pragma once
// The combat unit: the base of everything that takes damage and fights. The player's ship
// modules are friends; aliens, the alien base's pieces and bosses are enemies. The class keeps
// the two side lists, hit points and the damage rule with the ship's armour-cabin reduction,
// reload and burst counting, the target searches, and the firing of one projectile.
//
// Derived classes replace `constructor`, `init`, `damageIt` (calling the base versions first),
// `onDie` and `updateLogic`; the base keeps the contract uniform so projectiles, blasts and
// grabbers treat any unit alike.
//
// Distances of the searches are measured the game's way: the offsets between the two global
// positions truncated to 32-bit integers, squared and summed in 32-bit arithmetic; searches
// that measure to an edge take the square root, subtract the candidate's `bounds` and truncate
// again (negative inside the body).
//
// Errors: none of the operations fail. A unit disposed twice or never started is simply not
// in a list. `shoot` throws what the library throws for a projectile name it does not hold,
// and std::invalid_argument when that object is not a projectile.
#include "LiveRef.h"
#include "engine/MSprite.h"

#include "engine/system/State.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gameObjects {
class Bullet;
}

class Unit : public engine::MSprite {
    VELLORUM_CLASS(Unit)

    // ---- the side lists (living units in start order)
    struct State {
        State() {}                  // needed: g++ refuses the defaults of a nested struct otherwise
        std::vector<Unit*> friends; // modules of the ship in play
        std::vector<Unit*> enemies; // aliens, base pieces, bosses
    };
    static inline State st;
    static inline std::vector<Unit*>& friends = st.friends;
    static inline std::vector<Unit*>& enemies = st.enemies;
    static void reset() { st = {}; }
    VELLORUM_STATE(Unit)

    static constexpr int NO_FIRE_DELAY = 1000000;

    // ---- fields
    LiveRef<Unit> target;      // what it aims at or attacks; reads null once that unit is gone
    int32_t currentHP = 0;     // dies when a hit brings it to 0 or below
    int32_t HP = 0;            // full hit points
    int32_t damage = 0;        // of one shot or attack
    bool isEnemy = false;      // side, set by init
    int32_t delay = 0;         // steps between bursts
    int32_t currentDelay = 0;  // steps until the next shot may go; keeps counting below 0
    int32_t bulletsCount = 0;  // shots per burst
    int32_t currentBullet = 0; // shots left in the burst
    int32_t range = 0;         // targeting range
    int32_t bulletType = 0;    // frame of the plain bullet fired
    std::string bulletName;    // library projectile fired instead of a plain bullet ("rocket")
    int32_t bounds = 0;        // body radius: hits land inside it, searches measure to its edge
    int32_t level = 0;         // passed to named projectiles
    bool isShooter = false;    // fires projectiles (searches can prefer such units)
    double size = 1;           // mass for knockback; must be above 0

    bool isAlive() const { return currentHP > 0; }

    // ---- class operations
    // Nobody fires again: every unit of both lists gets a reload of NO_FIRE_DELAY.
    static void setMaxDelayToAll();
    // Empties both lists (level start, hangar).
    static void clear();
    // The friend nearest to the point; control cabins count 1000000 (squared) farther.
    static Unit* findClosestModule(double X, double Y);
    // The enemy whose edge is nearest to the point, within 10000; none beyond.
    static Unit* findRedirectionTarget(double X, double Y);

    // A friend's hit of d above 1 under `armour` living armour cabins: d - d/4 x armour, at
    // least 1 (a hit of 1 or less is either ignored, one time in four, or taken whole).
    static int32_t armouredHit(int32_t d, int armour);
    // A friend's reload of `delay` steps under `fireRate` living fire-rate cabins.
    static int32_t shortenedDelay(int32_t delay, int fireRate);
    // Squared distance of two points the searches' way (truncated offsets, 32-bit sum).
    static int32_t squaredDistance(double x1, double y1, double x2, double y2);
    // Distance from the point to the unit's edge the searches' way.
    static int32_t edgeDistance(double X, double Y, const Unit& u);

    // ---- hooks
    void newPreConstruction() override;
    void constructor() override;
    void destructor() override; // leaves its side list; derived destructors call it
    virtual void init(bool isEnemy);
    // Takes the unit out of its side list; nothing else.
    virtual void dispose();
    // A hit of d damage with push (sX, sY).
    virtual void damageIt(int32_t d, double sX, double sY);
    // Kills at once, without the armour reduction or the ended-level rule (a module ripped
    // off, a unit bursting): HP to 0, out of its list, then onDie. Nothing for a dead unit.
    void killIt();
    virtual void onDie() {}
    void update() override;
    virtual void updateLogic() {}

    // ---- targets
    virtual void findClosestTarget();
    virtual void findShooterTarget();
    virtual void findBiggestTarget();
    // There is a target and its centre is within dist of this unit's centre (in reals).
    virtual bool targetIsClosestThat(double dist);
    // angleTo the target's global position; needs a target.
    virtual double angleToTarget();
    // The turn from this unit's global rotation to the direction of the point, in -π..π.
    virtual double angleTo(double X, double Y);
    // Control points the closest-module search penalises (cabins answer 1).
    virtual int32_t controlPoints() const { return 0; }

    // Fires one projectile from the global point (X, Y) heading ang; returns it.
    virtual gameObjects::Bullet* shoot(double X, double Y, double ang);

    // The list of this unit's side.
    std::vector<Unit*>& sideList() { return isEnemy ? enemies : friends; }
    std::vector<Unit*>& opponents() { return isEnemy ? friends : enemies; }
};
