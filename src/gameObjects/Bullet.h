#pragma once
// A projectile that homes on the unit it was given: the plain bullet of turrets and aliens and,
// stretched and twice as fast, the laser bolt. It hits when it comes inside the target's body,
// and flies on straight and fades out over 10 steps when the target is gone. Projectiles are
// not units and cannot be hit.
//
// Made by `shoot` of Unit from the library object "bullet": damage is set before `init` (the
// size follows from it), the target after. Its frame is the bullet type (0 rifle and crafted
// weapons, 1 laser, 4 alien gun, 5 plasma; aliens use their species' type).
//
// Errors: none; a missing impact object "bulletB" throws what the library throws.
#include "LiveRef.h"
#include "engine/MSprite.h"

#include <cstdint>

class Unit;

namespace gameObjects {

class Bullet : public engine::MSprite {
    VELLORUM_CLASS(Bullet)

    static constexpr int32_t LASER = 1; // the bullet type of laser bolts

    LiveRef<Unit> target;
    double speed = 0;
    int32_t damage = 0;
    LiveRef<Unit> module; // the unit that fired it (named projectiles)

    void newPreConstruction() override;
    // Starts at the global point (X, Y) heading ang; kind is the bullet type.
    virtual void init(double X, double Y, double ang, int32_t kind);
    void update() override;

  protected:
    // Puts the projectile into the main layer at the global point, its global position preset
    // so the first hit test of this step is right.
    void placeAt(double X, double Y);
    // The library effect at this projectile's global position in the bullets layer, randomly
    // mirrored and turned, drifting with half the projectile's velocity; a frame of -1 keeps
    // the effect's own.
    engine::MSprite* spawnHitEffect(const char* name, double effectScale, int32_t effectFrame = -1);
    // Squared distance between the centres, in reals.
    double squaredDistanceTo(const Unit& u) const;
};

} // namespace gameObjects
