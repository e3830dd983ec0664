// Text layout in bitmap fonts: widths, alignment, lines, the glyph cap, and
// the font table (ours as baked by the build, and broken ones).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/system/text/MFont.h"
#include "engine/system/text/TextLayout.h"
#include "platform/Assets.h"

using namespace engine::system::text;

namespace {

// "0" and "A" are 0.28 text units wide (0.035 of the texture), "!" 0.16 wide,
// every glyph 0.1 tall in texture space, so height = 0.8.
const char* kTable = R"(<fonts>
  <font id="0" texture="15">
    <c id="48" l="0.000000" r="0.035000" t="0.000000" b="0.100000"/>
    <c id="65" l="0.100000" r="0.135000" t="0.000000" b="0.100000"/>
    <c id="33" l="0.200000" r="0.220000" t="0.000000" b="0.100000"/>
  </font>
  <font id="1" texture="16">
    <c id="48" l="0" r="0.5" t="0.5" b="0.75"/>
    <c id="33" l="0" r="0.1" t="0" b="0.25"/>
  </font>
</fonts>)";

const MFont& font0() {
    static std::vector<MFont> fonts = MFont::parse(kTable);
    return fonts[0];
}

double glyphLeft(const TextLayout& l, int g) {
    return l.vertices[static_cast<size_t>(g) * 16];
}
double glyphCentreY(const TextLayout& l, int g) {
    return (l.vertices[static_cast<size_t>(g) * 16 + 1] + l.vertices[static_cast<size_t>(g) * 16 + 5]) / 2;
}

} // namespace

TEST(FontTable, ReadsFontsAndHeights) {
    auto fonts = MFont::parse(kTable);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].textureID, 15);
    EXPECT_EQ(fonts[1].textureID, 16);
    EXPECT_DOUBLE_EQ(fonts[0].height, 0.8);
    EXPECT_DOUBLE_EQ(fonts[1].height, 2.0);
    ASSERT_NE(fonts[0].glyph(65), nullptr);
    EXPECT_DOUBLE_EQ(fonts[0].glyph(65)->r, 0.135);
    EXPECT_EQ(fonts[0].glyph(66), nullptr);
}

TEST(FontTable, FontsTakeTheirTexturesFromTheStore) {
    static int asked[2];
    auto saved = MFont::textureLookup;
    MFont::textureLookup = [](int32_t id) -> engine::MTexture* {
        asked[id - 15] += 1;
        return reinterpret_cast<engine::MTexture*>(static_cast<uintptr_t>(id * 16));
    };
    MFont::fromXML(kTable);
    MFont::textureLookup = saved;
    ASSERT_EQ(MFont::fonts.size(), 2u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(MFont::fonts[1].texture), 16u * 16);
    EXPECT_EQ(asked[0], 1);
    EXPECT_EQ(asked[1], 1);
    // a table that does not read leaves the fonts as they were
    EXPECT_THROW(MFont::fromXML("<fonts><font id=\"0\""), FontTableError);
    EXPECT_EQ(MFont::fonts.size(), 2u);
    MFont::fonts.clear();
}

TEST(FontTable, RefusesTablesThatDoNotRead) {
    for (const char* xml : {"<fonts><font", "<glyphs/>"}) {
        SCOPED_TRACE(xml);
        EXPECT_THROW(MFont::parse(xml), FontTableError);
    }
}

