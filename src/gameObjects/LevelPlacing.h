#pragma once
// Takes a generated level over into the gameplay scene: its size, scroll bounds, start and
// base anchor, the rock grid and the tile grid's tiles, the spies on the walls, and the
// resources and fuel cans of the generation plan with the small platform jitter.
//
// Errors: a spy or resource that the object library does not hold is skipped and logged;
// placing never throws for missing content.
#include <string>

namespace gameObjects {

namespace scenes {
class GameplayScene;
}

class LevelPlacing {
  public:
    // The whole placing step, after Galaxy::generate in full mode.
    static void place(scenes::GameplayScene* scene);
    // The scene's size, bounds, start, base anchor and rock copy from the generator.
    static void takeSize();
    // The generated tiles into the scene's tile grid (after every change of the rock).
    static void showTiles();
    static void placeSpies();
    static void placeResources();
    // The jitter added to a planned resource spot on each axis (-25..25, platform random).
    static double jitter();
};

} // namespace gameObjects
