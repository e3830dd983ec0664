#pragma once
// The galaxy map's layout: which cells of a column hold planets, where they
// sit, and how each planet looks. The map scene builds its objects from this.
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
};

} // namespace generators
