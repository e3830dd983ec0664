// Pictures: SVG (or PNG) files turned into trees of clips and shapes, drawn with librsvg
// and cairo. The authoring convention is described in docs/CONTENT.md, "Pictures".
//
// Sections: class store · SVG reading · drawing · builder bits · Picture.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pugixml.hpp>

#include "platform/Pictures.h"

#include "platform/Assets.h"
#include "platform/pictures/CairoBits.h"
#include "platform/pictures/SvgTransform.h"

namespace platform {

// Shapes are rendered by librsvg from small documents of their own, laid out so that
// document units are picture units: the viewBox equals the viewport.
namespace {
// Half-widths of the measuring fields for a shape that shows no ink on the one-unit field (see
// makeSvgShape), tried in turn: librsvg allocates scratch layers the size of the viewport while
// measuring, so a field sized for the largest picture (16384 units a side) costs a gigabyte for
// every shape. A shape whose ink reaches a field's edge is measured again on the next.
constexpr double kFields[] = {256, 1024, 4096};
constexpr double kPi = 3.14159265358979323846;
} // namespace

// What a shape draws: either a librsvg document or, when isImage is set, a bitmap. cloneTree
// copies only the shared pointer to it, so clones of a class share one parsed document. The handle
// is an owned reference released in the destructor, which is why copying is forbidden: two copies
// would release it twice.
struct Picture::Impl {
    RsvgHandle* handle = nullptr;
    bool isImage = false;
    Bitmap image;
    // Stays empty for a shape that draws nothing; drawShape and estimate then return before they
    // use box or handle.
    Rect ink; // what the shape may cover, in its own units
    Rect box; // the document's viewBox (and viewport), around ink
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (handle) g_object_unref(handle);
    }
};

// Gives the free functions in this source access to Picture's private members, and holds the two
// operations that need them most: loading a class and copying a tree.
struct PictureBuilder {
    static PictureRef make() { return PictureRef(new Picture()); }
    static PictureRef shape(std::shared_ptr<const Picture::Impl> impl) {
        PictureRef p = make();
        p->kind_ = Picture::Kind::Shape;
        p->impl_ = std::move(impl);
        return p;
    }
    // Sets the child's parent and appends it to the given list. The list need not be one of the
    // parent's frames: fillClip collects shared items in a temporary list first and copies them
    // into the frames afterwards.
    static void adopt(Picture& parent, std::vector<PictureRef>& list, PictureRef child) {
        child->parent_ = &parent;
        list.push_back(std::move(child));
    }
    static std::vector<std::vector<PictureRef>>& frames(Picture& p) { return p.frames_; }
    static std::vector<std::string>& labels(Picture& p) { return p.labels_; }
    static void setClassName(Picture& p, const std::string& n) { p.className_ = n; }
    static const Picture::Impl* impl(const Picture& p) { return p.impl_.get(); }
    // Indexes without a check, so current_ must name an existing frame. gotoFrame keeps it in
    // range by clamping.
    static const std::vector<PictureRef>& current(const Picture& p) {
        return p.frames_[static_cast<size_t>(p.current_)];
    }
    static PictureRef cloneTree(const Picture& src, std::map<const Picture*, PictureRef>& memo);
    static PictureRef load(const std::string& className);
};

// ---------------------------------------------------------------- class store

