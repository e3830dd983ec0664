#pragma once
// The galaxy map's layout: which cells of a column hold planets, where they
// sit, and how each planet looks. The map scene builds its objects from this.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace generators {

struct MapPlanet {
    int X = 0, Y = 0; // level coordinates
    bool isMid = false;
    double x = 0, y = 0; // cell point
    double k = 1;        // size factor of the title offset and the picture
    std::string name;
    int frame = 0;
    bool completed = false;
    bool playable = false;
    bool highlight = false; // "map_hl" behind the picture
    bool locked = false;    // "map_lock" on top
};

struct MapDecoration {
    double x = 0, y = 0;
    double scale = 1;
    int frame = 0;
    double rotation = 0;
};

struct MapCell {
    int Xa = 0, Y = 0;
    bool hasPlanet = false;
    MapPlanet planet;
    bool hasDecoration = false;
    MapDecoration decoration;
};

// A route between two planets of the layout (indices into its planet list).
struct MapRoute {
    size_t later = 0, earlier = 0;
    double x = 0, y = 0; // midpoint
    double rotation = 0; // along the line from the later to the earlier planet
    double length = 0;   // (distance - 50 k1 - 50 k2) / 64: scale and repeat of the link
};

struct MapLayout {
    std::vector<MapCell> cells;     // Y = -2..2 outer, X = -4..4 inner
    std::vector<MapPlanet> planets; // in the same order
    std::vector<MapRoute> routes;
    int current = -1;          // index of the current level's planet
    int lastPlayableMain = -1; // last playable main-row planet
};

class GalaxyMap {
  public:
    static constexpr int X_STEP = 210;
    static constexpr int Y_STEP = 120;

    static int mainRow(int Xa);
    static int columnOffset(int Xa);
    // The planet or decoration point of a cell at relative column X; re-seeds.
    static void cellPoint(int Xa, int X, int Y, double& x, double& y);
    // Whether a cell holds a planet (draws for side cells from column 2).
    static bool hasPlanet(int Xa, int Y);
    // A planet's set-up; completed tells whether (X, Y) is won.
    static MapPlanet setUpPlanet(int X, int Y, bool completed, int maxCompletedLevelNum);
    // One cell of the map, in the scene's order of draws.
    static MapCell layoutCell(int Xa, int X, int Y, bool completed, int maxCompletedLevelNum);
    // The 45 cells around column shiftX, the planets and their routes. planetScale is
    // the picture's own scale before the size factor k.
    static MapLayout layout(int shiftX, const std::function<bool(int, int)>& isCompleted,
                            int maxCompletedLevelNum, int currentX, int currentY, double planetScale = 1);
};

} // namespace generators
