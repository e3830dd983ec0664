#pragma once
// A bitmap font: one texture of the texture store plus the glyph rectangles
// by character code. The font table file ("fonts" root, one "font" per font
// with "id" and "texture", one "c" per glyph with "id", "l", "r", "t", "b")
// is read once per run.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/system/State.h"
#include "engine/system/text/CharData.h"

namespace engine {
class MTexture;
}

namespace engine::system::text {

// Bad font table text; the message names the font and glyph.
class FontTableError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class MFont {
  public:
    int32_t textureID = 0;
    // Member 0 of the texture set of textureID; the store refills it in place
    // after a context loss, so the font never needs rebuilding.
    MTexture* texture = nullptr;
    std::unordered_map<int32_t, CharData> chars;
    // Half the line's glyph height in text units: 8 x (b - t) of the digit zero.
    double height = 0;

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        std::vector<MFont> fonts;
    };
    // Defined in MFont.cpp: a list of fonts needs the complete class (clang insists).
    static State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(MFont)

    // All fonts by font id (ids are 0, 1, ... as the table gives them).
    static inline auto& fonts = st.fonts;

    // Font ids run from 0 to this at most.
    static constexpr int32_t MAX_FONT_ID = 255;

    // Reads a font table. Throws FontTableError for text that does not parse or has no
    // "fonts" root. A broken font (no digit zero, a duplicate or negative id or one beyond
    // MAX_FONT_ID, an attribute that is not a number) is refused alone; a font id without a usable font (a
    // gap, a refused font) gets a copy of the first usable one; a font without "!" keeps spaces without
    // width. Each of these is appended to `problems` as a readable line.
    static std::vector<MFont> parse(std::string_view xml, std::vector<std::string>* problems = nullptr);
    // Rebuilds `fonts` from the table and takes each font's texture from the
    // texture store; returns the problems parse found. On error `fonts` is left as it was.
    static std::vector<std::string> fromXML(std::string_view xml);
    // How the font's texture is found: registry id to member 0 of its set.
    // Set by the texture store; without it fonts have no texture.
    static MTexture* (*textureLookup)(int32_t textureID);

    void recalcHeight();
    const CharData* glyph(int32_t code) const {
        auto it = chars.find(code);
        return it == chars.end() ? nullptr : &it->second;
    }
};

} // namespace engine::system::text
