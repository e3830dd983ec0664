/*
 * Stores in each ground cell a number from 0 to 15 that tells which of its four sides are open,
 * and -1 in an empty cell. An edit marks the cell first and then renumbers it and its direct
 * neighbours; diagonal cells do not enter the sum and need no update.
 */
#include "TileGridProcessor.h"

const std::vector<std::string>& TileGridProcessor::typeNames() {
    static const std::vector<std::string> names = {"empty", "ground"};
    return names;
}

int TileGridProcessor::typeAt(const engine::TileMap& grid, int x, int y) {
    if (x < 0 || static_cast<size_t>(x) >= grid.size()) return 0;
    const auto& col = grid[static_cast<size_t>(x)];
    // Each column is checked against its own length. Outside counts as empty, so ground at the
    // border has an open side there.
    if (y < 0 || static_cast<size_t>(y) >= col.size()) return 0;
    return col[static_cast<size_t>(y)] >= 0 ? GROUND : 0;
}

void TileGridProcessor::recompute(engine::TileMap& grid, int x, int y, int type) {
    if (x < 0 || static_cast<size_t>(x) >= grid.size()) return;
    auto& col = grid[static_cast<size_t>(x)];
    if (y < 0 || static_cast<size_t>(y) >= col.size()) return;
    if (type != GROUND) {
        col[static_cast<size_t>(y)] = -1;
        return;
    }
    // Open sides add 1 for right, 2 for above, 4 for left and 8 for below. Ground only to the
    // right and below gives 2 + 4 = 6; a lone cell gives 15.
    col[static_cast<size_t>(y)] =
        (typeAt(grid, x + 1, y) == GROUND ? 0 : 1) + (typeAt(grid, x, y - 1) == GROUND ? 0 : 2) +
        (typeAt(grid, x - 1, y) == GROUND ? 0 : 4) + (typeAt(grid, x, y + 1) == GROUND ? 0 : 8);
}

void TileGridProcessor::onTileEditCallback(engine::TileMap& grid, int x, int y, int type) {
    // Mark the edited cell first so that its neighbours see its new type.
    if (x >= 0 && static_cast<size_t>(x) < grid.size() && y >= 0 &&
        static_cast<size_t>(y) < grid[static_cast<size_t>(x)].size())
        grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = type == GROUND ? 0 : -1;
    recompute(grid, x, y, type);
    recompute(grid, x, y + 1, typeAt(grid, x, y + 1));
    recompute(grid, x, y - 1, typeAt(grid, x, y - 1));
    recompute(grid, x - 1, y, typeAt(grid, x - 1, y));
    recompute(grid, x + 1, y, typeAt(grid, x + 1, y));
}
