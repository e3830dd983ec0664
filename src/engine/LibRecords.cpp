/*
 * Turns the XML of the reflection and prototype files into records and writes prototypes back as
 * XML. Reflection records come first: they tell readNode which attributes a class stores and of
 * which type, and TextForm::read converts each text accordingly. The prototypes land in a
 * PrototypeMap, which keeps the order of the names beside the records, so that LibFiles::write
 * puts them out in that order. Empty values are left out on writing and come back as empty values
 * on reading, so TextForm::write and TextForm::read must be changed together.
 */
#include "engine/LibRecords.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

// ---------------------------------------------------------------- text forms

double TextForm::leadingNumber(const std::string& text, bool* clean) {
    // Reads the number a text starts with and ignores the rest: "12px" gives 12, but clean becomes
    // false. Trailing spaces are clean, leading ones are not. An empty text is a clean 0, while a
    // text without digits gives NaN.
    if (clean) *clean = true;
    if (text.empty()) return 0;
    const char* s = text.c_str();
    size_t i = 0;
    while (s[i] && std::isspace((unsigned char)s[i]))
        ++i;
    size_t start = i;
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t digits = 0;
    while (std::isdigit((unsigned char)s[i]))
        ++i, ++digits;
    if (s[i] == '.') {
        ++i;
        while (std::isdigit((unsigned char)s[i]))
            ++i, ++digits;
    }
    if (digits == 0) {
        if (clean) *clean = false;
        return std::nan("");
    }
    // The exponent is taken only if a digit follows, so "1e" gives 1 and the "e" counts as unclean
    // rest.
    if (s[i] == 'e' || s[i] == 'E') {
        size_t j = i + 1;
        if (s[j] == '+' || s[j] == '-') ++j;
        if (std::isdigit((unsigned char)s[j])) {
            while (std::isdigit((unsigned char)s[j]))
                ++j;
            i = j;
        }
    }
    std::string part(s + start, s + i);
    double v = std::strtod(part.c_str(), nullptr);
    if (clean) {
        size_t k = i;
        while (s[k] && std::isspace((unsigned char)s[k]))
            ++k;
        *clean = s[k] == 0 && start == 0;
    }
    return v;
}

