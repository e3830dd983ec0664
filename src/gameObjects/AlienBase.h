#pragma once
// The pieces of the alien base at the top of the cave. All are combat units anchored to their
// place by a spring (StaticUnit). The heart is the boss: asleep until the camera is free (no
// wave running) and the ship is near, then it wakes the whole base, holds the camera, pulses
// faster as it weakens, and its death wins the level. Eggs hatch small aliens, shooting lairs
// fire the planet's bullets, armoured blocks only absorb fire.
//
// The pieces are not enemies while the base sleeps: the heart registers itself and every other
// piece when it wakes, so nothing targets them before.
//
// Errors: none in play. Library objects the pieces create (explosions, aliens, the pointer) that
// the library does not hold throw the library's error from the step; a piece's onDieCall that
// fails is logged by the call path and changes nothing.
#include "Unit.h"
#include "engine/system/State.h"

#include <string>
#include <vector>

namespace gameObjects {

class StaticUnit : public Unit {
    VELLORUM_CLASS(StaticUnit)

    double homeX = 0, homeY = 0;
    std::string onDieCall; // run with the piece as argument when it dies

    void newPreConstruction() override;
    void init(bool isEnemy) override;
    void updateLogic() override;
    void onDie() override;
    // The anchored step: the countdown of a dead piece, the tint of its pictures, the spring.
    // Returns false when the piece was removed.
    bool staticStep();
};

// The heart's fight state.
enum class HeartState { ASLEEP = 0, POINTED = 1, FIGHTING = 2 };

struct HeartLevelState {
    HeartState started = HeartState::ASLEEP;
    bool isDie = false; // the heart has died
};

class AlienHeart : public StaticUnit {
    VELLORUM_CLASS(AlienHeart)

    static inline HeartLevelState st;
    static inline HeartState& started = st.started;
    static inline bool& isDie = st.isDie;
    static void reset() { st = {}; }
    VELLORUM_STATE(AlienHeart)
    static bool fighting() { return started == HeartState::FIGHTING && !isDie; }

    // Wakes when the ship is within these distances on the screen (and the camera is free).
    static constexpr double WAKE_DX = 500, WAKE_DY = 300;
    static constexpr int FIGHT_LOCK = 56120;

    int beamInterval = 210; // frames between pulses while fighting
    int beamPhase = 0;      // frames left of the current pulse
    double scaleSpeed = 0;
    double posX = 0, posY = 0; // where on the screen the camera holds it: (375 + posX, 240 + posY)
    std::vector<StaticUnit*> baseUnits;

    void newPreConstruction() override;
    void init(bool isEnemy) override;
    void damageIt(int32_t d, double sX, double sY) override;
    void updateLogic() override;
    void onDie() override;

  private:
    void wake();
    void holdCamera();
    void finale();
};

class AlienEgg : public StaticUnit {
    VELLORUM_CLASS(AlienEgg)

    // Eggs hatch only while fewer enemies than this are alive.
    static constexpr size_t HATCH_CAP = 120;

    double wobble = 0;

    void newPreConstruction() override;
    void updateLogic() override;
    // Hatches (or fires); whether something was done.
    virtual bool baseShoot();
};

// An armoured block: never hatches, never wobbles.
class AlienBaseUnit : public AlienEgg {
    VELLORUM_CLASS(AlienBaseUnit)
    bool baseShoot() override { return false; }
};

class AlienShootLair : public AlienEgg {
    VELLORUM_CLASS(AlienShootLair)
    void constructor() override;
    bool baseShoot() override;
};

} // namespace gameObjects
