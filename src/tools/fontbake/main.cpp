// vellorum-fontbake: bakes the game's two bitmap fonts from a TrueType face.
//
// Each font becomes one square glyph sheet (PNG, straight alpha) whose red
// channel is the glyph body's coverage and whose green channel the coverage of
// its outline ring, plus one <font> entry in the font table. Every glyph
// rectangle spans the glyph's advance plus the outline padding on both sides
// and is exactly one line tall, so the text fields can lay glyphs out from the
// rectangles alone. The output is deterministic for a given face file.
//
//   vellorum-fontbake --font FILE.ttf --root DIR
// writes DIR/content/pictures/Font_clip.png, DIR/content/pictures/Font_clip_title.png
// and DIR/data/fonts.xml.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct FontPlan {
    int id;
    int textureId;       // registry id of the sheet picture
    const char* picture; // picture name, also the PNG file name
    int sheet;           // sheet side in pixels
    int pixelSize;       // largest size tried; shrunk until every glyph fits
    double outline;      // outline ring radius in pixels
};

// Font 0: body text and numbers. Font 1: titles, larger and with a heavier rim.
const FontPlan PLANS[] = {
    {0, 15, "Font_clip", 512, 34, 2.0},
    {1, 16, "Font_clip_title", 1024, 64, 4.0},
};

std::vector<uint32_t> charset() {
    std::vector<uint32_t> cs;
    for (uint32_t c = 32; c <= 126; ++c)
        cs.push_back(c); // printable ASCII
    for (uint32_t c : {0xA9u, 0xABu, 0xB0u, 0xBBu})
        cs.push_back(c);                    // © « ° »
    for (uint32_t c = 0xC0; c <= 0xFF; ++c) // Latin-1 letters
        if (c != 0xD7 && c != 0xF7) cs.push_back(c);
    cs.push_back(0x401); // Ё
    for (uint32_t c = 0x410; c <= 0x44F; ++c)
        cs.push_back(c); // А..я
    cs.push_back(0x451); // ё
    for (uint32_t c : {0x2013u, 0x2014u, 0x2026u})
        cs.push_back(c); // – — …
    return cs;
}

void check(FT_Error e, const char* what) {
    if (e) throw std::runtime_error(std::string("FreeType: ") + what + " failed (" + std::to_string(e) + ")");
}

struct Coverage {
    int w = 0, h = 0, left = 0, top = 0; // top: pixels above the baseline
    std::vector<uint8_t> px;
};

Coverage render(FT_Glyph glyph) {
    FT_Glyph g = glyph;
    check(FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 0), "rendering a glyph");
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
    Coverage c;
    c.w = static_cast<int>(bg->bitmap.width);
    c.h = static_cast<int>(bg->bitmap.rows);
    c.left = bg->left;
    c.top = bg->top;
    c.px.resize(static_cast<size_t>(c.w) * static_cast<size_t>(c.h));
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            c.px[static_cast<size_t>(y * c.w + x)] = bg->bitmap.buffer[y * bg->bitmap.pitch + x];
    FT_Done_Glyph(g);
    return c;
}

struct Glyph {
    uint32_t code;
    int advance; // pixels
    Coverage body, ring;
    int cx = 0, cy = 0, cw = 0; // cell in the sheet
};

struct Baked {
    std::vector<Glyph> glyphs;
    int lineH = 0, pad = 0, ascender = 0;
};

// Lays the glyphs out in rows; false when the sheet is too small.
bool pack(Baked& b, int sheet) {
    const int gap = 2; // keeps linear filtering from bleeding between cells
    int x = gap, y = gap;
    for (Glyph& g : b.glyphs) {
        g.cw = g.advance + 2 * b.pad;
        if (x + g.cw + gap > sheet) {
            x = gap;
            y += b.lineH + gap;
        }
        if (y + b.lineH + gap > sheet) return false;
        g.cx = x;
        g.cy = y;
        x += g.cw + gap;
    }
    return true;
}

Baked bake(FT_Library lib, FT_Face face, const FontPlan& plan, int size) {
    check(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)), "setting the size");
    FT_Stroker stroker;
    check(FT_Stroker_New(lib, &stroker), "making a stroker");
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(plan.outline * 64)), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    Baked b;
    b.pad = static_cast<int>(std::ceil(plan.outline)) + 1;
    b.ascender = static_cast<int>((face->size->metrics.ascender + 63) / 64);
    int descender = static_cast<int>((-face->size->metrics.descender + 63) / 64);
    b.lineH = b.ascender + descender + 2 * b.pad;
    for (uint32_t code : charset()) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 && code != 32) continue; // the face lacks it: the game skips it too
        check(FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP), "loading a glyph");
        Glyph g;
        g.code = code;
        g.advance = static_cast<int>((face->glyph->advance.x + 32) / 64);
        FT_Glyph glyph;
        check(FT_Get_Glyph(face->glyph, &glyph), "taking a glyph");
        g.body = render(glyph);
        FT_Glyph stroked = glyph;
        check(FT_Glyph_StrokeBorder(&stroked, stroker, 0, 0), "stroking a glyph");
        g.ring = render(stroked);
        FT_Done_Glyph(stroked);
        FT_Done_Glyph(glyph);
        b.glyphs.push_back(std::move(g));
    }
    FT_Stroker_Done(stroker);
    return b;
}

