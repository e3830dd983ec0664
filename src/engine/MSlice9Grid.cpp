/*
 * Builds the fixed index list and the scale-dependent vertices of a nine-slice panel. The indices
 * count vertices in the order slice9Grid writes them, so the two must change together.
 */
#include "engine/MSlice9Grid.h"

#include <cstddef>

namespace engine {

const std::array<uint16_t, 54>& slice9Indices() {
    static const std::array<uint16_t, 54> list = [] {
        std::array<uint16_t, 54> l{};
        const uint16_t row[18] = {4, 1, 0, 1, 4, 5, 5, 2, 1, 2, 5, 6, 6, 3, 2, 3, 6, 7};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 18; ++i)
                l[static_cast<std::size_t>(k * 18 + i)] = static_cast<uint16_t>(row[i] + 4 * k);
        return l;
    }();
    return list;
}

void slice9Grid(double scaleX, double scaleY, std::array<float, 64>& out) {
    // At scale 2, a is 0.75: the outer column takes 0.25 of a doubled half-width, the same 0.5 as
    // at scale 1. At 0.5 the inner columns meet at 0, and below that they cross.
    const double a = 1 - 0.5 / scaleX;
    const double c = 1 - 0.5 / scaleY;
    const double xs[4] = {-1, -a, a, 1};
    const double ys[4] = {-1, -c, c, 1};
    const double ts[4] = {0, 0.25, 0.75, 1};
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) {
            std::size_t i = static_cast<std::size_t>((r * 4 + col) * 4);
            out[i] = static_cast<float>(xs[col]);
            out[i + 1] = static_cast<float>(ys[r]);
            out[i + 2] = static_cast<float>(ts[col]);
            out[i + 3] = static_cast<float>(ts[r]);
        }
}

} // namespace engine
