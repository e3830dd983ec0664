#pragma once
// What the combat classes (units, turrets, projectiles, claws, resources) need from the level in
// play and from the ship: the main layer, whether the level has ended, the ship's cabin
// bonuses, effects and screen shake, the last attacker of a module, the platform's random
// source. Kept in one place so the combat code reads the level's and the ship's state through
// these few calls only.
//
// The level's part goes to the gameplay scene's static state; the ship's cabin bonuses, the
// building-screen flag and the last attacker are kept here until the ship's classes hold them.
// The combat code also fills the gameplay scene's hooks into the unit and resource lists (the
// enemy test and count, the reload stop, the list clearing, the resource registration and the
// list of resources to save).
//
// Nothing here throws except spawnExplode, which throws what the library throws for a name it
// does not hold. Without a main layer (no level shown) spawnExplode and addToBulletsLayer add
// nothing and leave what they made unattached.
#include "engine/system/State.h"

#include <string>

namespace engine {
class MDisplayObject;
class MDisplayObjectContainer;
} // namespace engine

namespace gameObjects {

class Battlefield {
  public:
    struct State {
        State() {}               // needed: g++ refuses the defaults of a nested struct otherwise
        int improveShield = 0;   // living armour cabins of the ship in play
        int improveFirerate = 0; // living fire-rate cabins
        bool dragTime = false;   // a building screen is shown
        engine::MDisplayObject* attacker = nullptr;
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(Battlefield)

    // ---- the level
    static engine::MDisplayObjectContainer* mainLayer();
    static void setMainLayer(engine::MDisplayObjectContainer* layer);
    static bool gameIsEnded();
    // Setting it (either way) also stops every unit's fire.
    static void setGameIsEnded(bool v);
    static bool dragTime() { return st.dragTime; }
    static void setDragTime(bool v) { st.dragTime = v; }

    // ---- the ship's cabins
    static int improveShield() { return st.improveShield; }
    static int improveFirerate() { return st.improveFirerate; }
    static void setCabinBonuses(int shield, int firerate) {
        st.improveShield = shield;
        st.improveFirerate = firerate;
    }

    // The projectile or alien that last hit a module (set just before the hit).
    static void setAttacker(engine::MDisplayObject* a) { st.attacker = a; }
    static engine::MDisplayObject* attacker() { return st.attacker; }

    // ---- effects
    // A library object at a screen point with a random rotation, on top of the main layer.
    static engine::MDisplayObject* spawnExplode(const std::string& name, double x, double y);
    // The object's position taken from screen to main-layer coordinates; added on top.
    static void addToBulletsLayer(engine::MDisplayObject* o);
    // Screen shake: a stronger request wins, capped at 35.
    static void tryas(double strength);
    static double shake();
    static void snd(int id, double volume);

    // The platform's non-deterministic uniform random numbers in [0, 1).
    static double random();
};

} // namespace gameObjects
