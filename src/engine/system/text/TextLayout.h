#pragma once
// Lays a text out in one bitmap font, in text units: glyph quads left to right,
// lines downward, each line shifted by its alignment. Text fields upload the
// result into their vertex buffer; the same code measures texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/text/MFont.h"
#include "engine/system/text/Utf8.h" // toUtf16: layout walks 16-bit code units

namespace engine::system::text {

inline constexpr int MAX_TEXT_LEN = 48;
inline constexpr int LEFT = 0;
inline constexpr int CENTER = 1;
inline constexpr int RIGHT = 2;

struct TextLayout {
    // Four vertices (x, y, u, v) per glyph, at most MAX_TEXT_LEN glyphs.
    std::vector<float> vertices;
    int glyphs = 0;
    // In text units: the widest line and the height of all lines.
    double fieldWidth = 0;
    double fullHeight = 0;
};

// Lays `text` out into `out` (cleared first). `space` is added after every
// glyph and between lines; a space advances by the width of "!".
void layoutText(const MFont& font, std::u16string_view text, int32_t align, double space, TextLayout& out);

} // namespace engine::system::text
