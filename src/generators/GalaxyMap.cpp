/*
 * Lays out a window of the galaxy map from hashes and seeds of the absolute column and row, so a
 * cell keeps its look when the window shifts. Each cell is tested for a planet, then set up and
 * positioned; the finished planets are then paired into routes. The helpers re-seed the shared
 * generator, so the order of calls inside a cell matters.
 */
#include "generators/GalaxyMap.h"

#include "Galaxy.h"
#include "Random.h"
#include "engine/system/Arith.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace generators {

int GalaxyMap::mainRow(int Xa) {
    if (Xa == 0) return 0;
    // The product is made in double so that a large hash cannot overflow int. A non-negative hash
    // gives rows -2 to 2: hash 4 gives 12 rem 5 = 2, row 0.
    return arith::toInt(arith::rem(static_cast<double>(Random::hash(Xa)) * 3, 5)) - 2;
}

// Averages three hashes, and neighbouring columns share two of them, so the offset drifts from
// column to column instead of jumping.
int GalaxyMap::columnOffset(int Xa) {
    const double a = arith::rem(static_cast<double>(Random::hash(Xa + 1)), 280);
    const double b = arith::rem(static_cast<double>(Random::hash(Xa + 2)), 280);
    const double c = arith::rem(static_cast<double>(Random::hash(Xa)), 280);
    return arith::toInt((a + b + c) / 3 - 140);
}

void GalaxyMap::cellPoint(int Xa, int X, int Y, double& x, double& y) {
    const int o = columnOffset(Xa);
    // Seeded by the absolute column; X only shifts the result. For X = 1 and a first draw of 100,
    // x is 375 + 210 + 100 - 70 = 615.
    Random::seed(Galaxy::xyToSeed(Xa, Y));
    x = 375 + X_STEP * X + (Random::g() % 140) - 70;
    y = 240 + Y_STEP * Y + o + (Random::g() % 40) - 20;
}

bool GalaxyMap::hasPlanet(int Xa, int Y) {
    const int m = mainRow(Xa);
    // Seeded before any return, because layoutCell goes on drawing from here when the cell is
    // empty.
    Random::seed(Xa * 3 + Y * 2375);
    if (Y == m) return Xa >= 0 && Xa <= Galaxy::MAXLEVEL;
    if (Xa > Galaxy::MAXLEVEL || Xa < 0 || std::abs(Y - m) > 1) return false;
    if (Xa < 2) return false;
    // Side cells next to the main row hold a planet for 156 of the 256 values.
    return (Random::g() & 255) >= 100;
}

MapPlanet GalaxyMap::setUpPlanet(int X, int Y, bool completed, int maxCompletedLevelNum) {
    MapPlanet p;
    p.X = X;
    p.Y = Y;
    p.isMid = Y == mainRow(X);
    const int S = Galaxy::xyToSeed(X, Y);
    const int level = Galaxy::xyToLevelNum(X, Y);
    Random::seed(S);
    p.k = 1 - Random::rnd() * 0.5;
    Galaxy::generateName(S);
    // generateName leaves its result in a static, so it is copied before another planet overwrites
    // it.
    p.name = Galaxy::name;
    p.completed = completed;
    // Frame 0 is kept for completed planets; the others get 1 to 7, falling as the level rises.
    // Level 63 with a draw of 0.5 gives 7 - 3.25, frame 3.
    p.frame = completed ? 0 : arith::toInt(7 - std::min(6.0, (level / 126.0 + Random::rnd() * 0.3) * 5));
    // With 5 as the highest completed level, an uncompleted level 6 is playable and highlighted,
    // an uncompleted level 4 is only playable, and level 7 is locked.
    p.playable = !completed && maxCompletedLevelNum >= level - 1;
    p.highlight = p.playable && maxCompletedLevelNum == level - 1;
    p.locked = !p.playable && !completed;
    return p;
}

MapCell GalaxyMap::layoutCell(int Xa, int X, int Y, bool completed, int maxCompletedLevelNum) {
    MapCell c;
    c.Xa = Xa;
    c.Y = Y;
    c.hasPlanet = hasPlanet(Xa, Y);
    if (!c.hasPlanet) {
        if ((Random::g() & 3) == 0) {
            c.hasDecoration = true;
            // This re-seeds, so the scale, frame and rotation below continue from the position's
            // draws.
            cellPoint(Xa, X, Y, c.decoration.x, c.decoration.y);
            c.decoration.scale = 0.5 + Random::rnd() * 0.7;
            c.decoration.frame = Random::g() & 1;
            c.decoration.rotation = Random::rnd() - 0.5;
        }
        return c;
    }
    c.planet = setUpPlanet(Xa, Y, completed, maxCompletedLevelNum);
    cellPoint(Xa, X, Y, c.planet.x, c.planet.y);
    return c;
}

MapLayout GalaxyMap::layout(int shiftX, const std::function<bool(int, int)>& isCompleted,
                            int maxCompletedLevelNum, int currentX, int currentY, double planetScale) {
    MapLayout out;
    for (int Y = -2; Y <= 2; ++Y) {
        for (int X = -4; X <= 4; ++X) {
            const int Xa = X + shiftX;
            // The range is tested before the callback, which is not asked about columns outside
            // the galaxy. Without a callback nothing counts as completed.
            const bool done = Xa >= 0 && Xa <= Galaxy::MAXLEVEL && isCompleted && isCompleted(Xa, Y);
            MapCell c = layoutCell(Xa, X, Y, done, maxCompletedLevelNum);
            if (c.hasPlanet) {
                const int index = static_cast<int>(out.planets.size());
                if (Xa == currentX && Y == currentY) out.current = index;
                // Later matches overwrite earlier ones. The scan goes row by row, so the last
                // match need not be the rightmost.
                if (c.planet.playable && c.planet.isMid) out.lastPlayableMain = index;
                out.planets.push_back(c.planet);
            }
            out.cells.push_back(c);
        }
    }
    for (size_t i = out.planets.size(); i-- > 0;) {
        // With j below i each pair is visited once, and no planet is paired with itself.
        for (size_t j = 0; j < i; ++j) {
            const MapPlanet& a = out.planets[i];
            const MapPlanet& b = out.planets[j];
            const bool sameColumn = a.X == b.X && std::abs(a.Y - b.Y) == 1;
            const bool mainNeighbours = a.isMid && b.isMid && std::abs(a.X - b.X) == 1;
            if (!sameColumn && !mainNeighbours) continue;
            MapRoute r;
            r.later = i;
            r.earlier = j;
            r.x = (a.x + b.x) / 2;
            r.y = (a.y + b.y) / 2;
            r.rotation = std::atan2(b.y - a.y, b.x - a.x);
            const double d = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
            // Trims both planets' radii from the line: d = 220 with k of 1 and 0.8 at scale 1
            // leaves 130, a length of about 2.03.
            r.length = (d - 50 * a.k * planetScale - 50 * b.k * planetScale) / 64;
            out.routes.push_back(r);
        }
    }
    return out;
}

} // namespace generators
