#pragma once
// What the ship, its modules, acceptors and waves ask of the scene around them: the level in
// play (its end flag, step counter, rock test, screen shake, spawners, going home) and the
// hangar (its crystal count, its ship's modules, the trash's sale). The scenes fill these hooks
// when they are shown; an empty hook means "no such scene": the level has not ended, the step
// counter is 0, there is no rock, spawns make nothing, and so on. Tests fill them to observe.
//
// This is the one place the ship's code reaches the gameplay scene and the hangar through, so
// those scenes can land and change without touching Module or Ship.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class MDisplayObject;
class MDisplayObjectContainer;
} // namespace engine

namespace gameObjects {

class Module;
class Ship;

class PlayLinks {
  public:
    struct State {
        // -- the level in play (GameplayScene)
        std::function<bool()> gameIsEnded;
        std::function<int()> time;                    // the gameplay step counter
        std::function<int()> lockScreenCounter;       // above 0 while the camera is held
        std::function<void(double)> tryas;            // screen shake of that strength
        std::function<bool(double, double)> isGround; // rock at a screen point
        std::function<engine::MDisplayObjectContainer*()> mainLayer;
        // A resource at a screen point; an empty name lets the spawner choose.
        std::function<engine::MDisplayObject*(double, double, const std::string&)> spawnResource;
        // The level's effect spawner: a library object at a screen point in the main layer.
        std::function<engine::MDisplayObject*(const std::string&, double, double)> spawnExplode;
        std::function<void()> goHome;
        // The gameplay scene's description frame with a title and a text (both text keys).
        std::function<void(const std::string&, const std::string&)> showDescription;
        std::function<bool()> gameplayIsCurrent;
        // -- the hangar
        std::function<void(int)> addCrystals;                          // common crystals, may be negative
        std::function<std::vector<Module*>()> hangarShipModules;       // the modules on its ports
        std::function<Ship*()> hangarShip;                             // its ship (links, cabin)
        std::function<engine::MDisplayObjectContainer*()> hangarScene; // when it is current
        // The trash's sale of a module (refund, coin burst); the hook removes the module.
        std::function<void(Module*)> sellModule;
        // The store zone a premium module goes to instead of the trash.
        std::function<void(Module*)> toStore;
        // -- the platform's unseeded random numbers in [0, 1)
        std::function<double()> random;
    };
    static inline State st;
    static void reset() { st = {}; }

    static bool gameIsEnded() { return st.gameIsEnded && st.gameIsEnded(); }
    static int time() { return st.time ? st.time() : 0; }
    static int lockScreenCounter() { return st.lockScreenCounter ? st.lockScreenCounter() : 0; }
    static void tryas(double s) {
        if (st.tryas) st.tryas(s);
    }
    static bool isGround(double x, double y) { return st.isGround && st.isGround(x, y); }
    static engine::MDisplayObjectContainer* mainLayer() { return st.mainLayer ? st.mainLayer() : nullptr; }
    static bool gameplayIsCurrent() { return st.gameplayIsCurrent && st.gameplayIsCurrent(); }
    static void addCrystals(int n) {
        if (st.addCrystals) st.addCrystals(n);
    }
    // The platform's random numbers (a fixed sequence without a platform).
    static double random();
};

} // namespace gameObjects
