/*
 * Fills a grid with grey values by summing octaves of gradient noise. For each cell fractalNoise
 * calls perlin once per octave; perlin hashes the four surrounding lattice points into gradients
 * through gradDot and blends the results. No state is kept between calls, so a cell depends on its
 * position, the periods, the octave count and the seed alone.
 */
#include "platform/Noise.h"

#include <cmath>
#include <stdexcept>

namespace platform {
namespace {

uint32_t mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Gradient at a lattice point: one of 8 unit directions.
double gradDot(int32_t ix, int32_t iy, uint32_t salt, double dx, double dy) {
    // y is hashed with the salt before x is mixed in, so swapping the coordinates does not simply
    // give the same hash. Unsigned arithmetic wraps, which keeps negative coordinates well
    // defined.
    uint32_t h = mix(static_cast<uint32_t>(ix) * 0x9E3779B1U ^ mix(static_cast<uint32_t>(iy) + salt));
    static const double gx[8] = {
        1, -1, 0, 0, 0.7071067811865476, -0.7071067811865476, 0.7071067811865476, -0.7071067811865476};
    static const double gy[8] = {
        0, 0, 1, -1, 0.7071067811865476, 0.7071067811865476, -0.7071067811865476, -0.7071067811865476};
    unsigned k = h & 7U;
    return gx[k] * dx + gy[k] * dy;
}

double fade(double t) {
    // Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
    // 0.25 gives about 0.104 and 0.5 gives 0.5.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Plain Perlin noise at (x, y) in lattice units, roughly in -1..1.
double perlin(double x, double y, uint32_t salt) {
    // floor rather than a plain cast, which would round negatives towards zero and take dx out of
    // 0..1.
    double fx = std::floor(x), fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    double dx = x - fx, dy = y - fy;
    double n00 = gradDot(ix, iy, salt, dx, dy);
    double n10 = gradDot(ix + 1, iy, salt, dx - 1, dy);
    double n01 = gradDot(ix, iy + 1, salt, dx, dy - 1);
    double n11 = gradDot(ix + 1, iy + 1, salt, dx - 1, dy - 1);
    double u = fade(dx), v = fade(dy);
    return lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
}

} // namespace

std::vector<uint8_t> fractalNoise(int width, int height, double periodX, double periodY, int octaves,
                                  int32_t seed) {
    // Written as !(period > 0) so that NaN is refused as well.
    if (width <= 0 || height <= 0 || !(periodX > 0) || !(periodY > 0) || octaves <= 0)
        throw std::invalid_argument("fractalNoise: size, periods and octaves must be positive");
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    const uint32_t base = mix(static_cast<uint32_t>(seed) ^ 0x5bd1e995U);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum = 0, norm = 0, amp = 1, px = periodX, py = periodY;
            for (int o = 0; o < octaves; ++o) {
                // Sample at cell centres so integer cells do not all sit on lattice points.
                sum += amp * perlin((x + 0.5) / px, (y + 0.5) / py,
                                    base + 0x632BE5ABU * static_cast<uint32_t>(o + 1));
                norm += amp;
                amp *= 0.5;
                px *= 0.5;
                py *= 0.5;
            }
            // Dividing by norm, 1.75 for three octaves, makes a weighted average. An average of 0
            // gives 128 and 0.5 gives 218, while 0.8 gives 272 and is clamped to 255 before the
            // narrowing cast.
            double v = 128.0 + 180.0 * sum / norm;
            if (v < 0) v = 0;
            if (v > 255) v = 255;
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(v);
        }
    }
    return out;
}

} // namespace platform
