#pragma once
// Keeps hand-edited tile grids consistent: setting one cell recomputes it and
// its four neighbours from which cells are ground.
#include "engine/MTileGridMap.h"

#include <string>
#include <vector>

class TileGridProcessor {
  public:
    static constexpr int GROUND = 1;
    static const std::vector<std::string>& typeNames(); // index = type

    // Type of a cell: GROUND when its tile is 0 or more, 0 when empty or outside.
    static int typeAt(const engine::TileMap& grid, int x, int y);
    // Sets (x, y) to the given type, then recomputes the cells below, above,
    // left and right with their current type.
    static void onTileEditCallback(engine::TileMap& grid, int x, int y, int type);

  private:
    static void recompute(engine::TileMap& grid, int x, int y, int type);
};