namespace {

// Filled from the default asset directory on first use and replaced by setSearchDirs. The order
// matters, since locate stops at the first directory that has the class.
std::vector<std::string>& dirs() {
    static std::vector<std::string> d = assets::subDirs(assets::defaultDir(), "content/pictures");
    return d;
}

// The parsed classes. Classes may be parsed on several threads at once (Picture::preload): the
// map is only touched under its lock, and a class parsed twice at once is kept once.
std::map<std::string, PictureRef>& templates() {
    static std::map<std::string, PictureRef> t;
    return t;
}

std::mutex& templatesLock() {
    static std::mutex m;
    return m;
}

// The classes this thread is parsing now (one inside another is a picture containing itself).
std::set<std::string>& loading() {
    // Kept per thread so that two threads parsing the same class at once are not mistaken for a
    // picture inside itself.
    thread_local std::set<std::string> s;
    return s;
}

// A class name becomes part of a file path in locate, so separators and ".." are refused:
// "ui/button" and "a..b" both count as unknown classes.
bool safeName(const std::string& n) {
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n.find("..") == std::string::npos && n.find('\0') == std::string::npos;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool isFile(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// The file form of a picture class.
enum class SourceFile { None, Svg, Png, PngFrames };

// Where a class lives: its file form and path (for PNG frames, the stem of NAME.0.png, ...).
std::pair<SourceFile, std::string> locate(const std::string& cls) {
    if (!safeName(cls)) return {SourceFile::None, {}};
    // An earlier directory wins whatever the file form; within one directory SVG comes before PNG,
    // and a single PNG before numbered frames.
    for (const std::string& d : dirs()) {
        const std::string stem = d + "/" + cls;
        if (isFile(stem + ".svg")) return {SourceFile::Svg, stem + ".svg"};
        if (isFile(stem + ".png")) return {SourceFile::Png, stem + ".png"};
        if (isFile(stem + ".0.png")) return {SourceFile::PngFrames, stem};
    }
    return {SourceFile::None, {}};
}

// ---------------------------------------------------------------- SVG reading

struct Source {
    std::string file;
    std::string rootOpen; // "<svg xmlns..." (unclosed)
    // Markup pasted into each shape's document, so that references and style rules still resolve
    // once the shape is cut out of its file.
    std::string defs;     // the file's defs and style sheets
};

// Elements that never become part of a shape's body. Of these, defs and style still reach the
// shapes through Source::defs.
bool isSkipped(const pugi::xml_node& n) {
    const std::string tag = n.name();
    return tag == "defs" || tag == "style" || tag == "title" || tag == "desc" || tag == "metadata" ||
           tag == "sodipodi:namedview";
}

std::string nameOf(const pugi::xml_node& n) {
    // A data-name attribute wins over id even when it is empty, so an empty data-name leaves an
    // element with an id unnamed.
    if (auto a = n.attribute("data-name")) return a.value();
    return n.attribute("id").value();
}

bool hasStructureMark(const pugi::xml_node& n) {
    return !nameOf(n).empty() || n.attribute("data-picture") || n.attribute("data-frame");
}

// Tells whether an element needs a picture of its own. A mark anywhere below counts too: in a
// plain group around a path with id "eye", the group must become a clip or "eye" could not be
// reached. Ids inside skipped elements such as defs do not count.
bool structural(const pugi::xml_node& n) {
    if (n.type() != pugi::node_element || isSkipped(n)) return false;
    if (hasStructureMark(n)) return true;
    for (const pugi::xml_node& c : n.children())
        if (structural(c)) return true;
    return false;
}

// Attributes that place() moves into the picture's fields or that only the loader reads. They must
// stay out of the wrapper, otherwise a transform or opacity would apply twice.
bool placementAttr(const std::string& a) {
    return a == "id" || a == "transform" || a == "opacity" || a == "display" || a.rfind("data-", 0) == 0;
}

// The parser hands out decoded values, while wrappers are glued together as text, so these
// characters must be encoded again. An apostrophe can stay because values are written in double
// quotes.
std::string escapeAttr(const std::string& v) {
    std::string out;
    for (char ch : v) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// "<g a=... b=...>" holding the inheritable presentation of a structural element; ""
// when it has none.
std::string wrapperOf(const pugi::xml_node& n, bool isRoot = false) {
    std::string s;
    for (const pugi::xml_attribute& a : n.attributes()) {
        const std::string name = a.name();
        if (placementAttr(name)) continue;
        // On the root, the namespaces are already in Source::rootOpen, and size and viewBox are
        // written anew by svgOpen for each shape.
        if (isRoot &&
            (name.rfind("xmlns", 0) == 0 || name == "width" || name == "height" || name == "viewBox" ||
             name == "version" || name == "preserveAspectRatio" || name == "x" || name == "y"))
            continue;
        s += " " + name + "=\"" + escapeAttr(a.value()) + "\"";
    }
    // The tag is left open, and whoever uses the wrapper adds one closing tag for it. A group with
    // id "a", fill "red" and opacity "0.5" yields a group carrying only the fill.
    return s.empty() ? s : "<g" + s + ">";
}

// Splits the element's transform into the separate fields that localMatrix later recombines.
// Fields whose attribute is absent keep their values.
void place(Picture& p, const pugi::xml_node& n, const std::string& file) {
    if (auto t = n.attribute("transform")) {
        Matrix m;
        try {
            m = parseSvgTransform(t.value());
        } catch (const std::exception& e) {
            throw std::runtime_error(file + ": element '" + nameOf(n) + "': " + e.what());
        }
        p.x = m.tx;
        p.y = m.ty;
        // The image of the x axis gives scaleX and the rotation; the determinant divided by scaleX
        // gives scaleY with its sign. A mirror with a = -1, d = 1 becomes scaleX 1, rotation 180,
        // scaleY -1, so scaleX is never negative here.
        p.scaleX = std::hypot(m.a, m.b);
        if (p.scaleX > 0) {
            p.rotation = std::atan2(m.b, m.a) * 180.0 / kPi;
            p.scaleY = (m.a * m.d - m.b * m.c) / p.scaleX;
        } else {
            // The x axis has collapsed to a point, so it gives no angle, and dividing by scaleX
            // would be a division by zero.
            p.rotation = 0;
            p.scaleY = std::hypot(m.c, m.d);
        }
    }
    if (auto o = n.attribute("opacity")) p.alpha = std::clamp(o.as_double(1), 0.0, 1.0);
    // The element is still loaded, only hidden, so a caller can find it and make it visible later.
    if (std::string(n.attribute("display").value()) == "none") p.visible = false;
}

// The caller owns the returned handle. A failure becomes an exception that names the file, after
// the GError has been freed.
RsvgHandle* parseShape(const Source& src, const std::string& doc) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &err);
    if (!h) {
        std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw std::runtime_error(src.file + ": " + why);
    }
    return h;
}

std::string svgOpen(const Source& src, const Rect& box) {
    std::ostringstream h;
    // Seventeen digits carry a double through text unchanged; the stream's default of six would
    // turn 12345.678 into 12345.7 and shift the shape.
    h.precision(17);
    // Width and height equal the viewBox size, so one document unit is one picture unit. The root
    // stays open for the caller to add the body and the closing tag.
    h << src.rootOpen << " width=\"" << box.width << "\" height=\"" << box.height << "\" viewBox=\"" << box.x
      << ' ' << box.y << ' ' << box.width << ' ' << box.height << "\">" << src.defs;
    return h.str();
}

// Ink of a shape's body in its own units, measured on a document of the given field at the origin:
// the body is shifted by `shift` onto it, so that a viewport offset plays no part (librsvg
// reports extents of layers with opacity wrongly under one). Throws on a librsvg error.
RsvgRectangle measureOnField(const Source& src, const std::string& body, const Rect& field, double shift,
                             RsvgHandle*& handle) {
    std::ostringstream doc;
    doc << svgOpen(src, field);
    if (shift != 0)
        doc << "<g transform=\"translate(" << shift << ' ' << shift << ")\">" << body << "</g>";
    else
        doc << body;
    doc << "</svg>";
    if (handle) g_object_unref(handle);
    handle = parseShape(src, doc.str());
    // The viewport matches the document's own size, so librsvg adds no scale or offset and the
    // extents come back in document units.
    const RsvgRectangle vp{field.x, field.y, field.width, field.height};
    RsvgRectangle ink{}, logical{};
    GError* err = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(handle, nullptr, &vp, &ink, &logical, &err)) {
        std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw std::runtime_error(src.file + ": " + why);
    }
    // Takes the shift out again, so the caller gets the ink in the body's own coordinates whatever
    // field was used.
    ink.x -= shift;
    ink.y -= shift;
    return ink;
}

// A shape's own document. Its viewBox hugs the shape (librsvg sizes its scratch layers by
// the viewport, and a huge one fails once scaled), so it is laid out twice: first to learn the
// shape's extent, then on that extent. The extent is measured on a one-unit field, which costs
// librsvg no scratch layers worth speaking of (it does not clip what it measures to the
// viewport); a shape that shows no ink there is measured again on fields that grow until they
// hold it.
std::shared_ptr<const Picture::Impl> makeSvgShape(const Source& src, const std::string& body) {
    auto impl = std::make_shared<Picture::Impl>();
    RsvgRectangle ink = measureOnField(src, body, Rect{0, 0, 1, 1}, 0, impl->handle);
    // Written as a negated test so that a NaN extent also counts as no ink.
    if (!(ink.width > 0 && ink.height > 0)) {
        for (const double half : kFields) {
            // The shift puts the body's origin in the middle of the field. For 256 the field is
            // 1024 units a side and the origin sits at 512, so coordinates from -512 to 512 fit;
            // the last field reaches 8192 each way.
            ink = measureOnField(src, body, Rect{0, 0, 4 * half, 4 * half}, 2 * half, impl->handle);
            // Ink within one unit of the field's edge may have been cut off there, so it is not
            // accepted and the next field is tried. After the last field its result is used as it
            // is.
            const bool inside = ink.x > -2 * half + 1 && ink.y > -2 * half + 1 &&
                                ink.x + ink.width < 2 * half - 1 && ink.y + ink.height < 2 * half - 1;
            if (inside && ink.width > 0 && ink.height > 0) break;
        }
    }
    if (!(ink.width > 0 && ink.height > 0)) return impl; // draws nothing
    // Ink 100 by 50 at (10, 20) gets a margin of 14, giving a box at (-4, 6) of 128 by 78.
    // Rounding the origin down may take up to one unit from the far side, which the fixed part of
    // the margin covers.
    const double margin = 4 + 0.1 * std::max(ink.width, ink.height);
    impl->box = {std::floor(ink.x - margin), std::floor(ink.y - margin), std::ceil(ink.width + 2 * margin),
                 std::ceil(ink.height + 2 * margin)};
    g_object_unref(impl->handle);
    // Cleared before the next parse: if that throws, Impl's destructor must not release the old
    // handle a second time.
    impl->handle = nullptr;
    impl->handle = parseShape(src, svgOpen(src, impl->box) + body + "</svg>");
    impl->ink = {ink.x, ink.y, ink.width, ink.height};
    return impl;
}

// Raw format adds no indentation or line breaks, which could otherwise show up as spaces in SVG
// text.
std::string serialize(const pugi::xml_node& n) {
    std::ostringstream s;
    n.print(s, "", pugi::format_raw);
    return s.str();
}

// Declared ahead because it and appendNodes call each other: a group's children are appended, and
// a child that is a group is filled in turn.
void fillClip(Picture& clip, const pugi::xml_node& el, const std::vector<std::string>& wraps,
              const Source& src);

// Appends the pictures made from `nodes` (no frame groups among them) to `out`.
void appendNodes(Picture& owner, std::vector<PictureRef>& out, const std::vector<pugi::xml_node>& nodes,
                 const std::vector<std::string>& wraps, const Source& src) {
    // Markup of neighbouring plain elements, gathered into a single shape. Two paths, a named
    // group and another path become three children: a shape of both paths, the group's clip, and a
    // shape of the last path.
    std::string run;
    // Builds one shape from the run inside the ancestors' wrappers, outermost first, so that
    // inherited fill or stroke still applies to the cut-out markup.
    auto flush = [&] {
        if (run.empty()) return;
        std::string body;
        for (const std::string& w : wraps)
            body += w;
        body += run;
        for (size_t i = 0; i < wraps.size(); ++i)
            body += "</g>";
        PictureBuilder::adopt(owner, out, PictureBuilder::shape(makeSvgShape(src, body)));
        run.clear();
    };
    for (const pugi::xml_node& n : nodes) {
        // A skipped element does not end the run, so the plain elements on both sides of it still
        // share one shape.
        if (n.type() == pugi::node_element && isSkipped(n)) continue;
        if (!structural(n)) {
            if (n.type() == pugi::node_element) run += serialize(n);
            continue;
        }
        // The run so far lies beneath this element, so it has to enter the list first to keep the
        // painting order.
        flush();
        PictureRef child;
        if (auto cls = n.attribute("data-picture")) {
            // The load returns a fresh copy, so the name, placement and start frame set here touch
            // no other use of the class. The ancestors' wrappers do not carry into it, and the
            // element's own content is not read.
            child = PictureBuilder::load(cls.value());
            if (!child)
                throw std::runtime_error(src.file + ": no picture class '" + std::string(cls.value()) + "'");
            if (auto f = n.attribute("data-start-frame")) child->gotoFrame(f.as_int());
        } else {
            child = PictureBuilder::make();
            std::vector<std::string> inner = wraps;
            if (std::string(n.name()) == "g") {
                // Presentation on the group passes down to the shapes below it as one more
                // wrapper, since a clip has no field for fill or stroke.
                if (std::string w = wrapperOf(n); !w.empty()) inner.push_back(w);
                fillClip(*child, n, inner, src);
            } else {
                // A named element that is not a group: one shape, placed by its transform.
                pugi::xml_document tmp;
                // The edits happen on a copy in a scratch document. Attributes that place()
                // applies to the child are removed, because leaving them in the markup would apply
                // them again inside the shape.
                pugi::xml_node copy = tmp.append_copy(n);
                for (const char* a : {"transform", "opacity", "id", "display"})
                    copy.remove_attribute(a);
                // Collected first and removed afterwards, since removing an attribute while
                // iterating would break the iteration.
                std::vector<pugi::xml_attribute> data;
                for (pugi::xml_attribute a : copy.attributes())
                    if (std::string(a.name()).rfind("data-", 0) == 0) data.push_back(a);
                for (pugi::xml_attribute& a : data)
                    copy.remove_attribute(a);
                std::string body;
                for (const std::string& w : wraps)
                    body += w;
                body += serialize(copy);
                for (size_t i = 0; i < wraps.size(); ++i)
                    body += "</g>";
                PictureBuilder::adopt(*child, PictureBuilder::frames(*child)[0],
                                      PictureBuilder::shape(makeSvgShape(src, body)));
            }
        }
        // May be empty, for instance for a group that became a clip only because something below
        // it is named.
        child->name = nameOf(n);
        place(*child, n, src.file);
        PictureBuilder::adopt(owner, out, child);
    }
    // Plain elements after the last structural one are still waiting in the run.
    flush();
}

// Fills a clip from a group: direct children marked data-frame are its frames, in order;
// everything else shows in every frame.
void fillClip(Picture& clip, const pugi::xml_node& el, const std::vector<std::string>& wraps,
              const Source& src) {
    auto& frames = PictureBuilder::frames(clip);
    auto& labels = PictureBuilder::labels(clip);
    std::vector<pugi::xml_node> frameEls;
    for (const pugi::xml_node& c : el.children())
        if (c.type() == pugi::node_element && c.attribute("data-frame")) frameEls.push_back(c);
    // Without frame groups the clip keeps the single frame it was made with, and the children go
    // there.
    if (frameEls.empty()) {
        std::vector<pugi::xml_node> all(el.children().begin(), el.children().end());
        appendNodes(clip, frames[0], all, wraps, src);
        return;
    }
    // Frames and labels are sized together because frameLabel uses the frame index to look up the
    // label.
    frames.assign(frameEls.size(), {});
    labels.assign(frameEls.size(), {});
    size_t k = 0;
    std::vector<pugi::xml_node> shared;
    // Builds the waiting shared nodes once and puts the same picture objects into each frame, so a
    // change made to one in one frame shows in the others. A background, frames A and B and then a
    // hat give background, A, hat and background, B, hat.
    auto flushShared = [&] {
        if (shared.empty()) return;
        std::vector<PictureRef> items;
        appendNodes(clip, items, shared, wraps, src);
        for (auto& f : frames)
            f.insert(f.end(), items.begin(), items.end());
        shared.clear();
    };
    for (const pugi::xml_node& c : el.children()) {
        if (!(c.type() == pugi::node_element && c.attribute("data-frame"))) {
            shared.push_back(c);
            continue;
        }
        // Shared nodes that came before this frame group must lie beneath its content, so they are
        // added first.
        flushShared();
        labels[k] = c.attribute("data-frame").value();
        std::vector<std::string> inner = wraps;
        if (std::string w = wrapperOf(c); !w.empty()) inner.push_back(w);
        std::vector<pugi::xml_node> content(c.children().begin(), c.children().end());
        // A clip has no placement per frame, and using its own would move the other frames too, so
        // an extra picture carries the transform and opacity.
        if (c.attribute("transform") || c.attribute("opacity")) {
            // A placed frame group becomes one unnamed part holding the frame's content.
            PictureRef holder = PictureBuilder::make();
            appendNodes(*holder, PictureBuilder::frames(*holder)[0], content, inner, src);
            place(*holder, c, src.file);
            PictureBuilder::adopt(clip, frames[k], holder);
        } else {
            // Unplaced content joins the clip directly, so its named parts are found by
            // getChildByName on the clip itself.
            appendNodes(clip, frames[k], content, inner, src);
        }
        ++k;
    }
    flushShared();
}

PictureRef loadSvg(const std::string& path) {
    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_file(path.c_str(), pugi::parse_default);
    if (!res)
        throw std::runtime_error(path + ": XML error at offset " + std::to_string(res.offset) + ": " +
                                 res.description());
    const pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "svg") throw std::runtime_error(path + ": the root element is not <svg>");
    Source src;
    src.file = path;
    std::ostringstream h;
    h << "<svg";
    bool hasXmlns = false;
    for (const pugi::xml_attribute& a : root.attributes()) {
        const std::string n = a.name();
        // Prefix declarations have to be repeated because the cut-out markup may use them, as in
        // xlink:href, and an undeclared prefix is a namespace error in the new document.
        if (n.rfind("xmlns", 0) == 0) {
            hasXmlns = hasXmlns || n == "xmlns";
            h << ' ' << n << "=\"" << a.value() << '"';
        }
    }
    if (!hasXmlns) h << " xmlns=\"http://www.w3.org/2000/svg\"";
    src.rootOpen = h.str();
    // Every definition and style sheet of the file goes into every shape's document.
    for (const pugi::xpath_node& d : root.select_nodes("//*[local-name()='defs' or local-name()='style']"))
        src.defs += serialize(d.node());
    PictureRef clip = PictureBuilder::make();
    std::vector<std::string> wraps;
    // Presentation on the root element, such as a fill, becomes the outermost wrapper of the
    // file's shapes.
    if (std::string w = wrapperOf(root, true); !w.empty()) wraps.push_back(w);
    fillClip(*clip, root, wraps, src);
    return clip;
}

