#pragma once
// The pictures tool's sheets: rows of bitmaps laid out left to right, rows top to bottom, with a
// gap around each, on the space colour.
#include "platform/Pictures.h"

#include <algorithm>
#include <vector>

namespace sheets {

using Rows = std::vector<std::vector<platform::Bitmap>>;

inline platform::Bitmap stack(const Rows& rows, int gap, uint32_t background = 0xFF0A1020) {
    int width = 0, height = gap;
    for (const auto& row : rows) {
        int w = gap, h = 0;
        for (const auto& cell : row) {
            w += cell.width() + gap;
            h = std::max(h, cell.height());
        }
        width = std::max(width, w);
        height += h + gap;
    }
    platform::Bitmap out(std::max(width, 1), height, background);
    int y = gap;
    for (const auto& row : rows) {
        int x = gap, h = 0;
        for (const auto& cell : row) {
            out.draw(cell, platform::Matrix::translation(x, y), false);
            x += cell.width() + gap;
            h = std::max(h, cell.height());
        }
        y += h + gap;
    }
    return out;
}

} // namespace sheets
