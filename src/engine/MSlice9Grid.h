#pragma once
// Geometry of a nine-slice panel: a 4 by 4 vertex grid (x, y, u, v), row by
// row from the top, in units of the panel's half-size. The texture is cut at a
// quarter and three quarters of each side; the corners keep the texture's own
// size whatever the axis scales.
#include <array>
#include <cstdint>

namespace engine {

inline constexpr int SLICE9_VERTICES = 16;
inline constexpr int SLICE9_TRIANGLES = 18;

// For row of cells k (base vertex 4k): 4,1,0, 1,4,5, 5,2,1, 2,5,6, 6,3,2, 3,6,7, each plus 4k.
const std::array<uint16_t, 54>& slice9Indices();

// Fills the 64 values for the given axis scales. Only the inner columns and
// rows depend on them: a = 1 - 0.5 / scaleX, c = 1 - 0.5 / scaleY.
void slice9Grid(double scaleX, double scaleY, std::array<float, 64>& out);

// A fill sprite's texture offset after one step of `speed`, kept in [0, 1)
// by one correction.
inline double wrapShift(double shift, double speed) {
    shift += speed;
    if (shift >= 1)
        shift -= 1;
    else if (shift < 0) {
        shift += 1;
        // A value a hair below 0 rounds up to exactly 1 here; that is the same
        // place on the texture as 0, and the offset must stay below 1.
        if (shift >= 1) shift = 0;
    }
    return shift;
}

} // namespace engine