// With single set, stem is the complete path of one PNG; otherwise files are read from number 0 up
// to the first gap, so 0, 1 and 3 give two frames. Either way a frame holds one image shape.
PictureRef loadPngFrames(const std::string& stem, bool single) {
    PictureRef clip = PictureBuilder::make();
    auto& frames = PictureBuilder::frames(*clip);
    auto& labels = PictureBuilder::labels(*clip);
    // Drops the empty frame and label a new picture starts with, so that frame numbers match file
    // numbers.
    frames.clear();
    labels.clear();
    for (int i = 0;; ++i) {
        const std::string file = single ? stem : stem + "." + std::to_string(i) + ".png";
        if (!single && !isFile(file)) break;
        auto impl = std::make_shared<Picture::Impl>();
        impl->isImage = true;
        impl->image = Bitmap::loadPNG(file);
        impl->ink = {0, 0, double(impl->image.width()), double(impl->image.height())};
        frames.emplace_back();
        labels.emplace_back();
        PictureBuilder::adopt(*clip, frames.back(), PictureBuilder::shape(std::move(impl)));
        if (single) break;
    }
    return clip;
}

// ---------------------------------------------------------------- drawing

struct DrawState {
    cairo_t* cr;
    // The target's size in pixels, used by drawShape to leave out what falls outside it.
    double targetW, targetH;
    // Affects only image shapes, where it picks the scaling filter.
    bool smoothing;
};

