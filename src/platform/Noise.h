#pragma once
// Deterministic fractal Perlin noise over a grid, with an integer seed. Each
// octave halves the period and the amplitude of the one before. The same
// arguments give the same values on every machine: only integer hashing and
// plain double arithmetic are used.
#include <cstdint>
#include <vector>

namespace platform {

// Grey values 0..255, row-major (index y * width + x). periodX / periodY are
// the base periods in cells; they must be positive, as must the size.
std::vector<uint8_t> fractalNoise(int width, int height, double periodX, double periodY, int octaves,
                                  int32_t seed);

} // namespace platform
