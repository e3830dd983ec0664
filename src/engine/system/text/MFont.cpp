#include "engine/system/text/MFont.h"

#include <pugixml.hpp>

#include "engine/tween/TimelineText.h"

namespace engine::system::text {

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
    if (v != static_cast<double>(static_cast<int32_t>(v)))
        throw FontTableError(where + ": attribute \"" + attr + "\" is not an integer");
    return static_cast<int32_t>(v);
}

} // namespace

void MFont::recalcHeight() {
    const CharData* zero = glyph(48);
    height = zero ? 8 * (zero->b - zero->t) : 0;
}

std::vector<MFont> MFont::parse(std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    if (!res) throw FontTableError(std::string("font table does not parse: ") + res.description());
    pugi::xml_node root = doc.child("fonts");
    if (!root) throw FontTableError("font table has no \"fonts\" root");
    std::map<int32_t, MFont> byId;
    for (pugi::xml_node f : root.children("font")) {
        std::string where = "font";
        int32_t id = integer(f, "id", where);
        where = "font " + std::to_string(id);
        if (id < 0) throw FontTableError(where + ": negative id");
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
            throw FontTableError(where + ": no glyph for \"!\" (code 33), which sets the space width");
        font.recalcHeight();
        byId.emplace(id, std::move(font));
    }
    std::vector<MFont> out;
    for (auto& [id, font] : byId) {
        if (id != static_cast<int32_t>(out.size()))
            throw FontTableError("font ids must run 0, 1, 2, ...: font " + std::to_string(out.size()) +
                                 " is missing");
        out.push_back(std::move(font));
    }
    return out;
}

void MFont::fromXML(std::string_view xml) {
    std::vector<MFont> parsed = parse(xml);
    for (MFont& f : parsed)
        f.texture = textureLookup ? textureLookup(f.textureID) : nullptr;
    fonts = std::move(parsed);
}

} // namespace engine::system::text
