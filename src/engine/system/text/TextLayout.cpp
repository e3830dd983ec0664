#include "engine/system/text/TextLayout.h"

namespace engine::system::text {

std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + len > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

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
