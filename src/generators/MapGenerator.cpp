/*
 * Sizes a level, carves its cave into a rock grid and picks spots for collectables, in cells of 50
 * pixels. generateSize must run first, since getCurrentPos and placeResource read the W and H it
 * stores; generateMap takes the grid's own size instead. Generation reseeds Random, so a seed
 * repeats its cave only while the number and order of draws stay the same.
 */
#include "generators/MapGenerator.h"

#include "Galaxy.h"
#include "Random.h"
#include "engine/system/Arith.h"
#include "platform/Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace generators {

void RockMap::resize(int w, int h) {
    // An unchanged size keeps the old cells; generateMap overwrites every one anyway.
    if (w == W && h == H) return;
    W = w;
    H = h;
    cells.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
}

void MapGenerator::generateSize(int level, double shipHeight) {
    int h = 42;
    if (level != 0) {
        const int m = std::min(30, level);
        // Level 1 gives 2 * (1 + 0 + 25) = 52 rows.
        h = arith::toInt(2.0 * (m + arith::rem(Random::g(), m) + 25));
    }
    h = std::min(128, h);
    W = arith::toInt(18 + std::min(8.0, level / 10.0));
    H = h;
    boundLeft = 12;
    boundRight = W * 50 - 12;
    boundUp = 12;
    boundDown = H * 50 - 12;
    shipStartX = W * 25;
    shipStartY = H * 50 - shipHeight;
    alienLairX = W * 25;
    alienLairY = 825;
    Galaxy::W = W;
    Galaxy::H = H;
    Galaxy::galaxySize = (H - 12) * 50.0;
}

void MapGenerator::generateMap(RockMap& grid, int32_t seed, MapTrace* trace,
                               const std::vector<uint8_t>* given) {
    Random::seed(seed);
    const int w = grid.W, h = grid.H;
    const int mid = arith::toInt(w / 2.0);
    const int px = 5 + arith::toInt(arith::rem(Random::g(), 8));
    const int py = 5 + arith::toInt(arith::rem(Random::g(), 8));
    const int32_t n = Random::g();
    if (given && given->size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        throw std::invalid_argument("the noise field is not " + std::to_string(w) + " x " +
                                    std::to_string(h));
    const std::vector<uint8_t> noise = given ? *given : platform::fractalNoise(w, h, px, py, 10, n);
    if (trace) {
        trace->px = px;
        trace->py = py;
        trace->n = n;
        trace->noise = noise;
        trace->shaft.clear();
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // Distance from the middle column, or closeness to the top, makes rock likelier: at x
            // = mid, y = 0, d is 11, so noise from 48 up is rock.
            const int d = std::max(std::abs(x - mid), 11 - y);
            const int v = noise[static_cast<size_t>(y) * w + x] / 16 + d;
            grid.set(x, y, v > 13);
        }
    }
    for (int y = h - 1; y >= 5; --y) {
        const int r = Random::g() & 1;
        const int l = Random::g() & 1;
        // Recorded after both draws, so tracing leaves the sequence unchanged.
        if (trace) trace->shaft.push_back({y, l, r, mid - 4 - l, mid + 4 + r});
        for (int x = mid - 4 - l; x <= mid + 4 + r; ++x)
            if (grid.inside(x, y)) grid.set(x, y, false);
    }
}

double MapGenerator::getCurrentPos(double, double y) const {
    return std::fabs(H * 50.0 - y);
}

ResourceSpot MapGenerator::placeResource() const {
    const double py = arith::toInt((Random::rnd() * (H - 20) + 12) * 50);
    double s = 50 + 50 * arith::rem(Random::g(), 2);
    // With W = 18, s = 100 and an even draw, x becomes 450 + 100 = 550.
    if ((Random::g() & 1) == 0) s = -s;
    return {W * 25 - s, py};
}

} // namespace generators
