#pragma once
// The game-wide arithmetic rules. Generated content (planets, caves, module
// parameters) depends on them bit for bit, so every integer store of a real,
// every remainder and every rounding in game logic goes through these helpers.
#include <cmath>
#include <cstdint>

namespace arith {

// A real stored into a 32-bit integer: truncated toward zero, then wrapped
// modulo 2^32 into the signed range. Not-a-number and infinities store 0.
inline int32_t toInt(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    if (t >= -2147483648.0 && t <= 2147483647.0) return static_cast<int32_t>(t);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

// The same store into an unsigned 32-bit integer.
inline uint32_t toUint(double v) {
    return static_cast<uint32_t>(toInt(v));
}

// Remainder of reals; the result keeps the sign of the dividend.
inline double rem(double a, double b) {
    return std::fmod(a, b);
}

// Rounding with halves going up (toward positive infinity): -2.5 -> -2, 2.5 -> 3.
inline double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

} // namespace arith
