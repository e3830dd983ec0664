/*
 * Walks the text once and appends each glyph's quad at pen position w, with out.fullHeight
 * doubling as the y of the current line's middle. endLine shifts the finished line for its
 * alignment, which needs its full width, then moves down.
 */
#include "engine/system/text/TextLayout.h"

namespace engine::system::text {

void layoutText(const MFont& font, std::u16string_view text, int32_t align, double space, TextLayout& out) {
    out.vertices.clear();
    out.glyphs = 0;
    out.fieldWidth = 0;
    out.fullHeight = 0;
    if (text.empty()) return;

    const double h = font.height;
    const CharData* bang = font.glyph(33);
    const double spaceWidth = bang ? 8 * (bang->r - bang->l) : 0;
    double w = 0;
    size_t lineStart = 0; // first vertex value of the current line

    auto endLine = [&]() {
        if (align != LEFT) {
            // Drops the space after the last glyph: two glyphs 5 wide with space 1 give w = 12,
            // then 11, so a centred line shifts by -5.5.
            w -= space;
            double shift = align == RIGHT ? -w : -w / 2;
            for (size_t i = lineStart; i < out.vertices.size(); i += 4)
                out.vertices[i] += static_cast<float>(shift);
        }
        out.fullHeight += 2 * h + space;
        if (w > out.fieldWidth) out.fieldWidth = w;
        w = 0;
        lineStart = out.vertices.size();
    };

    // Only drawn glyphs count toward the limit; spaces, line breaks and characters without a glyph
    // do not.
    for (size_t i = 0; i < text.size() && out.glyphs < MAX_TEXT_LEN; ++i) {
        char16_t c = text[i];
        if (c == 32) {
            w += spaceWidth;
        } else if (c == 13 || c == 10) {
            endLine();
        } else if (const CharData* g = font.glyph(c)) {
            double gw = 8 * (g->r - g->l);
            double f = out.fullHeight;
            const double quad[16] = {w,      f - h, g->l, g->t, w,      f + h, g->l, g->b,
                                     w + gw, f - h, g->r, g->t, w + gw, f + h, g->r, g->b};
            for (double v : quad)
                out.vertices.push_back(static_cast<float>(v));
            ++out.glyphs;
            w += gw + space;
        }
    }
    endLine();
}

} // namespace engine::system::text
