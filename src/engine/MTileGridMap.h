#pragma once
// The tile map of a tile grid as data: W columns of H tile numbers (-1 empty),
// its text form in the library, and where a tile sits on the tile sheet.
//
// Text form: "W,H," then every cell column by column (all rows of column 0,
// then column 1, ...), each as its number followed by "," or a lone "," when
// empty. A 2 by 2 map with tile 6 at column 0, row 1 is "2,2,,6,,,".
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// map[x][y]: column x, row y.
using TileMap = std::vector<std::vector<int32_t>>;

class TileMapFormatError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The longest side a map may have (the drawn area is 1024 cells a side).
inline constexpr int32_t MAX_TILE_MAP_SIDE = 65536;

// Throws TileMapFormatError for counts or cells that are not integers, negative
// counts, a side longer than MAX_TILE_MAP_SIDE, or fewer than W x H cell values.
TileMap tileMapFromText(std::string_view text);
std::string tileMapToText(const TileMap& map);

// Cells of the tile sheet: each (tileW + 2 wField) by (tileH + 2 hField) units,
// row by row from the top-left. textureW/H are half the texture's size in units.
struct TileSheet {
    int32_t perRow = 0; // cells per sheet row
    double cellU = 0;   // cell size in texture coordinates
    double cellV = 0;

    static TileSheet of(double textureW, double textureH, double tileW, double tileH, double wField,
                        double hField);
    // Top-left corner of tile t's cell in texture coordinates.
    void corner(int32_t t, double& u, double& v) const;
};

// The first cell (column by column) whose tile is not a cell of a sheet of
// `cells` cells; none when every tile fits.
struct TileBeyond {
    int32_t x = 0, y = 0, tile = 0;
};
std::optional<TileBeyond> firstTileBeyond(const TileMap& map, int32_t cells);

// One 8 by 8 block's quads (x, y, u, v; four vertices per non-empty tile),
// relative to the block's centre with y pointing up. map8[c][r]. Returns the
// number of tiles written into `out` (which needs room for 256 vertices).
int buildBlockQuads(const int32_t (&map8)[8][8], double tileW, double tileH, double wField, double hField,
                    const TileSheet& sheet, float* out);

} // namespace engine