// Replaces the context's matrix instead of multiplying into it, so m must be the full mapping to
// target pixels. Callers that share a context save and restore around it.
void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

void renderSvg(const Picture::Impl& s, cairo_t* cr, const std::string& what) {
    GError* err = nullptr;
    // The same box as the document's viewBox, so librsvg adds no scaling of its own and the
    // context's matrix alone decides size and place.
    const RsvgRectangle vp{s.box.x, s.box.y, s.box.width, s.box.height};
    if (!rsvg_handle_render_document(s.handle, cr, &vp, &err)) {
        std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw std::runtime_error("drawing picture " + what + " failed: " + why);
    }
}

// Draws one shape with m mapping its units to target pixels. Images are painted directly, upright
// SVG shapes are rendered in place, and other SVG shapes go through a scratch bitmap.
void drawShape(const Picture::Impl& s, const Matrix& m, const DrawState& st) {
    cairo_t* cr = st.cr;
    if (s.isImage) {
        cairo_save(cr);
        setMatrix(cr, m);
        // The cast is needed because wrapSurface takes a writable bitmap; here the surface is only
        // a source and its pixels are only read.
        cairo_surface_t* surf = wrapSurface(const_cast<Bitmap&>(s.image));
        cairo_set_source_surface(cr, surf, 0, 0);
        // The filter belongs to the pattern that setting the source has just created, so this must
        // come after it.
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 st.smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_surface_destroy(surf);
        cairo_restore(cr);
        return;
    }
    if (s.ink.empty()) return;
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
        cairo_save(cr);
        setMatrix(cr, m);
        renderSvg(s, cr, "shape");
        cairo_restore(cr);
        return;
    }
    // Rotated or mirrored: librsvg mis-draws such transforms for elements with opacity, a
    // filter or a mask, so the shape is drawn with its scale alone into a scratch bitmap,
    // which cairo then turns into place.
    const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    // A transform that flattens the shape to a line or point covers no area and has no inverse, so
    // there is nothing to draw.
    if (!(sx > 0 && sy > 0) || (m.a * m.d - m.b * m.c) == 0) return;
    Rect area = s.ink;
    // Only the part of the shape that can land on the target is drawn.
    try {
        // Maps the target's four corners back into shape units; their bounding box holds whatever
        // part of the shape can be seen.
        const Matrix inv = m.inverted();
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (auto [px, py] :
             {std::pair{0.0, 0.0}, {st.targetW, 0.0}, {0.0, st.targetH}, {st.targetW, st.targetH}}) {
            double ux, uy;
            inv.apply(px, py, ux, uy);
            x0 = std::min(x0, ux), y0 = std::min(y0, uy), x1 = std::max(x1, ux), y1 = std::max(y1, uy);
        }
        // The padding is two scratch pixels expressed in shape units, which keeps edge pixels
        // complete for the filtering later on.
        const double l = std::max(area.x, x0 - 2 / sx), t = std::max(area.y, y0 - 2 / sy);
        const double r = std::min(area.right(), x1 + 2 / sx), b = std::min(area.bottom(), y1 + 2 / sy);
        if (r <= l || b <= t) return;
        area = {l, t, r - l, b - t};
    } catch (const std::domain_error&) {
        return;
    }
    // Leaves two spare pixels on each side. An area from 0 to 10 at scale 2 starts at -2 and is 24
    // pixels wide: 20 of shape and 4 of border.
    const double ox = std::floor(area.x * sx) - 2, oy = std::floor(area.y * sy) - 2;
    const int w = static_cast<int>(std::ceil(area.right() * sx - ox)) + 2;
    const int h = static_cast<int>(std::ceil(area.bottom() * sy - oy)) + 2;
    // A scratch bitmap over 8192 pixels on a side is not attempted; the shape is left out.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return;
    Bitmap scratch(w, h);
    {
        // Lives in a block of its own so that its destructor flushes the drawing into the bitmap
        // before the pixels are read below.
        CairoTarget t(scratch);
        setMatrix(t.cr, Matrix{sx, 0, 0, sy, -ox, -oy});
        renderSvg(s, t.cr, "shape");
    }
    cairo_save(cr);
    // Reads right to left: scratch pixel to scaled shape, back to shape units, then m. With offset
    // -2 and scale 2, scratch pixel 22 becomes 20, then 10. The scale cancels out, so cairo only
    // turns, mirrors or moves the bitmap.
    setMatrix(cr, m * Matrix::scaling(1 / sx, 1 / sy) * Matrix::translation(ox, oy));
    cairo_surface_t* surf = wrapSurface(scratch);
    cairo_set_source_surface(cr, surf, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_surface_destroy(surf);
    // Also puts the previous source back, so the context no longer refers to the scratch pixels
    // when the bitmap goes away.
    cairo_restore(cr);
}

