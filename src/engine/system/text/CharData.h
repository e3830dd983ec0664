#pragma once
// One glyph of a bitmap font: its rectangle in texture coordinates (0..1
// across the font texture).

namespace engine::system::text {

class CharData {
  public:
    double l = 0;
    double t = 0;
    double r = 0;
    double b = 0;
};

} // namespace engine::system::text
