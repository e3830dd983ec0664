/*
 * Loads id and name pairs from XML text and later attaches to each record whatever a resolver
 * finds for its name. fromXML has to run first, since it fills items and IDs through add. One of
 * the two init passes then walks items and fills IDsClass, so getIdByClass answers 0 until that
 * has happened. An id of 0 stands for "not found" in the look-ups by name and by handle.
 */
#include "engine/reest/Reest.h"
#include "engine/reest/Reests.h"

#include "engine/system/Arith.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>

namespace engine::reest {

Reest::Reest() : items(10) {}

// Null for a negative id, an id past the table and an unused slot alike. The pointer leads into
// items, so an add that grows the table invalidates it.
const GreestRecord* Reest::getItemByID(int id) const {
    if (id < 0 || size_t(id) >= items.size() || !items[size_t(id)]) return nullptr;
    return &*items[size_t(id)];
}

// The name is matched as the data file spells it, colon included, not in its lookUpName form.
const GreestRecord& Reest::getItemByClassName(const std::string& name) const {
    auto it = IDs.find(name);
    const GreestRecord* r = it == IDs.end() ? nullptr : getItemByID(it->second);
    if (!r) throw RegistryError("name is not registered: \"" + name + "\"");
    return *r;
}

int Reest::getIdByClassName(const std::string& name) const {
    auto it = IDs.find(name);
    return it == IDs.end() ? 0 : it->second;
}

int Reest::getIdByClass(const void* c) const {
    if (!c) return 0;
    auto it = IDsClass.find(c);
    return it == IDsClass.end() ? 0 : it->second;
}

// A name already held under a nonzero id keeps that id, and the id passed in is ignored. A
// negative id asks for the next free number.
int Reest::add(const std::string& name, int id) {
    auto known = IDs.find(name);
    if (known != IDs.end() && known->second != 0) return known->second;
    if (id >= 0) {
        // Keeps automatic ids above every explicit one: after add("a", 7) latestID is 8, so the
        // next automatic record gets 8.
        if (latestID < id + 1) latestID = id + 1;
    } else {
        id = latestID++;
    }
    if (size_t(id) >= items.size()) items.resize(size_t(id) + 1);
    GreestRecord r;
    r.id = unsigned(id);
    r.className = name;
    items[size_t(id)] = r;
    IDs[name] = id;
    return id;
}

std::optional<long long> Reest::leadingInteger(const std::string& text) {
    size_t i = 0;
    // The cast matters: isspace and isdigit are undefined for a negative char, which a non-ASCII
    // byte can be.
    while (i < text.size() && std::isspace((unsigned char)text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit((unsigned char)text[i])) return std::nullopt;
    long long v = 0;
    for (; i < text.size() && std::isdigit((unsigned char)text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        // Stopping here also keeps the next multiplication by ten from overflowing.
        if (v > (1LL << 40)) break; // far beyond any id or size
    }
    return negative ? -v : v;
}

// The smallest power of two not below n: 256 stays 256, 257 gives 512, and zero or less gives 1.
// The cap at 2^30 keeps the shift within int.
int Reest::nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

std::string Reest::lookUpName(const std::string& className) {
    std::string s = className;
    size_t colon = s.find(':');
    if (colon != std::string::npos) s[colon] = '.';
    return s;
}

void Reest::fromXML(const std::string& xmlText) {
    pugi::xml_document doc;
    // Attribute whitespace conversion is switched off because it would turn line breaks into
    // spaces, and the prefix list below is split at line breaks.
    pugi::xml_parse_result ok =
        doc.load_string(xmlText.c_str(), pugi::parse_default & ~pugi::parse_wconv_attribute);
    if (!ok)
        throw RegistryError(std::string("registry file does not parse: ") + ok.description() + " at offset " +
                            std::to_string(ok.offset));
    pugi::xml_node root = doc.document_element();
    std::string pre = root.attribute("prefixes").as_string();
    if (!pre.empty()) {
        std::string part;
        // The added comma flushes the last part, so "a,b" yields both "a" and "b".
        for (char ch : pre + ",") {
            if (ch == ',' || ch == '.' || ch == '\n' || ch == '\r') {
                prefixes.push_back(part);
                part.clear();
            } else {
                part += ch;
            }
        }
    }
    for (pugi::xml_node n : root.children("item")) {
        std::optional<long long> fileId = leadingInteger(n.attribute("id").as_string());
        // A missing, negative or too large id becomes 0. The upper limit also bounds the table,
        // which add grows to id + 1 slots.
        int id = fileId && *fileId >= 0 && *fileId < (1 << 20) ? int(*fileId) : 0;
        add(n.attribute("cn").as_string(), id);
        // The x attribute decides whether the file gives a rectangle at all. Without it rect stays
        // empty, which later tells initTextureRectangleData to measure the picture.
        std::optional<long long> x = leadingInteger(n.attribute("x").as_string());
        if (x && size_t(id) < items.size() && items[size_t(id)]) {
            auto value = [&](const char* a) {
                return double(leadingInteger(n.attribute(a).as_string()).value_or(0));
            };
            // An absent midpoint becomes NaN, not 0, so it stays distinct from a real midpoint at
            // 0.
            auto mid = [&](const char* a) {
                auto v = leadingInteger(n.attribute(a).as_string());
                return v ? double(*v) : std::nan("");
            };
            GreestRecord& r = *items[size_t(id)];
            r.rect = Rectangle{double(*x), value("y"), value("w"), value("h")};
            r.midX = mid("mx");
            r.midY = mid("my");
        }
    }
}

void Reest::initClassesData(const NameResolver& resolve) {
    for (auto& item : items) {
        if (!item) continue;
        item->c = resolve ? resolve(lookUpName(item->className)) : nullptr;
        // Unresolved names get no reverse entry. If two records resolve to the same handle, the
        // one with the higher id wins.
        if (item->c) IDsClass[item->c] = int(item->id);
    }
}

namespace {

// The texture rectangle of a picture whose registry entry gives none: power-of-two sides from
// nine tenths of its bounds, centred on the picture's origin where it reaches well left of (or
// above) it.
Rectangle rectangleFromBounds(const Rectangle& b) {
    // A width of 300 gives 270 and so a side of 512; x then becomes -256 if the left edge lies
    // beyond -51.2, else 0. A width of 280 gives 252 and fits 256.
    Rectangle r;
    r.width = Reest::nextPowerOfTwo(arith::toInt(0.9 * b.width));
    r.height = Reest::nextPowerOfTwo(arith::toInt(0.9 * b.height));
    r.x = b.x < -0.1 * r.width ? -r.width / 2 : 0;
    r.y = b.y < -0.1 * r.height ? -r.height / 2 : 0;
    return r;
}

// Exact comparison works here because the sides are powers of two and the offsets are zero or half
// a side.
bool sameRectangle(const Rectangle& a, const Rectangle& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The rectangle from coarse bounds where every box within their uncertainty gives the same one;
// otherwise from the fine bounds.
Rectangle rectangleFor(const ResolvedPicture& pic) {
    if (!pic.measure) return rectangleFromBounds(pic.bounds);
    const Rectangle c = pic.measure(true);
    const Rectangle r = rectangleFromBounds(c);
    constexpr double kUncertainty = 1.5; // units, on each edge
    // The width varies by twice the edge uncertainty because both edges may be off. A coarse width
    // of 283 gives 256, but 286 gives 512, so such a picture is measured finely.
    for (double dx : {-kUncertainty, kUncertainty})
        for (double dw : {-2 * kUncertainty, 0.0, 2 * kUncertainty})
            for (double dy : {-kUncertainty, kUncertainty})
                for (double dh : {-2 * kUncertainty, 0.0, 2 * kUncertainty})
                    if (!sameRectangle(
                            r, rectangleFromBounds({c.x + dx, c.y + dy, c.width + dw, c.height + dh})))
                        return rectangleFromBounds(pic.measure(false));
    return r;
}

} // namespace

// Tests the name as registered. pictureNames and initTextureRectangleData share this test, which
// keeps their lists the same.
bool Reest::drawsPicture(const GreestRecord& item) {
    return !item.className.empty() && item.className != "NoImagePic";
}

std::vector<std::string> Reest::pictureNames() const {
    std::vector<std::string> names;
    for (const auto& item : items)
        if (item && drawsPicture(*item)) names.push_back(lookUpName(item->className));
    return names;
}

void Reest::initTextureRectangleData(const PictureResolver& resolve) {
    for (auto& item : items) {
        if (!item) continue;
        // Cleared first, so a picture that no longer resolves does not keep its handle from an
        // earlier pass.
        item->c = nullptr;
        if (!drawsPicture(*item) || !resolve) continue;
        std::optional<ResolvedPicture> pic = resolve(lookUpName(item->className));
        if (!pic || !pic->source) continue;
        item->c = pic->source;
        // A rectangle from the file, or from an earlier pass, is kept and the picture is not
        // measured.
        if (!item->rect) {
            item->rect = rectangleFor(*pic);
            item->midX = 0;
            item->midY = 0;
        }
        IDsClass[item->c] = int(item->id);
    }
}

} // namespace engine::reest