// Draws the current frame's children in list order, later ones on top. The matrix must already
// place p itself: its own position, alpha and visibility are not looked at here, only those of its
// children.
void drawTree(const Picture& p, const Matrix& m, const DrawState& st) {
    if (p.kind() == Picture::Kind::Shape) {
        drawShape(*PictureBuilder::impl(p), m, st);
        return;
    }
    for (const PictureRef& c : PictureBuilder::current(p)) {
        if (!c->visible || !(c->alpha > 0)) continue;
        const Matrix cm = m * c->localMatrix();
        if (c->alpha < 1) {
            // The subtree is drawn opaque into a layer and faded once as a whole. Fading parts one
            // by one would let overlaps show: two opaque shapes at alpha 0.5 would cover 75
            // percent where they meet.
            cairo_push_group(st.cr);
            drawTree(*c, cm, st);
            cairo_pop_group_to_source(st.cr);
            cairo_paint_with_alpha(st.cr, c->alpha);
        } else {
            drawTree(*c, cm, st);
        }
    }
}

// Where the tree may draw, from the shapes' own extents (loose: strokes, blur, anti-aliasing).
void estimate(const Picture& p, const Matrix& m, double& x0, double& y0, double& x1, double& y1) {
    // Grows the caller's box by each shape's four mapped corners. The caller starts with an
    // inverted box, which stays inverted if nothing is visible. Children are filtered just as in
    // drawTree, so both see the same shapes.
    if (p.kind() == Picture::Kind::Shape) {
        const Rect& r = PictureBuilder::impl(p)->ink;
        if (r.empty()) return;
        for (auto [px, py] :
             {std::pair{r.x, r.y}, {r.right(), r.y}, {r.x, r.bottom()}, {r.right(), r.bottom()}}) {
            double ux, uy;
            m.apply(px, py, ux, uy);
            x0 = std::min(x0, ux), y0 = std::min(y0, uy), x1 = std::max(x1, ux), y1 = std::max(y1, uy);
        }
        return;
    }
    for (const PictureRef& c : PictureBuilder::current(p))
        if (c->visible && c->alpha > 0) estimate(*c, m * c->localMatrix(), x0, y0, x1, y1);
}

} // namespace

