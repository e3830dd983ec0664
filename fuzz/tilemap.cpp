// The tile map text ("tm") of tile grids in the library: reading, writing back (reading and
// writing a map gives the same text), the check for tiles beyond the sheet, and the quads of
// the first block.
#include "FuzzSupport.h"

#include "engine/MTileGridMap.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::TileMap map;
    try {
        map = engine::tileMapFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::TileMapFormatError&) {
        return 0;
    }
    const std::string once = engine::tileMapToText(map);
    const std::string twice = engine::tileMapToText(engine::tileMapFromText(once));
    FUZZ_CHECK(once == twice, once + "\n----\n" + twice);
    (void)engine::firstTileBeyond(map, 64);
    int32_t block[8][8];
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            block[c][r] =
                size_t(c) < map.size() && size_t(r) < map[size_t(c)].size() ? map[size_t(c)][size_t(r)] : -1;
    static float quads[256 * 4];
    const engine::TileSheet sheet = engine::TileSheet::of(256, 64, 50, 50, 2, 2);
    const int n = engine::buildBlockQuads(block, 50, 50, 2, 2, sheet, quads);
    FUZZ_CHECK(n >= 0 && n <= 64, std::to_string(n));
    return 0;
}
