#pragma once
// A spark thrown by celebrations and bursts (the library object "star"): it starts at a random size
// (0.3 to 1) and spin, its speeds slow by 5 % per step, falls with a gravity of 0.2 per step and removes
// itself once it has left the screen. Whoever throws it sets its position and speeds.
#include "engine/MSprite.h"

class Star : public engine::MSprite {
    VELLORUM_CLASS(Star)

    static inline double drag = 0.95;   // share of the speeds kept each step
    static inline double gravity = 0.2; // added to the vertical speed each step

    void constructor() override;
    void update() override;
};
