/*
 * Swings one arm segment around a resting angle, adding two sine waves to it each step.
 * Construction takes the angle, the phases and their speeds from BigAlienArms, using the segment's
 * own rotation and scaleY, so those must be set before the constructor runs. The attack flag is
 * shared, so one segment flipping it switches every segment.
 */
#include "gameObjects/AlienPart.h"

#include "gameObjects/Battlefield.h"
#include "generators/BigAlienArms.h"

#include <cmath>

VELLORUM_REFLECT(gameObjects::AlienPart, "gameObjects.AlienPart", engine::MSprite,
                 V_FIELD(seed) V_FIELD(phaseShift) V_FIELD(phase1) V_FIELD(phase2) V_FIELD(speed1)
                     V_FIELD(speed2) V_FIELD(isLeft) V_FIELD(baseAngle) V_METHOD(reflect))

namespace gameObjects {

namespace {
constexpr double PI2 = 6.283185307179586;
}

void AlienPart::newPreConstruction() {
    MSprite::newPreConstruction();
    phase1 = phase2 = 0;
    speed1 = 0.2;
    speed2 = 0.03;
    isLeft = 1;
    baseAngle = 0;
}

void AlienPart::constructor() {
    const generators::ArmPhases p = generators::BigAlienArms::construct(seed, phaseShift, r, scaleY);
    baseAngle = p.baseAngle;
    phase1 = p.phase1;
    phase2 = p.phase2;
    speed1 = p.speed1;
    speed2 = p.speed2;
    isLeft = p.isLeft;
}

// Nested segments mirror themselves recursively; other children are flipped here without going
// into their own children.
void AlienPart::reflect() {
    y = -y;
    scaleY = -scaleY;
    midY = -midY;
    r = -r;
    for (engine::MDisplayObject* c : childrens) {
        if (auto* part = dynamic_cast<AlienPart*>(c)) {
            part->reflect();
        } else {
            c->midY = -c->midY;
            c->y = -c->y;
            c->r = -c->r;
        }
    }
}

void AlienPart::update() {
    phase1 += speed1;
    if (phase1 >= PI2) {
        phase1 -= PI2;
        if (Battlefield::random() > 0.5) attack = !attack;
    }
    // phase2 stops rather than resets when the attack ends, so the swing does not jump.
    if (attack) {
        phase2 += speed2;
        if (phase2 >= PI2) phase2 -= PI2;
        animSpeed = 0.15;
    } else {
        animSpeed = 0;
    }
    // With isLeft at 1 or -1 the swing stays within 0.7 radians of baseAngle.
    r = baseAngle + (std::sin(phase1) * 0.5 + std::sin(phase2) * 0.2) * isLeft;
}

} // namespace gameObjects
