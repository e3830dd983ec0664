#pragma once
// The announced waves and the steady trickle of aliens of a level. Each wave
// keeps its own generator state so that other draws during play do not
// disturb its spawning.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/system/State.h"

class Wave {
  public:
    enum Kind { SMALL, MIDDLE, BIG };

    // What the gameplay scene does for the waves.
    struct Host {
        virtual ~Host() = default;
        virtual int enemiesAlive() = 0;
        // Places an alien of a kind above the screen (it draws from the generator).
        virtual void spawnAlienAtSide(Kind kind) = 0;
        virtual void announce(const std::string& text) = 0; // flying text at the screen centre
        virtual void lockScreen(int frames) = 0;            // hold the camera
    };

    // No wave brings more enemies than this into the cave at once.
    static constexpr int ENEMY_CAP = 130;

    double pos = 0;
    int big = 0;
    int middle = 0;
    int small = 0;
    int side[3] = {0, 0, 0};
    uint32_t state = 0;

    // Splits strength w over the sizes present; position p.
    void make(int w, double p);
    bool isEmpty() const { return big <= 0 && middle <= 0 && small <= 0; }

    // ---- process-wide state (reset for every new run, engine/system/State.h). The struct holds
    // waves, so it is completed below the class and the aliases are bound in the .cpp.
    struct State;
    static State st;
    static std::vector<Wave>& waves; // announced, not yet started, by pos
    static Wave& current;
    static bool& hasCurrent;
    static Wave& global;
    static int& announceNumber;
    static Host*& host;
    static void reset();
    VELLORUM_STATE(Wave)

    static void init(int levelSeed);
    static void spawnProcess(double progress);

  private:
    void spawn();
    void release();
    void spawnOne();
};

struct Wave::State {
    std::vector<Wave> waves;
    Wave current;
    bool hasCurrent = false;
    Wave global;
    int announceNumber = 1;
    Host* host = nullptr;
};
