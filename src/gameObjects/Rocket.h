#pragma once
// The rocket launcher's projectile. It drops out of the launcher sideways, turns toward its
// target and accelerates; it hits inside the target's body with the full push of its velocity
// and a rocket explosion. When its target dies it asks the launcher for the biggest target and
// takes the enemy nearest to itself, up to three times; on the fourth loss, or when nothing is
// left, it spins, shrinks and fades out over 100 steps.
//
// Made by `shoot` of Unit from the library object "rocket" (the launcher's `bulletName`); its
// frame is 2 x (launcher level - 1) + 1, the rocket in flight of the generated rocket pictures.
//
// Errors: none; a missing explosion object "exp_s" throws what the library throws.
#include "gameObjects/Bullet.h"

namespace gameObjects {

class Rocket : public Bullet {
    VELLORUM_CLASS(Rocket)

    int32_t level = 0;     // 2 x (launcher level - 1)
    int32_t redirects = 4; // target losses it survives, plus one

    void newPreConstruction() override;
    // Starts at the global point (X, Y) heading ang; kind is the launcher's level.
    void init(double X, double Y, double ang, int32_t kind) override;
    void update() override;
};

} // namespace gameObjects
