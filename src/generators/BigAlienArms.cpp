/*
 * Plans the big alien's arm from the running random stream, then gives each segment its swing from
 * a fresh seed. The segments share that seed, so their phases differ only through rotation and
 * phaseShift.
 */
#include "generators/BigAlienArms.h"

#include "Galaxy.h"
#include "Random.h"
#include "engine/system/Arith.h"

#include <cmath>

namespace generators {

ArmPlan BigAlienArms::planAfterHand(int handFrame, int levelSeed, const std::vector<std::string>& designs) {
    ArmPlan p;
    p.handFrame = handFrame;
    p.seed = levelSeed;
    // Without an arm design the big alien goes without arms; the data check asks for one.
    if (designs.empty()) return p;
    p.design = Galaxy::rndElement(designs);
    const int k = arith::toInt(arith::rem(Random::g(), 30));
    // k = 13 gives 1, 14 gives 2, 22 gives 3 and 28 gives 4. It is never 0, so the division for da
    // holds.
    p.segments = arith::toInt(1.4 + k * k / 290.0);
    double s = 0.7 + Random::rnd() * 0.3;
    double a = -2.741592653589793 + Random::rnd() * 1.9;
    // Moves the negative angle towards 0: a = -2 with factor 0.5 and 4 segments steps by 0.25.
    const double da = -a * (0.3 + Random::rnd() * 0.5) / p.segments;
    p.phaseShift = 4 * Random::rnd() + 1;
    p.seed = levelSeed;
    for (int i = 0; i < p.segments; ++i) {
        p.parts.push_back({std::cos(a) * 20, std::sin(a) * 20, a, s});
        s = 0.79 * s;
        a = a + da;
    }
    return p;
}

ArmPhases BigAlienArms::construct(int seed, double phaseShift, double rotation, double scaleY) {
    ArmPhases ph;
    Random::seed(seed);
    ph.baseAngle = rotation;
    // The absolute value gives segments of opposite rotation the same phase.
    ph.phase1 = Random::rnd() * 2 * M_PI + std::fabs(rotation) * phaseShift;
    ph.phase2 = Random::rnd() * 2 * M_PI + std::fabs(rotation) * phaseShift;
    const double s1 = Random::rnd() * 0.2;
    ph.speed1 = s1 * s1 + 0.02;
    const double s2 = Random::rnd() * 0.4;
    ph.speed2 = s2 * s2 + 0.05;
    ph.isLeft = (Random::g() & 1) == 0 ? scaleY : 1;
    return ph;
}

} // namespace generators
