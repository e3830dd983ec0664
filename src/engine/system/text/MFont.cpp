#include "engine/system/text/MFont.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdint>

#include "engine/tween/TimelineText.h"

namespace engine::system::text {

MFont::State MFont::st;
MTexture* (*MFont::textureLookup)(int32_t) = nullptr;

namespace {

double number(const pugi::xml_node& n, const char* attr, const std::string& where) {
    pugi::xml_attribute a = n.attribute(attr);
    double v = 0;
    if (!a || !engine::tween::parseNumber(a.value(), v))
        throw FontTableError(where + ": attribute \"" + attr + "\" is missing or not a number");
    return v;
}

int32_t integer(const pugi::xml_node& n, const char* attr, const std::string& where) {
    double v = number(n, attr, where);
    // Checked before the conversion: a number beyond the 32-bit range has no integer value.
    if (!(v >= INT32_MIN && v <= INT32_MAX) || v != std::trunc(v))
        throw FontTableError(where + ": attribute \"" + attr + "\" is not an integer");
    return static_cast<int32_t>(v);
}

} // namespace

void MFont::recalcHeight() {
    // Code 48 is the digit zero. A glyph from t = 0.25 to b = 0.5 gives 8 * 0.25 = 2, half of the
    // full line height of 4.
    const CharData* zero = glyph(48);
    height = zero ? 8 * (zero->b - zero->t) : 0;
}

std::vector<MFont> MFont::parse(std::string_view xml, std::vector<std::string>* problems) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    if (!res) throw FontTableError(std::string("font table does not parse: ") + res.description());
    pugi::xml_node root = doc.child("fonts");
    if (!root) throw FontTableError("font table has no \"fonts\" root");
    // One broken font must not take every text of the game with it: it is refused alone.
    auto refuse = [&](const std::string& why) {
        if (problems) problems->push_back(why);
    };
    std::map<int32_t, MFont> byId;
    int index = 0;
    for (pugi::xml_node f : root.children("font")) {
        std::string where = "font (the " + std::to_string(++index) + ". in the table)";
        try {
            int32_t id = integer(f, "id", where);
            where = "font " + std::to_string(id);
            if (id < 0) throw FontTableError(where + ": negative id");
            // Ids are 0, 1, ...: the ids up to the highest are all filled in (a gap gets a copy),
            // so a far-off id would copy a font millions of times.
            if (id > MAX_FONT_ID) throw FontTableError(where + ": id beyond " + std::to_string(MAX_FONT_ID));
            if (byId.count(id)) throw FontTableError(where + ": given twice");
            MFont font;
            font.textureID = integer(f, "texture", where);
            for (pugi::xml_node c : f.children("c")) {
                std::string cw = where + ", glyph";
                int32_t code = integer(c, "id", cw);
                cw = where + ", glyph " + std::to_string(code);
                CharData d;
                d.l = number(c, "l", cw);
                d.r = number(c, "r", cw);
                d.t = number(c, "t", cw);
                d.b = number(c, "b", cw);
                font.chars[code] = d;
            }
            if (!font.glyph(48)) throw FontTableError(where + ": no glyph for the digit zero (code 48)");
            if (!font.glyph(33))
                refuse(where +
                       ": no glyph for \"!\" (code 33), which sets the space width; spaces take none");
            font.recalcHeight();
            byId.emplace(id, std::move(font));
        } catch (const FontTableError& e) {
            refuse(std::string(e.what()) + "; the font is refused");
        }
    }
    // Text fields pick fonts by id: a missing id (a gap, a refused font) is given the first
    // usable font, so that its texts still show.
    std::vector<MFont> out;
    if (byId.empty()) {
        if (index > 0) refuse("no usable font: texts show nothing");
        return out;
    }
    const int32_t last = byId.rbegin()->first;
    for (int32_t id = 0; id <= last; ++id) {
        auto it = byId.find(id);
        if (it != byId.end()) {
            out.push_back(it->second);
        } else {
            refuse("font " + std::to_string(id) + " is missing; font " + std::to_string(byId.begin()->first) +
                   " stands in for it");
            out.push_back(byId.begin()->second);
        }
    }
    return out;
}

std::vector<std::string> MFont::fromXML(std::string_view xml) {
    std::vector<std::string> problems;
    std::vector<MFont> parsed = parse(xml, &problems);
    for (MFont& f : parsed)
        f.texture = textureLookup ? textureLookup(f.textureID) : nullptr;
    fonts = std::move(parsed);
    return problems;
}

} // namespace engine::system::text
