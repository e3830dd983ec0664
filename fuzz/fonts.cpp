// The font table (fonts.xml): reading it (a broken font is refused alone), and laying a text
// out in every font read, with every alignment.
#include "FuzzSupport.h"

#include "engine/system/text/MFont.h"
#include "engine/system/text/TextLayout.h"

using namespace engine::system::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<MFont> fonts;
    std::vector<std::string> problems;
    try {
        fonts = MFont::parse(std::string_view(reinterpret_cast<const char*>(data), size), &problems);
    } catch (const FontTableError&) {
        return 0;
    }
    // The texts of the game in every font: letters, digits, a space, line breaks, a glyph the
    // font may lack and more glyphs than a field holds.
    static const std::u16string sample = toUtf16(
        "LEVEL 12: 0,5%\r\nok!\n\xD1\x8F \xF0\x9F\x98\x80 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij");
    TextLayout layout;
    for (const MFont& f : fonts) {
        FUZZ_CHECK(f.glyph(48) != nullptr, "a font without the digit zero was kept");
        for (int32_t align : {LEFT, CENTER, RIGHT}) {
            layoutText(f, sample, align, -0.08, layout);
            FUZZ_CHECK(layout.glyphs >= 0 && layout.glyphs <= MAX_TEXT_LEN, std::to_string(layout.glyphs));
            FUZZ_CHECK(layout.vertices.size() == size_t(layout.glyphs) * 16, "four vertices a glyph");
        }
    }
    return 0;
}