// ---------------------------------------------------------------- builder bits

PictureRef PictureBuilder::cloneTree(const Picture& src, std::map<const Picture*, PictureRef>& memo) {
    // The copy's root has no parent. Names, placement and current frames are copied, while the
    // parsed shapes are shared.
    PictureRef n = make();
    n->kind_ = src.kind_;
    n->className_ = src.className_;
    n->name = src.name;
    n->x = src.x, n->y = src.y, n->scaleX = src.scaleX, n->scaleY = src.scaleY;
    n->rotation = src.rotation, n->alpha = src.alpha, n->visible = src.visible;
    n->labels_ = src.labels_;
    n->current_ = src.current_;
    n->impl_ = src.impl_;
    n->frames_.assign(src.frames_.size(), {});
    for (size_t f = 0; f < src.frames_.size(); ++f) {
        for (const PictureRef& c : src.frames_[f]) {
            // A child listed in several frames is copied once and the copy is listed in the same
            // frames, which keeps it one object as fillClip made it.
            auto it = memo.find(c.get());
            if (it == memo.end()) {
                PictureRef cc = cloneTree(*c, memo);
                cc->parent_ = n.get();
                it = memo.emplace(c.get(), cc).first;
            }
            n->frames_[f].push_back(it->second);
        }
    }
    return n;
}