std::string TextForm::number(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which would otherwise be printed with its sign.
    if (v == 0) return "0";
    char buf[64];
    double mag = std::fabs(v);
    if (mag >= 1e-6 && mag < 1e21) {
        // Plain decimal notation with as few digits as read back the same.
        for (int k = 0; k <= 24; ++k) {
            std::snprintf(buf, sizeof buf, "%.*f", k, v);
            if (std::strtod(buf, nullptr) == v) return buf;
        }
    }
    // For very small and very large numbers, with up to 17 significant digits, which are enough to
    // tell any two doubles apart. 1e21 becomes "1e+21".
    for (int p = 1; p <= 17; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

FieldValue TextForm::empty(int type) {
    if (type == ReflectionField::RECTANGLE) return Rectangle{};
    if (type == ReflectionField::BOOL) return false;
    if (ReflectionField::isText(type)) return std::string();
    return 0.0;
}

// Always yields a value, even for a malformed text; ok alone tells whether the text was well
// formed. An empty text is well formed for each type and gives the type's empty value.
FieldValue TextForm::read(int type, const std::string& text, bool* ok) {
    bool clean = true;
    FieldValue v;
    switch (type) {
    case ReflectionField::RECTANGLE: {
        if (text.empty()) {
            v = Rectangle{};
            break;
        }
        double n[4];
        size_t from = 0;
        int count = 0;
        // Splits the text at each "d", as in "1d2d3d4". Pieces past the fourth are still parsed
        // but not stored, and make the text unclean.
        for (;; ++count) {
            size_t at = text.find('d', from);
            std::string piece = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
            bool c = true;
            double x = leadingNumber(piece, &c);
            if (count < 4) n[count] = x;
            // The empty piece needs its own test, because leadingNumber takes an empty text for a
            // clean 0.
            if (!c || piece.empty()) clean = false;
            if (at == std::string::npos) break;
            from = at + 1;
        }
        // The loop leaves before counting the last piece. For "1d2" it ends with count 1, this
        // makes it 2, and the missing width and height become NaN below.
        ++count;
        if (count != 4) clean = false;
        for (int k = count; k < 4; ++k)
            n[k] = std::nan("");
        v = Rectangle{n[0], n[1], n[2], n[3]};
        break;
    }
    case ReflectionField::BOOL:
        v = text == "true";
        clean = text.empty() || text == "true" || text == "false";
        break;
    case ReflectionField::STRING:
    case ReflectionField::CALL:
    case ReflectionField::TRANSLATABLE:
    case ReflectionField::REF:
        v = text;
        break;
    default:
        v = leadingNumber(text, &clean);
        break;
    }
    if (ok) *ok = clean;
    return v;
}

// No result means that the attribute is to be left out, because reading a missing attribute gives
// the same empty value. A NaN number is left out too and so comes back as 0.
std::optional<std::string> TextForm::write(const FieldValue& value) {
    if (const double* d = std::get_if<double>(&value)) {
        if (*d == 0 || std::isnan(*d)) return std::nullopt;
        return number(*d);
    }
    if (const bool* b = std::get_if<bool>(&value)) {
        if (!*b) return std::nullopt;
        return std::string("true");
    }
    if (const std::string* s = std::get_if<std::string>(&value)) {
        if (s->empty()) return std::nullopt;
        return *s;
    }
    // Left out only if all four numbers are zero; otherwise all four are written, as in
    // "0d0d10d20".
    const Rectangle& r = std::get<Rectangle>(value);
    if (r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0) return std::nullopt;
    return number(r.x) + "d" + number(r.y) + "d" + number(r.width) + "d" + number(r.height);
}

// ---------------------------------------------------------------- prototype maps

const PrototypeRecord* PrototypeMap::find(const std::string& name) const {
    auto it = index.find(name);
    return it == index.end() ? nullptr : &it->second;
}

PrototypeRecord* PrototypeMap::find(const std::string& name) {
    auto it = index.find(name);
    return it == index.end() ? nullptr : &it->second;
}

// A name that exists keeps its place in the order and gets the new record, so saving a prototype
// again does not move it in the written file.
void PrototypeMap::put(const std::string& name, PrototypeRecord record) {
    auto it = index.find(name);
    if (it == index.end()) {
        order.push_back(name);
        index.emplace(name, std::move(record));
    } else {
        it->second = std::move(record);
    }
}

bool PrototypeMap::erase(const std::string& name) {
    // index and order must hold the same names: write looks up each name of the order and uses the
    // record without a test.
    if (!index.erase(name)) return false;
    for (auto it = order.begin(); it != order.end(); ++it)
        if (*it == name) {
            order.erase(it);
            break;
        }
    return true;
}

void PrototypeMap::clear() {
    index.clear();
    order.clear();
}

// ---------------------------------------------------------------- files

namespace {

pugi::xml_document parse(const std::string& xmlText, const char* what) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok =
        doc.load_string(xmlText.c_str(), pugi::parse_default & ~pugi::parse_wconv_attribute);
    if (!ok)
        throw LibError(std::string(what) + " does not parse: " + ok.description() + " at offset " +
                       std::to_string(ok.offset));
    return doc;
}

void escapeInto(std::string& out, const std::string& s) {
    // Prototype texts hold no quote, "<" or "&"; should one slip in, it is escaped
    // so that the written file still reads back to the same text.
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            // Written as character references, because an XML reader may turn raw line breaks and
            // tabs in an attribute into spaces.
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            out += c;
        }
    }
}

void attr(std::string& out, const char* name, const std::string& value) {
    out += name;
    out += "=\"";
    escapeInto(out, value);
    out += "\"";
}

} // namespace