// One broken font is refused alone and reported; the others, and the ids of the table, stay.
TEST(FontTable, RefusesOnlyTheBrokenFont) {
    const std::string good1 =
        "<font id=\"1\" texture=\"16\"><c id=\"48\" l=\"0\" r=\"0.5\" t=\"0.5\" b=\"0.75\"/>"
        "<c id=\"33\" l=\"0\" r=\"0.1\" t=\"0\" b=\"0.25\"/></font>";
    struct Case {
        std::string font0; // what stands in the table as font 0, before the good font 1
        const char* mentions;
        bool font0Kept;
    };
    const Case cases[] = {
        {"<font id=\"0\" texture=\"15\"><c id=\"33\" l=\"0\" r=\"1\" t=\"0\" b=\"1\"/></font>", "digit zero",
         false},
        {"<font id=\"0\" texture=\"15\"><c id=\"48\" l=\"x\" r=\"1\" t=\"0\" b=\"1\"/></font>",
         "glyph 48: attribute \"l\"", false},
        {"<font texture=\"15\"/>", "\"id\"", false},
        // numbers beyond the 32-bit range, and an id that would fill the table with copies
        {"<font id=\"0\" texture=\"2.2e107\"><c id=\"48\" l=\"0\" r=\"1\" t=\"0\" b=\"1\"/></font>",
         "attribute \"texture\" is not an integer", false},
        {"<font id=\"100000\" texture=\"15\"><c id=\"48\" l=\"0\" r=\"1\" t=\"0\" b=\"1\"/></font>",
         "id beyond 255", false},
        {"", "font 0 is missing", false},
        {"<font id=\"0\" texture=\"15\"><c id=\"48\" l=\"0\" r=\"1\" t=\"0\" b=\"0.1\"/></font>", "code 33",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font0);
        std::vector<std::string> problems;
        auto fonts = MFont::parse("<fonts>" + c.font0 + good1 + "</fonts>", &problems);
        ASSERT_EQ(fonts.size(), 2u) << "every font id of the table has a font";
        EXPECT_EQ(fonts[1].textureID, 16);
        EXPECT_DOUBLE_EQ(fonts[1].height, 2.0);
        EXPECT_EQ(fonts[0].textureID, c.font0Kept ? 15 : 16)
            << "a refused font's id gets the first usable font";
        std::string all;
        for (const auto& p : problems)
            all += p + "\n";
        EXPECT_NE(all.find(c.mentions), std::string::npos) << all;
        EXPECT_EQ(all.find("font 0 is missing; font 1 stands in for it") != std::string::npos, !c.font0Kept)
            << all;
    }
    std::vector<std::string> problems;
    EXPECT_TRUE(MFont::parse("<fonts><font id=\"0\" texture=\"1\"/></fonts>", &problems).empty());
    EXPECT_EQ(problems.back(), "no usable font: texts show nothing");
}

TEST(TextLayoutTest, LineWidthsFollowAlignmentAndSpacing) {
    struct Case {
        const char* text;
        int align;
        double width;
        double firstLeft;
    };
    const double sp = 0.08; // "!" is 0.16 wide, so a space is 0.16
    const Case cases[] = {
        {"00", CENTER, 0.48, -0.24}, // trailing spacing removed, then centred
        {"00", RIGHT, 0.48, -0.48},
        {"00", LEFT, 0.40, 0},                          // left keeps the trailing spacing
        {"0 0", LEFT, 0.28 - sp + 0.16 + 0.28 - sp, 0}, // a space adds no spacing
        {"0?0", LEFT, 0.40, 0},                         // a missing glyph is skipped
        {"A", CENTER, 0.28, -0.14},                     // one glyph: its spacing comes off again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout l;
        layoutText(font0(), toUtf16(c.text), c.align, -sp, l);
        EXPECT_NEAR(l.fieldWidth, c.width, 1e-9);
        EXPECT_NEAR(glyphLeft(l, 0), c.firstLeft, 1e-6);
    }
}

TEST(TextLayoutTest, LinesAreCentredEachAndStackDownward) {
    TextLayout l;
    layoutText(font0(), toUtf16("00\n0"), CENTER, -0.08, l);
    ASSERT_EQ(l.glyphs, 3);
    EXPECT_NEAR(glyphLeft(l, 0), -0.24, 1e-6);
    EXPECT_NEAR(glyphLeft(l, 2), -0.14, 1e-6); // a line of one glyph
    EXPECT_NEAR(glyphCentreY(l, 0), 0, 1e-6);  // first line centred on the position
    EXPECT_NEAR(glyphCentreY(l, 2), 2 * 0.8 - 0.08, 1e-6);
    EXPECT_NEAR(l.fullHeight, 2 * (2 * 0.8 - 0.08), 1e-9);
    EXPECT_NEAR(l.fieldWidth, 0.48, 1e-9);

    // CR LF makes an empty line between
    layoutText(font0(), toUtf16("0\r\n0"), LEFT, 0, l);
    EXPECT_NEAR(glyphCentreY(l, 1), 2 * 1.6, 1e-6);
    EXPECT_NEAR(l.fullHeight, 3 * 1.6, 1e-9);
}

