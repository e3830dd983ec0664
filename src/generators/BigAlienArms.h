#pragma once
// The big alien's waving arms: which arm design, how many segment pairs and
// where each segment sits, and the swing phases every segment takes when it is
// constructed. The alien body object is assembled from this plan.
#include <string>
#include <vector>

namespace generators {

struct ArmSegment {
    double x = 0, y = 0; // (cos a * 20, sin a * 20)
    double rotation = 0; // a
    double scale = 1;
};

struct ArmPlan {
    int handFrame = 0;  // frame chooser of the hand picture (texture 40)
    std::string design; // library object beginning with "enemyHand_"
    int segments = 0;   // 1..4 pairs; each segment also gets a mirrored copy
    std::vector<ArmSegment> parts;
    double phaseShift = 1;
    int seed = 0; // the level seed every segment re-seeds with
};

struct ArmPhases {
    double baseAngle = 0;
    double phase1 = 0, phase2 = 0;
    double speed1 = 0.2, speed2 = 0.03;
    double isLeft = 1;
};

class BigAlienArms {
  public:
    // Continues the level repaint's draws once the hand's frame chooser is drawn and the big
    // body loaded: the arm design, the segment count and the arm's angles. designs must be in a
    // stable order (the library's order). With no design the plan has no segments and takes no
    // draw.
    static ArmPlan planAfterHand(int handFrame, int levelSeed, const std::vector<std::string>& designs);
    // What a segment's constructor draws: re-seeds with the segment seed.
    static ArmPhases construct(int seed, double phaseShift, double rotation, double scaleY);
};

} // namespace generators