// Returns a copy of the stored class, never the stored one, so callers can change what they get.
// An unknown class gives null; a broken file throws.
PictureRef PictureBuilder::load(const std::string& cls) {
    PictureRef tpl;
    {
        // Held only for the lookup. Parsing can call load again for a nested picture, and holding
        // this non-recursive mutex meanwhile would deadlock.
        std::lock_guard<std::mutex> lock(templatesLock());
        auto it = templates().find(cls);
        if (it != templates().end()) tpl = it->second;
    }
    if (!tpl) {
        const auto [kind, path] = locate(cls);
        if (kind == SourceFile::None) return nullptr;
        // A class is stored only after it is fully parsed, so a cycle always gets here: if A
        // contains B and B contains A, the second request for A finds it in the set.
        if (loading().count(cls)) throw std::runtime_error(path + ": picture '" + cls + "' contains itself");
        loading().insert(cls);
        try {
            tpl = kind == SourceFile::Svg ? loadSvg(path) : loadPngFrames(path, kind == SourceFile::Png);
        } catch (...) {
            // Removed on failure too, otherwise a later try on this thread would wrongly report a
            // picture containing itself.
            loading().erase(cls);
            throw;
        }
        loading().erase(cls);
        tpl->className_ = cls;
        std::lock_guard<std::mutex> lock(templatesLock());
        // If another thread stored the class first, emplace keeps that one and this thread's parse
        // is dropped.
        tpl = templates().emplace(cls, tpl).first->second;
    }
    std::map<const Picture*, PictureRef> memo;
    // Runs without the lock, since the stored tree is only read; the local reference keeps it
    // alive even if clearCache empties the map meanwhile.
    return cloneTree(*tpl, memo);
}

