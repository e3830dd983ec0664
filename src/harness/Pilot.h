// The built-in pilot: starts a fresh game straight in a level, plays it with the keys as a
// player would, and writes what happened (a report at exit, the level's state at a frame).
//
//     --start-level X,Y   a fresh game, straight into that planet's level
//     --ship RECORD       the ship of that game (default: the new-game ship)
//     --autoplay          the pilot flies: up the shaft, hovering while a wave holds the camera,
//                         to the heart, and takes the reward
//     --report FILE       at exit: frames, scene, caught exceptions, crystals, levels played,
//                         and the scenes shown one after the other (the first 500 changes)
//     --dump-state F:FILE the level's state as JSON after frame F
//
// Errors: files that cannot be written are reported by the harness (exit status 1); the pilot
// itself never throws into the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "harness/Options.h"

namespace engine {
class MScene;
}
namespace gameObjects {
class Ship;
class AlienHeart;
namespace scenes {
class GameplayScene;
}
} // namespace gameObjects

namespace harness {

class Harness;

class Pilot {
  public:
    // The new-game ship: a fuel tank, a grabber and a cabin.
    static constexpr const char* NEW_GAME_SHIP = "5,1,4,4#25,1,4,3#0,1,4,2";

    explicit Pilot(Harness& harness);
    ~Pilot();

    // Before each display frame: start the level once the game is up; fly.
    void beforeFrame(long long frame);
    // The report of --report.
    nlohmann::json report() const;
    // The level's state of --dump-state.
    static nlohmann::json levelState();

    // One step of the pilot in a scene it knows; the hangar and the map add theirs later
    // (launch, choose the next planet). Returns true when it handled the scene.
    using SceneStep = std::function<bool(Pilot&, engine::MScene&)>;
    static void addSceneStep(SceneStep step);

    // The keys the pilot holds, as a player holds them.
    void hold(int keyCode, bool down);
    void releaseAll();
    Harness& harness() { return harness_; }

    // Where the ship holds below the alien heart (main-layer coordinates).
    struct HeartHold {
        double x = 0;
        double y = 0;
        int reaching = 0; // the guns that reach the heart from there
    };
    // The ship holds at most this far aside from under the heart and this far below it.
    static constexpr double MAX_HOLD_SHIFT = 150, MAX_HOLD_BELOW = 520;
    static constexpr double ROOM_HALF = 260; // the open half width of the base room
    static constexpr double MODULE_HALF = 25;
    // The map of the arms' sweep: cells of this size, around every place a beamer passed as far
    // as it hurts a module's middle (its reach and a margin for the pilot's aim).
    static constexpr double ARM_CELL = 10, ARM_DANGER = 45;
    static int armCell(double dx, double dy);
    static constexpr int HOLD_REPLAN = 30; // frames between choices of the hold

    struct LevelEntry {
        int X = 0, Y = 0;
        std::string outcome;
        int frames = 0;
    };

  private:
    // Where the pilot wants the ship this frame: a horizontal target and a vertical speed.
    struct Flight {
        double x = 0;
        double vy = 0;
    };
    // What the pilot keeps about the level it flies.
    struct LevelWatch {
        gameObjects::scenes::GameplayScene* scene = nullptr;
        double bestY = 0; // the highest point reached (smallest y)
        int frames = 0;
        int bestYFrame = 0;
        double heartHP = -1;
        int heartHPFrame = 0;
        int stranded = 0; // frames out of fuel and at rest
        bool backPressed = false;
        std::unordered_set<int> armCells; // where the heart's arms sweep, relative to it
        HeartHold hold;
        int holdFrame = -HOLD_REPLAN;
        int outOfReach = 0; // frames of a fight with no gun reaching the heart
    };
    static gameObjects::AlienHeart* liveHeart();
    void watchArms(const gameObjects::AlienHeart& heart);
    void startLevel();
    void flyLevel();
    Flight plan(const gameObjects::Ship& ship) const;
    // Stranded without fuel, or no higher and no harm to the heart for long: time to go home.
    bool shouldLeave(const gameObjects::Ship& ship);
    void takeReward(gameObjects::scenes::GameplayScene& g);
    Harness& harness_;
    bool started_ = false;
    std::vector<LevelEntry> levels_;
    std::vector<std::string> scenes_; // the scenes shown, in order (a repeat is one entry)
    static constexpr size_t MAX_SCENES_REPORTED = 500;
    std::vector<int> held_;
    int winPanelWait_ = 0;
    LevelWatch level_;
};

} // namespace harness
