/*
 * Converts a tile map between its comma-separated text and columns of numbers, and turns 8 by 8
 * blocks of tiles into textured quads. Reading splits the text at the commas, checks the two
 * counts against the values present, and only then fills the map. For drawing, TileSheet::of works
 * out the cell size in texture coordinates, and buildBlockQuads asks corner where each tile's cell
 * begins. The functions share no state, so they work on their arguments alone.
 */
#include "engine/MTileGridMap.h"

#include <charconv>

#include "engine/system/Arith.h"

namespace engine {

namespace {
// Succeeds only when the whole text is one integer: "12a" stops before the end and fails, as do an
// empty text, a leading space or plus sign, and a number too big for 32 bits. After a failure
// `out` may already hold the leading digits, so callers must not use it.
bool parseInt(std::string_view s, int32_t& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [ptr, ec] = std::from_chars(b, e, out);
    return !s.empty() && ec == std::errc() && ptr == e;
}
} // namespace

TileMap tileMapFromText(std::string_view text) {
    std::vector<std::string_view> values;
    size_t start = 0;
    for (;;) {
        size_t p = text.find(',', start);
        if (p == std::string_view::npos) {
            values.push_back(text.substr(start));
            break;
        }
        values.push_back(text.substr(start, p - start));
        start = p + 1;
    }
    int32_t w = 0, h = 0;
    // The size is tested first because a text without a comma yields just one value, and values[1]
    // would not exist.
    if (values.size() < 2 || !parseInt(values[0], w) || !parseInt(values[1], h))
        throw TileMapFormatError("bad tile map: it must start with the column and row counts");
    if (w < 0 || h < 0)
        throw TileMapFormatError("bad tile map: negative size " + std::to_string(w) + "x" +
                                 std::to_string(h));
    // Every cell is a value of the text, so the map is never larger than its text, except when
    // one side is empty: a few bytes could then ask for millions of empty columns.
    if (w > MAX_TILE_MAP_SIDE || h > MAX_TILE_MAP_SIDE)
        throw TileMapFormatError("bad tile map: " + std::to_string(w) + "x" + std::to_string(h) +
                                 " is larger than " + std::to_string(MAX_TILE_MAP_SIDE) + " cells a side");
    // Multiplied in 64 bits, because the largest sides allowed give 65536 x 65536 = 2^32 cells.
    // The subtraction below cannot wrap, since at least two values are known to be present. The
    // text after the last comma counts as one more value, so "2,2,,6,,," has 5 for its 4 cells;
    // the surplus is ignored.
    const uint64_t cells = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    if (values.size() - 2 < cells)
        throw TileMapFormatError("bad tile map: " + std::to_string(w) + "x" + std::to_string(h) + " needs " +
                                 std::to_string(cells) + " cells, it has " +
                                 std::to_string(values.size() - 2));
    TileMap map(static_cast<size_t>(w), std::vector<int32_t>(static_cast<size_t>(h), -1));
    // Runs on through both loops, so cell (x, y) is value 2 + x * h + y. In "2,2,,6,,," the 6 is
    // value 3, which is column 0, row 1.
    size_t i = 2;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y, ++i) {
            std::string_view v = values[i];
            // An empty value keeps the -1 the map was filled with.
            if (v.empty()) continue;
            if (!parseInt(v, map[static_cast<size_t>(x)][static_cast<size_t>(y)]))
                throw TileMapFormatError("bad tile map: cell (" + std::to_string(x) + ", " +
                                         std::to_string(y) + ") is \"" + std::string(v) + "\"");
        }
    return map;
}

std::string tileMapToText(const TileMap& map) {
    const size_t w = map.size();
    // The first column gives the height for all, so the columns must be equally long or the counts
    // will not match the cells written. A map without columns becomes "0,0,".
    const size_t h = w ? map[0].size() : 0;
    std::string out = std::to_string(w) + "," + std::to_string(h) + ",";
    out.reserve(out.size() + w * h * 3);
    for (const auto& col : map)
        for (int32_t t : col) {
            if (t != -1) out += std::to_string(t);
            out += ',';
        }
    return out;
}

TileSheet TileSheet::of(double textureW, double textureH, double tileW, double tileH, double wField,
                        double hField) {
    TileSheet s;
    const double cw = tileW + 2 * wField;
    const double ch = tileH + 2 * hField;
    // textureW is half the width, hence the doubling. With textureW 512, tileW 80 and wField 24 a
    // cell is 128 wide, so a row holds 1024 / 128 = 8 cells and cellU is 0.125.
    s.perRow = arith::toInt(2 * textureW / cw);
    s.cellU = textureW > 0 ? cw / (2 * textureW) : 0;
    s.cellV = textureH > 0 ? ch / (2 * textureH) : 0;
    return s;
}

void TileSheet::corner(int32_t t, double& u, double& v) const {
    // A sheet narrower than one cell has no rows to divide by.
    if (perRow <= 0) {
        u = v = 0;
        return;
    }
    // floor division, so negative numbers (never drawn) still land somewhere sane
    int32_t row = t >= 0 ? t / perRow : -((-t + perRow - 1) / perRow);
    // With 8 cells per row, tile 10 is row 1, column 2, and tile -1 is row -1, column 7, so the
    // column stays within 0 to 7 even for negative numbers.
    int32_t col = t - row * perRow;
    u = col * cellU;
    v = row * cellV;
}

std::optional<TileBeyond> firstTileBeyond(const TileMap& map, int32_t cells) {
    for (size_t x = 0; x < map.size(); ++x)
        for (size_t y = 0; y < map[x].size(); ++y)
            if (map[x][y] >= cells || map[x][y] < -1)
                return TileBeyond{static_cast<int32_t>(x), static_cast<int32_t>(y), map[x][y]};
    return std::nullopt;
}

int buildBlockQuads(const int32_t (&map8)[8][8], double tileW, double tileH, double wField, double hField,
                    const TileSheet& sheet, float* out) {
    int n = 0;
    const double qw = tileW + 2 * wField;
    const double qh = tileH + 2 * hField;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            int32_t t = map8[c][r];
            // An empty cell does not advance n, so the quads lie in `out` without gaps.
            if (t < 0) continue;
            // The quad is larger than its tile by the field on every side, so neighbouring quads
            // overlap. With 80 unit tiles and a field of 24, column 0 starts at -4 * 80 - 24 =
            // -344 and its quad is 128 wide.
            const double a = (c - 4) * tileW - wField;
            const double b = (4 - r) * tileH + hField;
            double tu, tv;
            sheet.corner(t, tu, tv);
            // Vertices go top-left, bottom-left, top-right, bottom-right. y falls while the
            // texture's v grows, because the sheet is counted from the top. Each tile takes 16
            // floats, so a full block writes 1024.
            const double v[16] = {a,
                                  b,
                                  tu,
                                  tv,
                                  a,
                                  b - qh,
                                  tu,
                                  tv + sheet.cellV,
                                  a + qw,
                                  b,
                                  tu + sheet.cellU,
                                  tv,
                                  a + qw,
                                  b - qh,
                                  tu + sheet.cellU,
                                  tv + sheet.cellV};
            for (int i = 0; i < 16; ++i)
                out[n * 16 + i] = static_cast<float>(v[i]);
            ++n;
        }
    return n;
}

} // namespace engine
