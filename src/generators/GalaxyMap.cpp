#include "generators/GalaxyMap.h"

#include "Galaxy.h"
#include "Random.h"
#include "engine/system/Arith.h"

#include <algorithm>
#include <cstdlib>

namespace generators {

int GalaxyMap::mainRow(int Xa) {
    if (Xa == 0) return 0;
    return arith::toInt(arith::rem(static_cast<double>(Random::hash(Xa)) * 3, 5)) - 2;
}

int GalaxyMap::columnOffset(int Xa) {
    const double a = arith::rem(static_cast<double>(Random::hash(Xa + 1)), 280);
    const double b = arith::rem(static_cast<double>(Random::hash(Xa + 2)), 280);
    const double c = arith::rem(static_cast<double>(Random::hash(Xa)), 280);
    return arith::toInt((a + b + c) / 3 - 140);
}

void GalaxyMap::cellPoint(int Xa, int X, int Y, double& x, double& y) {
    const int o = columnOffset(Xa);
    Random::seed(Galaxy::xyToSeed(Xa, Y));
    x = 375 + X_STEP * X + (Random::g() % 140) - 70;
    y = 240 + Y_STEP * Y + o + (Random::g() % 40) - 20;
}

bool GalaxyMap::hasPlanet(int Xa, int Y) {
    const int m = mainRow(Xa);
    Random::seed(Xa * 3 + Y * 2375);
    if (Y == m) return Xa >= 0 && Xa <= Galaxy::MAXLEVEL;
    if (Xa > Galaxy::MAXLEVEL || Xa < 0 || std::abs(Y - m) > 1) return false;
    if (Xa < 2) return false;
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
    p.name = Galaxy::name;
    p.completed = completed;
    p.frame = completed ? 0
                        : arith::toInt(7 - std::min(6.0, (level / 126.0 + Random::rnd() * 0.3) * 5));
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

} // namespace generators
