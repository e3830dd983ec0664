#pragma once
// What the combat classes (units, turrets, projectiles, claws, resources) need from the level in
// play and from the ship: the main layer, whether the level has ended, the ship's cabin
// bonuses, effects and screen shake, the last attacker of a module, the platform's random
// source. Kept in one place so the combat code reads the level's and the ship's state through
// these few calls only.
//
// Nothing here throws except spawnExplode, which throws what the library throws for a name it
// does not hold. Without a main layer (no level shown) spawnExplode and addToBulletsLayer add
// nothing and return what they made unattached.
#include <string>

namespace engine {
class MDisplayObject;
class MDisplayObjectContainer;
} // namespace engine

namespace gameObjects {

class Battlefield {
  public:
    struct State {
        engine::MDisplayObjectContainer* mainLayer = nullptr;
        bool gameIsEnded = false;
        int improveShield = 0;   // living armour cabins of the ship in play
        int improveFirerate = 0; // living fire-rate cabins
        bool dragTime = false;   // a building screen is shown
        engine::MDisplayObject* attacker = nullptr;
        double shake = 0; // strongest screen shake asked for since the last read
    };
    static State st;
    static void reset();

    // ---- the level
    static engine::MDisplayObjectContainer* mainLayer() { return st.mainLayer; }
    static void setMainLayer(engine::MDisplayObjectContainer* layer) { st.mainLayer = layer; }
    static bool gameIsEnded() { return st.gameIsEnded; }
    static void setGameIsEnded(bool v) { st.gameIsEnded = v; }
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
    static void snd(int id, double volume);

    // The platform's non-deterministic uniform random numbers in [0, 1).
    static double random();
};

inline Battlefield::State Battlefield::st{};
inline void Battlefield::reset() {
    st = {};
}

} // namespace gameObjects
