#pragma once
// What the aliens and the alien base need from the level in play, in one place: the ship's
// place on the screen, effects at a screen point that drift, pictures that fly off as debris,
// modules torn off the ship and the level number. The level, ship and combat code stay behind
// these few calls.
//
// Errors: explosion throws what the library throws for a name it does not hold; nothing else
// throws. Without a level shown, effects are made but not placed and the ship is nowhere.
#include <string>

class Unit;

namespace engine {
class MDisplayObject;
class MDisplayObjectContainer;
class MSprite;
} // namespace engine

namespace gameObjects {

class AlienPlay {
  public:
    // The ship's position on the screen; false (and the point unchanged) without a ship.
    static bool shipOnScreen(double& x, double& y);
    // A library effect at a screen point with a random rotation on top of the main layer,
    // moving at (vx, vy) when it is a sprite.
    static engine::MDisplayObject* explosion(const std::string& name, double x, double y, double vx,
                                             double vy);
    // Every child picture of the sprite flies off as debris (taken out of it).
    static void childrenToDebris(engine::MSprite& o);
    // Debris looking like the picture flies off; the picture stays.
    static void copyToDebris(engine::MSprite& o);
    // A module torn off the ship by the base's grabber: it dies outright and leaves the ship.
    static void ripOff(Unit& module);
    // The level number being played.
    static int levelNumber();
};

} // namespace gameObjects
