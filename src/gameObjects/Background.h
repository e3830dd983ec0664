#pragma once
// The space backdrop's seeded parts: the space colour and its texture
// matrices, the drift of the star layers and the distant planets' layout.
// The display object that shows them uses these.
#include <array>
#include <vector>

namespace gameObjects {

class Background {
public:
    using Matrix = std::array<double, 20>;

    struct Drift {
        double sx = 0;
        double sy = 0;
    };
    struct PlanetLayout {
        double vx = 0, vy = 0; // velocity: drift times the planet's scale before layout times 0.04
        double x = 0, y = 0;
        double scale = 1;
    };
    struct Layout {
        Drift drift;
        std::vector<PlanetLayout> planets; // in child order (sorting by scale is the display's job)
    };
    // Matrices for the star layers (ids 25, 27) and the three planet pictures (28, 29, 30).
    struct SpaceTextures {
        Matrix stars{};
        std::array<Matrix, 3> planets{};
    };

    static int currentTextures;
    static int lastSeed;
    static double spaceR, spaceG, spaceB;
    // Called with the matrices when the space textures must be repainted.
    static void (*painter)(const SpaceTextures&);

    // Paints the space textures for a seed; seed -1 forces a repaint for the last one.
    // Returns true when it repainted (and so drew from the generator).
    static bool createBGtextures(int seed = -1);

    // Lays out the backdrop for a seed: drift and planets (given their current
    // scales), then the textures for that seed unless texturesOnly.
    static Layout seed(int s, const std::vector<double>& planetScales, bool texturesOnly = false);
};

} // namespace gameObjects
