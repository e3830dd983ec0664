#pragma once
// The planet's cave: its size, its rock carved from seeded noise, and where
// collectables go in the shaft.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace generators {

// W columns by H rows of rock (true) or open (false) cells, indexed (x, y).
struct RockMap {
    int W = 0;
    int H = 0;
    std::vector<uint8_t> cells; // x * H + y

    void resize(int w, int h);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
    // Rock at (x, y); false outside the grid.
    bool rock(int x, int y) const { return inside(x, y) && cells[static_cast<size_t>(x) * H + y] != 0; }
    void set(int x, int y, bool v) { cells[static_cast<size_t>(x) * H + y] = v ? 1 : 0; }
};

// What one carving drew and used, for the inspector: the noise parameters, the noise field and
// the shaft's ragged edge, row by row from the floor up.
struct MapTrace {
    int px = 0, py = 0;
    int32_t n = 0;
    std::vector<uint8_t> noise; // y * W + x, 0..255
    struct ShaftRow {
        int y = 0, l = 0, r = 0, from = 0, to = 0;
    };
    std::vector<ShaftRow> shaft;
};

// Where placeResource puts a collectable before the caller's small random
// jitter (-25..25 on each axis, from the platform source) is added.
struct ResourceSpot {
    double x = 0;
    double y = 0;
};

class MapGenerator {
  public:
    int W = 0;
    int H = 0;
    // Values the gameplay scene takes over after generateSize.
    double boundLeft = 0, boundRight = 0, boundUp = 0, boundDown = 0;
    double shipStartX = 0, shipStartY = 0;
    double alienLairX = 0, alienLairY = 0;

    // Sets the level size (also Galaxy's W, H and galaxySize) and the derived
    // positions; one draw when the level number is at least 1. shipHeight is
    // the ship's half height.
    void generateSize(int level, double shipHeight);

    // Fills the grid (already W x H) from the seed. `noise`, when given, replaces the game's own
    // noise field (y * W + x, W x H values; std::invalid_argument for another size); the noise
    // parameters are drawn either way. `trace` receives what was drawn and used.
    void generateMap(RockMap& grid, int32_t seed, MapTrace* trace = nullptr,
                     const std::vector<uint8_t>* noise = nullptr);

    // Height above the cave floor of a point, in pixels.
    double getCurrentPos(double x, double y) const;

    // Picks a spot near the middle of the shaft; three draws.
    ResourceSpot placeResource() const;
};

} // namespace generators
