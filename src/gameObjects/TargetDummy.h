#pragma once
// A practice target of the arena: an enemy unit that drifts on a small circle around where it
// was placed, and (when `isShooter`) fires plain bullets at the nearest module in range. It
// bursts when it dies and drops a crystal for the claws.
//
// Errors: none; its effects throw what the library throws for a name it does not hold.
#include "Unit.h"

namespace gameObjects {

class TargetDummy : public Unit {
    VELLORUM_CLASS(TargetDummy)

    double orbit = 20;        // radius of its drift
    double orbitSpeed = 0.01; // drift phase per step
    double phase = 0;
    double homeX = 0, homeY = 0; // the drift's centre (its placed position)
    int32_t dying = 0;           // steps since it died

    void newPreConstruction() override;
    void init(bool isEnemy) override;
    void updateLogic() override;
    void onDie() override;
};

} // namespace gameObjects