void Picture::preload(const std::vector<std::string>& classNames) {
    if (classNames.empty()) return;
    // librsvg and the XML parser under it set themselves up on first use, which is not safe on
    // several threads at once: a tiny document here does it first.
    static const char kEmpty[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"/>";
    if (RsvgHandle* h =
            rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(kEmpty), sizeof kEmpty - 1, nullptr))
        g_object_unref(h);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands out each index once, so the workers share the list without a
        // lock and a slow class does not hold up the rest.
        for (std::size_t i; (i = next++) < classNames.size();) {
            try {
                // The returned copy is thrown away; the point is the parsed class left in the
                // store.
                PictureBuilder::load(classNames[i]);
            } catch (const std::exception&) {
                // Left out: create() parses it again and reports the fault to its caller.
                continue;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower limit of one.
    const unsigned threads = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too; on a single core no thread is started.
    for (unsigned k = 1; k < threads; ++k)
        pool.emplace_back(work);
    work();
    // The workers use the counter and the list by reference, so they must finish before this
    // function returns.
    for (std::thread& t : pool)
        t.join();
}

// ---------------------------------------------------------------- Picture

Picture::Picture() = default;

// Children can outlive their parent when a caller holds a reference, so their back pointer is
// cleared. A child that now belongs to another picture is left alone.
Picture::~Picture() {
    for (auto& f : frames_)
        for (auto& c : f)
            if (c && c->parent_ == this) c->parent_ = nullptr;
}

PictureRef Picture::create(const std::string& className) {
    return PictureBuilder::load(className);
}

// True means the class is stored or a file was found for it. The file is not parsed, so create can
// still throw.
bool Picture::exists(const std::string& className) {
    {
        std::lock_guard<std::mutex> lock(templatesLock());
        if (templates().count(className) > 0) return true;
    }
    return locate(className).first != SourceFile::None;
}

// Clears the store because a name may now lead to a different file. The directory list has no
// lock, so this must not run while another thread is loading.
void Picture::setSearchDirs(std::vector<std::string> d) {
    dirs() = std::move(d);
    clearCache();
}

const std::vector<std::string>& Picture::searchDirs() {
    return dirs();
}

// Pictures already created are unaffected, as they are copies that hold their own references to
// the parsed shapes.
void Picture::clearCache() {
    std::lock_guard<std::mutex> lock(templatesLock());
    templates().clear();
}

PictureRef Picture::clone() const {
    std::map<const Picture*, PictureRef> memo;
    return PictureBuilder::cloneTree(*this, memo);
}

// Scales first, then rotates, then moves, the order place() assumes when it splits a transform.
// With x 10, y 0, rotation 90 and scaleX 2, the point (1, 0) goes to (2, 0), (0, 2) and finally
// (10, 2).
Matrix Picture::localMatrix() const {
    return Matrix::translation(x, y) * Matrix::rotation(rotation * kPi / 180.0) *
           Matrix::scaling(scaleX, scaleY);
}

// Frames count from 0 and out-of-range numbers stick to the nearest end, so nextFrame on the last
// frame stays there and does not wrap.
void Picture::gotoFrame(int index) {
    current_ = std::clamp(index, 0, totalFrames() - 1);
}
void Picture::nextFrame() {
    gotoFrame(current_ + 1);
}
void Picture::prevFrame() {
    gotoFrame(current_ - 1);
}

const std::string& Picture::frameLabel() const {
    return labels_[static_cast<size_t>(current_)];
}

// The first match wins. An empty label never matches, because frames without a label store an
// empty string.
int Picture::frameOfLabel(const std::string& label) const {
    for (size_t i = 0; i < labels_.size(); ++i)
        if (!label.empty() && labels_[i] == label) return static_cast<int>(i);
    return -1;
}

int Picture::numChildren() const {
    return static_cast<int>(PictureBuilder::current(*this).size());
}

// Looks in the current frame only, and gives null for an index out of range. The pointer is
// borrowed; the picture keeps ownership.
Picture* Picture::childAt(int index) const {
    const auto& list = PictureBuilder::current(*this);
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// Searches the direct children of the current frame, not deeper, and returns the first with that
// name.
Picture* Picture::getChildByName(const std::string& childName) const {
    for (const PictureRef& c : PictureBuilder::current(*this))
        if (c->name == childName) return c.get();
    return nullptr;
}

int Picture::getChildIndex(const Picture* child) const {
    const auto& list = PictureBuilder::current(*this);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Picture::addChild(PictureRef child) {
    addChildAt(std::move(child), numChildren());
}

void Picture::addChildAt(PictureRef child, int index) {
    if (!child) throw std::invalid_argument("addChild: no picture");
    // Walks from this picture up to the root, so adding a picture to itself or to one of its
    // descendants is refused; such a cycle would make drawing recurse forever.
    for (const Picture* p = this; p; p = p->parent_)
        if (p == child.get()) throw std::invalid_argument("addChild: a picture cannot contain itself");
    if (kind_ == Kind::Shape) throw std::invalid_argument("addChild: a shape holds no children");
    // Must come before the list is measured, since the old parent may be this picture. With
    // children A, B, C, adding A at 3 first leaves two, so the index is clamped to 2 and A ends up
    // last.
    if (child->parent_) child->parent_->removeChild(child.get());
    auto& list = frames_[static_cast<size_t>(current_)];
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    child->parent_ = this;
    list.insert(list.begin() + index, std::move(child));
}

// Takes the child out of all frames, not just the current one, because a shared child is listed in
// several. Returns null if it was not found.
PictureRef Picture::removeChild(const Picture* child) {
    PictureRef found;
    for (auto& f : frames_) {
        for (auto it = f.begin(); it != f.end();) {
            if (it->get() == child) {
                // Holds a reference before the erase, so the picture survives losing its last
                // place in the lists.
                found = *it;
                it = f.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (found) found->parent_ = nullptr;
    return found;
}

PictureRef Picture::removeChildByName(const std::string& childName) {
    Picture* c = getChildByName(childName);
    return c ? removeChild(c) : nullptr;
}

// Searches the whole tree below this picture in all its frames, without recursion. This picture's
// own name is not tested, the inside of a removed part is not searched, and an empty prefix
// matches every child.
int Picture::removeChildrenWithPrefix(const std::string& prefix) {
    std::set<const Picture*> removed;
    std::set<Picture*> visited;
    std::vector<Picture*> todo{this};
    while (!todo.empty()) {
        Picture* p = todo.back();
        todo.pop_back();
        // A child shared by several frames is queued once for each, but needs to be scanned only
        // once.
        if (!visited.insert(p).second) continue;
        for (auto& f : p->frames_) {
            for (auto it = f.begin(); it != f.end();) {
                if ((*it)->name.rfind(prefix, 0) == 0) {
                    // A set, so a part removed from three frames counts as one in the result.
                    removed.insert(it->get());
                    (*it)->parent_ = nullptr;
                    it = f.erase(it);
                } else {
                    todo.push_back(it->get());
                    ++it;
                }
            }
        }
    }
    return static_cast<int>(removed.size());
}

void Picture::setChildIndex(const Picture* child, int index) {
    auto& list = frames_[static_cast<size_t>(current_)];
    const int at = getChildIndex(child);
    if (at < 0) throw std::invalid_argument("setChildIndex: not a child");
    // Keeps the child alive between the erase and the insert. The index applies to the list
    // without it: moving A to 1 in A, B, C gives B, A, C. The order in other frames does not
    // change.
    PictureRef keep = list[static_cast<size_t>(at)];
    list.erase(list.begin() + at);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, keep);
}

Rect Picture::getBounds() const {
    // Bounds in the picture's own units; its own position, scale and rotation are not applied.
    return getBounds(Matrix{});
}

Rect Picture::getBounds(const Matrix& m) const {
    return getBounds(m, 4);
}

Rect Picture::getBounds(const Matrix& m, double pixelsPerUnit) const {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    estimate(*this, m, x0, y0, x1, y1);
    // Also true for the inverted box that estimate leaves when nothing is visible.
    if (!(x1 > x0 && y1 > y0)) return {};
    // Draw at up to 4 pixels per unit into a bitmap of at most 2048 pixels a side, then
    // take the drawn pixels' extent.
    const double big = std::max(x1 - x0, y1 - y0) + 4;
    double s = pixelsPerUnit;
    // An extent of 1000 makes big 1004, and 4 pixels per unit would need 4016, so the scale halves
    // to 2, needing 2008. An extent of 5000 is still too large at 1 and gets 2048 / 5004, about
    // 0.41.
    while (s > 1 && big * s > 2048)
        s /= 2;
    if (big * s > 2048) s = 2048 / big;
    const double ox = std::floor(x0) - 2, oy = std::floor(y0) - 2;
    const int w = static_cast<int>(std::ceil((x1 - ox + 2) * s));
    const int h = static_cast<int>(std::ceil((y1 - oy + 2) * s));
    Bitmap b(w, h);
    // Applies m, moves the estimated box to the bitmap's corner, then scales. Smoothing is off, so
    // images are sampled at the nearest pixel.
    draw(b, Matrix::scaling(s, s) * Matrix::translation(-ox, -oy) * m, false);
    const Rect r = b.nonEmptyBounds();
    if (r.empty()) return {};
    // Undoes the scale and the shift. The result is exact to one bitmap pixel, which is 1 / s
    // units.
    return {ox + r.x / s, oy + r.y / s, r.width / s, r.height / s};
}

// The matrix maps this picture's own units to target pixels; a caller who wants its x, y or scale
// applied has to include localMatrix.
void Picture::draw(Bitmap& target, const Matrix& m, bool smoothing) const {
    if (target.empty()) return;
    // Its destructor flushes and releases the context at the end, even when drawing throws.
    CairoTarget t(target);
    DrawState st{t.cr, double(target.width()), double(target.height()), smoothing};
    drawTree(*this, m, st);
}

} // namespace platform
