#include "gameObjects/Background.h"

#include "Random.h"
#include "engine/system/Arith.h"

#include <cmath>

namespace gameObjects {

int Background::currentTextures = -1;
int Background::lastSeed = -1;
double Background::spaceR = 0;
double Background::spaceG = 0;
double Background::spaceB = 0;
void (*Background::painter)(const SpaceTextures&) = nullptr;

bool Background::createBGtextures(int seed) {
    if (seed == -1) {
        currentTextures = -1;
        seed = lastSeed;
    } else {
        lastSeed = seed;
    }
    if (seed == currentTextures) return false;
    currentTextures = seed;
    Random::seed(seed);
    spaceR = (arith::rem(Random::g(), 40) + 20) / 255.0;
    spaceG = (arith::rem(Random::g(), 24) + 12) / 255.0;
    spaceB = (arith::rem(Random::g(), 40) + 20) / 255.0;
    SpaceTextures t;
    t.stars = {1, 1, spaceR, 0, 0, 1, 1, spaceG, 0, 0, 1, 1, spaceB, 0, 0, 0, 0, 0, 1, 0};
    for (Matrix& m : t.planets) {
        const double a = Random::rnd() * 0.3 + 0.2, b = Random::rnd() * 0.3 + 0.2;
        const double c = Random::rnd() * 0.3 + 0.2, d = Random::rnd() * 0.3 + 0.2;
        const double e = Random::rnd() * 0.3 + 0.2, f = Random::rnd() * 0.3 + 0.2;
        m = {a, b, spaceR, 0, 0, c, d, spaceG, 0, 0, e, f, spaceB, 0, 0, 0, 0, 0, 1, 0};
    }
    if (painter) painter(t);
    return true;
}

Background::Layout Background::seed(int s, const std::vector<double>& planetScales, bool texturesOnly) {
    Layout out;
    if (!texturesOnly) {
        Random::seed(s);
        const double k = 1 + arith::rem(Random::g(), 100) / 100.0;
        const double angle = arith::rem(Random::g(), 600) / 600.0 * 2 * M_PI;
        out.drift.sx = std::sin(angle) * k;
        out.drift.sy = std::cos(angle) * k;
        double grow = 0.5;
        for (double current : planetScales) {
            PlanetLayout p;
            p.vx = out.drift.sx * current * 0.04;
            p.vy = out.drift.sy * current * 0.04;
            p.x = arith::rem(Random::g(), 750);
            p.y = arith::rem(Random::g(), 480);
            p.scale = 0.3 + arith::rem(Random::g(), 100) / 100.0 * grow;
            out.planets.push_back(p);
            grow += 0.5;
        }
    }
    createBGtextures(s);
    return out;
}

} // namespace gameObjects