void writePng(const fs::path& path, int side, const std::vector<uint8_t>& rgba) {
    fs::path tmp = path;
    tmp += ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + tmp.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("libpng failed on " + path.string());
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < side; ++y)
        png_write_row(
            png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(side) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    fs::rename(tmp, path);
}

// Paints body (red) and ring (green) into the sheet and returns the font's
// table entry.
std::string paint(const Baked& b, const FontPlan& plan, std::vector<uint8_t>& rgba) {
    const int S = plan.sheet;
    std::vector<uint8_t> red(static_cast<size_t>(S) * S), ring(static_cast<size_t>(S) * S);
    auto blit = [&](std::vector<uint8_t>& dst, const Coverage& c, int ox, int oy, const Glyph& g) {
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                int px = ox + c.left + x, py = oy - c.top + y;
                // keep every glyph inside its own cell
                if (px < g.cx || px >= g.cx + g.cw || py < g.cy || py >= g.cy + b.lineH) continue;
                uint8_t& d = dst[static_cast<size_t>(py * S + px)];
                d = std::max(d, c.px[static_cast<size_t>(y * c.w + x)]);
            }
    };
    std::ostringstream xml;
    xml << "  <font id=\"" << plan.id << "\" texture=\"" << plan.textureId << "\">\n";
    char buf[200];
    for (const Glyph& g : b.glyphs) {
        int ox = g.cx + b.pad, oy = g.cy + b.pad + b.ascender;
        blit(red, g.body, ox, oy, g);
        blit(ring, g.ring, ox, oy, g);
        std::snprintf(buf, sizeof buf, "    <c id=\"%u\" l=\"%.6f\" r=\"%.6f\" t=\"%.6f\" b=\"%.6f\"/>\n",
                      g.code, g.cx / double(S), (g.cx + g.cw) / double(S), g.cy / double(S),
                      (g.cy + b.lineH) / double(S));
        xml << buf;
    }
    xml << "  </font>\n";
    rgba.assign(static_cast<size_t>(S) * S * 4, 0);
    for (size_t i = 0; i < red.size(); ++i) {
        int r = red[i];
        int g = std::max(0, std::max<int>(ring[i], r) - r); // the rim around the body only
        int a = std::min(255, r + g);
        if (a == 0) continue;
        // straight alpha: premultiplying gives back (r, g) with alpha r + g
        rgba[i * 4 + 0] = static_cast<uint8_t>((r * 255 + a / 2) / a);
        rgba[i * 4 + 1] = static_cast<uint8_t>(std::min(255, (g * 255 + a / 2) / a));
        rgba[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    return xml.str();
}

void writeText(const fs::path& path, const std::string& text) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary);
        o << text;
        if (!o) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

} // namespace

int main(int argc, char** argv) {
    static const char* const USAGE = "usage: vellorum-fontbake --font FILE.ttf --root DIR\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("%s", USAGE);
        return 0;
    }
    std::string fontFile, root;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--font")
            fontFile = argv[i + 1];
        else if (a == "--root")
            root = argv[i + 1];
    }
    if (fontFile.empty() || root.empty()) {
        std::fprintf(stderr, "%s", USAGE);
        return 2;
    }
    try {
        FT_Library lib;
        check(FT_Init_FreeType(&lib), "starting");
        FT_Face face;
        check(FT_New_Face(lib, fontFile.c_str(), 0, &face), ("opening " + fontFile).c_str());
        fs::create_directories(fs::path(root) / "content" / "pictures");
        fs::create_directories(fs::path(root) / "data");
        std::string table = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<fonts>\n";
        for (const FontPlan& plan : PLANS) {
            Baked b;
            int size = plan.pixelSize;
            for (;; --size) {
                if (size < 8) throw std::runtime_error(std::string("glyphs do not fit on ") + plan.picture);
                b = bake(lib, face, plan, size);
                if (pack(b, plan.sheet)) break;
            }
            std::vector<uint8_t> rgba;
            table += paint(b, plan, rgba);
            writePng(fs::path(root) / "content" / "pictures" / (std::string(plan.picture) + ".png"),
                     plan.sheet, rgba);
            std::printf("%s: %zu glyphs at %d px, line %d px\n", plan.picture, b.glyphs.size(), size,
                        b.lineH);
        }
        table += "</fonts>\n";
        writeText(fs::path(root) / "data" / "fonts.xml", table);
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellorum-fontbake: %s\n", e.what());
        return 1;
    }
    return 0;
}