void LibFiles::readReflections(const std::string& xmlText, std::map<int, ReflectionRecord>& into) {
    pugi::xml_document doc = parse(xmlText, "reflection file");
    for (pugi::xml_node c : doc.document_element().children("class")) {
        ReflectionRecord r;
        r.classID = c.attribute("id").as_int();
        for (pugi::xml_node f : c.children("field"))
            r.fields[f.attribute("name").as_string()] = f.attribute("type").as_int();
        // A class id given twice keeps the later record whole; the fields of the two are not
        // merged.
        into[r.classID] = std::move(r);
    }
}

// pugiNode must point to a pugi::xml_node. The record gets a value for each field its class
// stores, also for attributes the node lacks, so building it sets them all and leaves no old value
// in a reused object.
PrototypeRecord LibFiles::readNode(const void* pugiNode, const std::map<int, ReflectionRecord>& reflections) {
    pugi::xml_node node = *static_cast<const pugi::xml_node*>(pugiNode);
    PrototypeRecord rec;
    pugi::xml_attribute cid = node.attribute("classID");
    auto it = cid ? reflections.find(cid.as_int()) : reflections.end();
    // A node with no class id, or one without a reflection record, is read as class 3. If that has
    // no record either, the id is still 3 and the record has no fields.
    if (it == reflections.end()) it = reflections.find(3);
    rec.classID = it == reflections.end() ? 3 : it->first;
    if (it != reflections.end())
        for (const auto& [name, type] : it->second.fields)
            rec.fields[name] = TextForm::read(type, node.attribute(name.c_str()).as_string());
    if (pugi::xml_attribute tl = node.attribute("tl")) rec.timeline = tl.as_string();
    if (pugi::xml_attribute tm = node.attribute("tm")) rec.tileMap = tm.as_string();
    for (pugi::xml_node child : node.children("node")) {
        // Made at the first child, so a node without children leaves it unset.
        if (!rec.children) rec.children.emplace();
        rec.children->push_back(readNode(&child, reflections));
    }
    return rec;
}

void LibFiles::readPrototypes(const std::string& xmlText, const char* root,
                              const std::map<int, ReflectionRecord>& reflections, PrototypeMap& into) {
    pugi::xml_document doc = parse(xmlText, root);
    pugi::xml_node top = doc.document_element();
    for (pugi::xml_node n : top.children()) {
        // Skips texts between the elements. The element's own name does not matter at this level,
        // but below it readNode takes just those called "node".
        if (n.type() != pugi::node_element) continue;
        into.put(n.attribute("ueuaaie").as_string(), readNode(&n, reflections));
    }
}

// libName is given for the top node of a prototype and is null for its children, which are written
// without a library name.
void LibFiles::writeNode(std::string& out, const PrototypeRecord& r, const std::string* libName) {
    out += "<node ";
    if (libName) {
        attr(out, "ueuaaie", *libName);
        out += ' ';
    }
    attr(out, "classID", std::to_string(r.classID));
    out += ' ';
    for (const auto& [name, value] : r.fields) {
        std::optional<std::string> text = TextForm::write(value);
        if (!text) continue;
        attr(out, name.c_str(), *text);
        out += ' ';
    }
    // At most one of the two is written, and the timeline goes first.
    if (r.timeline)
        attr(out, "tl", *r.timeline);
    else if (r.tileMap)
        attr(out, "tm", *r.tileMap);
    out += ">";
    if (r.children)
        for (const PrototypeRecord& c : *r.children)
            writeNode(out, c, nullptr);
    out += "</node>";
}

std::string LibFiles::write(const char* root, const PrototypeMap& map) {
    std::string out = "<";
    out += root;
    out += ">";
    for (const std::string& name : map.names()) {
        out += "\n";
        writeNode(out, *map.find(name), &name);
    }
    out += "\n</";
    out += root;
    out += ">\n";
    return out;
}

} // namespace engine