TEST(TextLayoutTest, GlyphCapDropsTheRest) {
    TextLayout l;
    layoutText(font0(), toUtf16(std::string(60, '0')), LEFT, 0, l);
    EXPECT_EQ(l.glyphs, MAX_TEXT_LEN);
    EXPECT_EQ(l.vertices.size(), 48u * 16);
    EXPECT_NEAR(l.fieldWidth, 48 * 0.28, 1e-6);
    // what follows the 48th glyph is dropped, even a line break
    layoutText(font0(), toUtf16(std::string(48, '0') + "\n00"), LEFT, 0, l);
    EXPECT_EQ(l.glyphs, 48);
    EXPECT_NEAR(l.fullHeight, 1.6, 1e-9);
}

TEST(TextLayoutTest, EmptyTextLaysOutNothing) {
    TextLayout l;
    l.fieldWidth = 5;
    layoutText(font0(), u"", CENTER, -0.08, l);
    EXPECT_EQ(l.glyphs, 0);
    EXPECT_EQ(l.fieldWidth, 0);
    EXPECT_EQ(l.fullHeight, 0);
}

TEST(TextLayoutTest, Utf8BecomesCodeUnits) {
    EXPECT_EQ(toUtf16("A\xc3\xa9\xd0\x96\xe2\x80\x94"), (std::u16string{u'A', 0xE9, 0x416, 0x2014}));
    EXPECT_EQ(toUtf16("\xf0\x9f\x98\x80").size(), 2u); // a surrogate pair
    // Only well-formed UTF-8 decodes; each broken piece is one U+FFFD and reading goes on.
    constexpr char32_t R = REPLACEMENT;
    struct Case {
        const char* bytes;
        std::u32string points;
        bool valid;
    } cases[] = {
        {"\xf0\x9f\x98\x80", {0x1F600}, true},  // above U+FFFF: one code point
        {"\xf4\x8f\xbf\xbf", {0x10FFFF}, true}, // the last code point
        {"a\x80"
         "b",
         {u'a', R, u'b'},
         false}, // a stray continuation
        {"\xff"
         "a\xc3",
         {R, u'a', R},
         false}, // no lead byte; cut off at the end
        {"\xe2\x80"
         "A",
         {R, u'A'},
         false},                                   // broken: the letter is kept
        {"\xc0\xaf", {R, R}, false},               // overlong "/"
        {"\xe0\x80\xaf", {R, R, R}, false},        // overlong, three bytes
        {"\xed\xa0\x80", {R, R, R}, false},        // a surrogate
        {"\xf4\x90\x80\x80", {R, R, R, R}, false}, // above U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        bool valid = !c.valid;
        EXPECT_EQ(decodeUtf8(c.bytes, &valid), c.points);
        EXPECT_EQ(valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(engine::system::text::encodeUtf8(c.points), c.bytes) << "and back";
        }
    }
    // Into a buffer that held a longer text: only the new one is left.
    std::u16string units = u"a much longer text than the next";
    toUtf16("\xd0\x96\xf0\x9f\x98\x80", units);
    EXPECT_EQ(units, (std::u16string{0x416, 0xD83D, 0xDE00}));
}

// The table the font baker makes during the build.
TEST(BakedFonts, HoldEveryGameCharacterAtTheZerosHeight) {
    std::ifstream in(platform::assets::find(platform::assets::defaultDir(), "data/fonts.xml"));
    ASSERT_TRUE(in) << "data/fonts.xml is made by the build (in its generated folder)";
    std::stringstream ss;
    ss << in.rdbuf();
    auto fonts = MFont::parse(ss.str());
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].textureID, 15);
    EXPECT_EQ(fonts[1].textureID, 16);
    std::u16string needed =
        toUtf16("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-+,.:/()_!?%$"
                "ÀÉÖÜßàéöüçñ"
                "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    for (const MFont& f : fonts) {
        const CharData* zero = f.glyph(48);
        for (char16_t c : needed) {
            const CharData* g = f.glyph(c);
            ASSERT_NE(g, nullptr) << "code " << int(c);
            // the same height, up to the six decimals of the table
            EXPECT_NEAR(g->b - g->t, zero->b - zero->t, 2e-6) << "code " << int(c);
            EXPECT_GT(g->r, g->l);
            EXPECT_TRUE(g->l >= 0 && g->r <= 1 && g->t >= 0 && g->b <= 1);
        }
    }
}
