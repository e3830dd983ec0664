#pragma once
// One planet on the galaxy map (library object "map_star"): a button showing the planet's
// picture ("planet", frame 0 for a won planet, 1 deadliest to 7 harmless) with its name under
// it ("title"), a highlight behind the next planet to play ("map_hl") and a lock on a planet that
// cannot be played yet ("map_lock"). Its look comes from the map layout (generators::GalaxyMap),
// so a planet looks the same on every visit whatever was drawn before.
//
// Errors: a missing "map_hl" or "map_lock" in the object library throws what the library
// throws (engine::LibError); missing children are left out.
#include "engine/MButton.h"

#include <string>

namespace generators {
struct MapPlanet;
}

namespace engine {
class MTextField;
}

namespace gameObjects {

class LevelSelector : public engine::MButton {
    VELLORUM_CLASS(LevelSelector)

    int X = 0, Y = 0;                    // level coordinates
    bool isMid = false;                  // its column's main-row planet
    int seed = 0;                        // level seed
    int level = 0;                       // level number
    bool available = false;              // playable
    double k = 1;                        // size factor of the title offset and the picture
    std::string name;                    // the planet's name
    engine::MTextField* title = nullptr; // named child slots
    engine::MSprite* planet = nullptr;

    void newPreConstruction() override;

    // Sets the planet up for level coordinates (X, Y) from the store's progress.
    void init(int levelX, int levelY);
    // Sets the planet up from its layout (the map builds all planets of a layout at once).
    void apply(const generators::MapPlanet& p);
    bool isCompleted() const;
};

// A twinkling star of the map's content: its scale breathes around its own size.
class MapStar : public engine::MSprite {
    VELLORUM_CLASS(MapStar)

    double phase = 0;
    double phaseStep = 0;

    void newPreConstruction() override;
    // Draws its phase, phase step and size from the shared generator.
    void constructor() override;
    void update() override;
};

} // namespace gameObjects
