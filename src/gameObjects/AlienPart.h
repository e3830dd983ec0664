#pragma once
// One segment of the big alien's arms ("enemyHand_…" library objects, possibly holding further
// segments). A segment swings around its resting angle on two waves; all segments share one
// attack state that turns the second wave and the hand's animation on and off. Every segment's
// constructor re-seeds the shared generator with the level seed, so building a big alien leaves
// the generator in the same state wherever it happens (the level repaint, a wave's spawn).
//
// Errors: none.
#include "engine/MSprite.h"
#include "engine/system/State.h"

namespace gameObjects {

// What all arm segments share.
struct AlienPartState {
    int seed = 0;          // the level seed every segment re-seeds with
    double phaseShift = 1; // how much a segment's angle offsets its phases
    bool attack = false;   // the attack state
};

class AlienPart : public engine::MSprite {
    VELLORUM_CLASS(AlienPart)

    static inline AlienPartState st;
    static inline int& seed = st.seed;
    static inline double& phaseShift = st.phaseShift;
    static inline bool& attack = st.attack;
    static void reset() { st = {}; }
    VELLORUM_STATE(AlienPart)

    double phase1 = 0, phase2 = 0;
    double speed1 = 0.2, speed2 = 0.03;
    double isLeft = 1;    // sign (or scale) of the swing
    double baseAngle = 0; // resting rotation

    void newPreConstruction() override;
    void constructor() override;
    void update() override;
    // Mirrors the segment about its parent's horizontal axis, with its children.
    void reflect();
};

} // namespace gameObjects
