/*
 * Turns map coordinates into a level held in static state. generate seeds the shared generator,
 * picks the alien sizes and their stats, repaints the textures, and makes the name and crew
 * counts; a preview stops there, while a full run goes on to the rock map, tile indices, spies and
 * resources. Nearly every step consumes draws from one stream, so adding, dropping or moving a
 * draw changes what follows until the next reseed. Texture and crew repaints are skipped while
 * their stored keys still match.
 */
#include "Galaxy.h"

#include "AlienSettings.h"
#include "Random.h"
#include "engine/system/Arith.h"
#include "engine/system/MLocale.h"
#include "gameObjects/Background.h"

#include <algorithm>
#include <cmath>

// Empty pieces between commas are kept, so the result has at least one entry and rndElement can
// divide by its size.
std::vector<std::string> Galaxy::splitTable(const std::string& key) {
    // A key without text stands for itself, so the table is then that one word.
    const std::string text = engine::system::MLocale::g(key);
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(',', from);
        if (at == std::string::npos) {
            out.push_back(text.substr(from));
            break;
        }
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

void Galaxy::init() {
    starts = splitTable("GALAXY_S");
    ends = splitTable("GALAXY_E");
    vowels = splitTable("GALAXY_GL");
    consonants = splitTable("GALAXY_SO");
    letters = vowels;
    letters.insert(letters.end(), consonants.begin(), consonants.end());
}

// Only table entries of exactly one byte are compared.
bool Galaxy::isVowel(char c) {
    for (const std::string& v : vowels)
        if (v.size() == 1 && v[0] == c) return true;
    return false;
}

std::string Galaxy::rndElement(const std::vector<std::string>& table) {
    const int i = arith::toInt(Random::g() / 117.0);
    return table[static_cast<size_t>(i % static_cast<int>(table.size()))];
}

// Puts a random consonant between two touching vowels, or a random vowel between two touching
// consonants. A draw is taken only in those cases, so the syllable tables affect how many draws a
// name uses.
void Galaxy::attachToName(std::string& s, const std::string& syllable) {
    if (!s.empty() && !syllable.empty()) {
        const bool a = isVowel(s.back());
        const bool b = isVowel(syllable.front());
        if (a && b)
            s += rndElement(consonants);
        else if (!a && !b)
            s += rndElement(vowels);
    }
    s += syllable;
}

void Galaxy::generateName(int seed, bool isDouble) {
    if (!inited()) init();
    // Only the outer call seeds. The inner call for a double name continues the stream; seeding
    // again would replay the outer call's draws.
    if (!isDouble) Random::seed(static_cast<double>(seed) + nameSeedShift);
    const bool inner = isDouble;
    if (!isDouble) isDouble = (Random::g() & 15) <= 2;
    std::string n;
    if (!isDouble)
        n += rndElement(starts);
    else if ((Random::g() & 15) > 3)
        n += rndElement(starts);
    const int k = Random::g() % 100;
    if (!isDouble && k >= 15) attachToName(n, rndElement(letters));
    if (!isDouble) {
        attachToName(n, rndElement(ends));
    } else if ((Random::g() & 15) > 3 || n.empty()) {
        // Half of a double name may lack its start or its end, but a half without a start is given
        // an end, so it does not stay without syllables.
        attachToName(n, rndElement(ends));
    }
    if (isDouble && !inner) {
        const std::string first = n;
        generateName(seed, true);
        // The inner call has left its half in name, and that half goes in front.
        name = name + "-" + first;
        return;
    }
    if (!isDouble && (Random::g() & 15) < 2) {
        n += "-";
        n += std::to_string(arith::toInt(1 + arith::rem(Random::g(), 9)));
    }
    name = n;
}

void Galaxy::clearTile(int x, int y) {
    if (map.inside(x, y)) map.set(x, y, false);
}

// A rock cell's index adds 1, 2, 4 and 8 for an open side at right, above, left and below, so rock
// open at right and below gets 9. Cells outside the grid count as open. The sweep runs column by
// column, which fixes the order of its draws.
void Galaxy::refreshMapTileView(TileSweepTrace* trace) {
    if (trace) *trace = {};
    tiles.assign(static_cast<size_t>(W) * static_cast<size_t>(H), -1);
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            int t = -1;
            if (cell(x, y)) {
                t = (cell(x + 1, y) ? 0 : 1) + (cell(x, y - 1) ? 0 : 2) + (cell(x - 1, y) ? 0 : 4) +
                    (cell(x, y + 1) ? 0 : 8);
                if (t == 15) {
                    // Removing the cell during the sweep changes no other index, since none of its
                    // four neighbours is rock.
                    map.set(x, y, false);
                    t = -1;
                    if (trace) trace->removed.emplace_back(x, y);
                } else if (t == 0) {
                    if (trace) ++trace->enclosedDraws;
                    // Isolated cells never keep index 15, so it is free to serve as a second tile
                    // for enclosed rock.
                    if ((Random::g() & 1) == 1) t = 15;
                }
            }
            tiles[static_cast<size_t>(x) * H + y] = t;
        }
    }
}

bool Galaxy::isGround(double x, double y) {
    // Tested before the division, because -10 / 50 = -0.2 would truncate to cell 0.
    if (x < 0 || y < 0) return false;
    return cell(arith::toInt(x / 50), arith::toInt(y / 50));
}

ColorMatrix Galaxy::previewMatrix(const ColorMatrix& f) {
    // Each average is the weight of one input channel over the three output colours. Green output
    // then gets four times the weight of red and blue, and the offsets are dropped.
    const double a = (f[0] + f[5] + f[10]) / 3, b = (f[1] + f[6] + f[11]) / 3, c = (f[2] + f[7] + f[12]) / 3;
    return {0.5 * a, 0.5 * b, 0.5 * c, 0, 0, 2 * a, 2 * b, 2 * c, 0, 0,
            0.5 * a, 0.5 * b, 0.5 * c, 0, 0, 0,     0,     0,     1, 0};
}

LevelRepaint Galaxy::planLevelRepaint(int levelSeed) {
    LevelRepaint p;
    Random::seed(static_cast<double>(levelSeed) + 1332);
    ColorMatrix& G = p.G;
    G = {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // Each assignment takes the next draw, so these statements must keep their order for a seed to
    // give the same colours.
    G[0] = Random::rnd() * 0.3 + 0.2;
    G[1] = Random::rnd();
    G[5] = Random::rnd() * 0.3 + 0.1;
    G[6] = Random::rnd();
    G[10] = Random::rnd() * 0.3;
    G[11] = Random::rnd();
    p.tilesetIndex = arith::toInt(arith::rem(Random::g() / 117.0, 4));
    p.tileset = tilesets[static_cast<size_t>(p.tilesetIndex)];
    // G2 shares G's drawn red and green columns; only its blue column is replaced, by the
    // background colour.
    p.G2 = G;
    p.G2[2] = gameObjects::Background::spaceR;
    p.G2[7] = gameObjects::Background::spaceG;
    p.G2[12] = gameObjects::Background::spaceB;
    ColorMatrix& A = p.A;
    A = {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    for (int row = 0; row < 3; ++row) {
        A[row * 5] = Random::rnd() * 0.7;
        A[row * 5 + 1] = Random::rnd() * 0.7 + 0.2;
    }
    p.neckFrame = Random::g();
    p.eyes = Random::g();
    return p;
}

bool Galaxy::recreateTextures(int levelSeed) {
    if (levelSeed + 1332 == currentTextures && isGrayScale == currentIsGrayscqle) return false;
    currentTextures = levelSeed + 1332;
    currentIsGrayscqle = isGrayScale;
    lastRepaint = planLevelRepaint(levelSeed);
    if (painter) painter(lastRepaint);
    recreateFriendsColors();
    return true;
}

void Galaxy::hueColor0_6(double h, double& R, double& G, double& B) {
    R = G = B = 0;
    // f is the position inside the sector: h = 1.25 gives sector 1 with f = 0.25, so R = 0.75 and
    // G = 1. An h below 0 or from 6 up leaves black.
    const double f = h - std::floor(h);
    switch (arith::toInt(std::floor(h))) {
    case 0:
        R = 1;
        G = f;
        break;
    case 1:
        R = 1 - f;
        G = 1;
        break;
    case 2:
        G = 1;
        B = f;
        break;
    case 3:
        G = 1 - f;
        B = 1;
        break;
    case 4:
        B = 1;
        R = f;
        break;
    case 5:
        B = 1 - f;
        R = 1;
        break;
    default:
        break;
    }
}

bool Galaxy::recreateFriendsColors(bool force) {
    // The stored mode starts as true, so the first call in colour mode gets past this test and
    // draws.
    if (!force && isGrayScale == currentFriendsIsGrayscqle) return false;
    currentFriendsIsGrayscqle = isGrayScale;
    double R = 0, G = 0, B = 0;
    hueColor0_6(Random::rnd() * 6, R, G, B);
    friendsColor = {R, 0, 1, 0, 0, G, 0, 1, 0, 0, B, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    friendsColor[1] = Random::rnd() * 0.2 + 0.8;
    friendsColor[6] = Random::rnd() * 0.2 + 0.8;
    friendsColor[11] = Random::rnd() * 0.2 + 0.8;
    if (friendsPainter) friendsPainter(friendsColor);
    return true;
}

void Galaxy::recreateTexturesAfterContextLose() {
    // Repainted in the colour mode they were painted in (a preview stays green).
    const bool mode = isGrayScale;
    if (SEED > 0) {
        // Breaks the match with the stored key, so recreateTextures does not return early.
        currentTextures = -1;
        isGrayScale = currentIsGrayscqle;
        recreateTextures(SEED);
    }
    isGrayScale = currentFriendsIsGrayscqle;
    // Forced, because the mode was just set equal to the stored one and the repaint would
    // otherwise be skipped.
    recreateFriendsColors(true);
    isGrayScale = mode;
}

namespace {

int countContaining(const std::string& list, const std::string& what) {
    int n = 0;
    size_t from = 0;
    for (;;) {
        size_t at = list.find('#', from);
        std::string entry = list.substr(from, at == std::string::npos ? std::string::npos : at - from);
        // The search starts at index 1, so a match at the very start of an entry is not counted.
        // An entry counts once however often it matches.
        if (entry.find(what, 1) != std::string::npos) ++n;
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return n;
}

} // namespace

void Galaxy::placeResources(int S, int L, GenerationTrace* trace) {
    auto place = [](const std::string& what) {
        generators::ResourceSpot at = mapGenerator.placeResource();
        resources.push_back({what, at.x, at.y});
    };
    // A seed of its own makes these draws independent of how many the map, sweep and spies took.
    Random::seed(static_cast<double>(S) + 77);
    if (L > 1) {
        const double box = Random::rnd();
        if (trace) trace->containerDraw = box;
        if (box > CONTAINERS_Q) place("res_cont");
    }
    const double r = Random::rnd();
    // Squaring r favours small counts: at level 10, r = 0.5 gives 3 + 5 + 10 = 18.
    const int plain = arith::toInt(15 * r * r) + 5 + L;
    if (trace) {
        trace->resourcesGenerated = true;
        trace->plainDraw = r;
        trace->plainCount = plain;
    }
    for (int i = 0; i < plain; ++i)
        place("");
    if (L > 3) {
        for (const char* c : {"res_G", "res_R", "res_B"}) {
            const int32_t v = Random::g();
            if (trace) trace->colourDraws.push_back(v);
            if (arith::rem(v, 2) == 1) place(c);
        }
    }
    for (int i = 0; i < enginersCount; ++i)
        place("res_enginer");
    for (int i = 0; i < pilotsCount; ++i)
        place("res_aust");
}

void Galaxy::generate(int levelX, int levelY, bool preViewOnly, const LevelInput& in) {
    const int S = xyToSeed(levelX, levelY);
    SEED = S;
    const int L = xyToLevelNum(levelX, levelY);

    // Drawn before the level seed is set, so it depends on the generator's state on entry and not
    // on the coordinates alone.
    rewardCrystals = arith::toInt(10 + arith::rem(Random::g(), 7) + L / 2.0 + L / 10.0);
    Random::seed(S);
    const int baseHP = 1 + arith::toInt(std::min(L / 10.0, 3.0));

    smallPresent = midPresent = bigPresent = true;
    if (L >= 4) {
        const int k = Random::g() & 7;
        // k up to 4 gives 0, 5 gives 1, and 6 or 7 gives 2, so at least one of the three sizes
        // stays present.
        const int n = arith::toInt(k * k / 18.0);
        for (int i = 0; i < n; ++i) {
            const int v = Random::g() & 127;
            if (v < 42)
                smallPresent = false;
            else if (v < 84)
                midPresent = false;
            else
                bigPresent = false;
        }
    } else if (L >= 2) {
        bigPresent = false;
    } else {
        bigPresent = false;
        midPresent = false;
    }

    AlienSettings::settingsSmall.init(1, L, baseHP);
    // An absent size keeps the record of an earlier level, so the present flags must be checked
    // before its stats are used.
    if (midPresent) AlienSettings::settingsMiddle.init(8, L, baseHP);
    if (bigPresent) AlienSettings::settingsBig.init(64, L, baseHP);

    bulletType = (Random::g() & 15) + 2;

    AlienSettings::globalTargetSpeed1 = 0.008 + Random::rnd() * 0.004;
    AlienSettings::globalTargetSpeed2 = 0.00203 + Random::rnd() * 0.002;
    if (Random::g() % 2 == 0) AlienSettings::globalTargetSpeed1 = -AlienSettings::globalTargetSpeed1;

    isGrayScale = preViewOnly;
    recreateTextures(S);
    isGrayScale = false;

    AlienSettings::resSapwnQuantity = L == 0 ? 6 : (L < 4 ? 16 : 90);

    // Seeds again, so the draws from here on are the same whether or not the repaint above was
    // skipped.
    generateName(S);

    // The two crew draws are taken on every visit, so a revisited level keeps its size (the
    // height draw follows them); with a saved list the counts found in it replace them.
    enginersCount = 0;
    pilotsCount = 0;
    if (L > 1) {
        // Yields 0 or 1: a draw of 0.8 gives 1.13 and so 1, a draw of 0.5 gives 0.83 and so 0.
        enginersCount = arith::toInt(Random::rnd() + ENGINERS_Q);
        enginersCount = std::min(enginersCount, 40 - in.hangarEngineers);
        pilotsCount = arith::toInt(Random::rnd() + PILOTS_Q);
        pilotsCount = std::min(pilotsCount, 45 - in.portSize);
    }
    if (in.savedResources) {
        enginersCount = pilotsCount = 0;
        if (*in.savedResources != "empty") {
            pilotsCount = countContaining(*in.savedResources, "res_aust");
            enginersCount = countContaining(*in.savedResources, "res_enginer");
        }
    }

    // A preview has already replaced SEED, the name and the stats, while the map, tiles, spies and
    // resources still belong to the last full generation.
    if (preViewOnly) return;

    mapGenerator.generateSize(L, in.shipHeight);
    tiles.assign(static_cast<size_t>(W) * static_cast<size_t>(H), -1);
    galaxyPower = 26 + 20.0 * L;
    map.resize(W, H);
    if (in.trace) *in.trace = {};
    mapGenerator.generateMap(map, S, in.trace ? &in.trace->map : nullptr, in.noise);

    // Opens a block of 7 by 7 cells around the ship's start. It must precede the tile sweep, or
    // the indices along the new edge would not show the open sides.
    const int cx = arith::toInt(mapGenerator.shipStartX / 50);
    const int cy = arith::toInt(mapGenerator.shipStartY / 50);
    for (int x = cx - 3; x <= cx + 3; ++x)
        for (int y = cy - 3; y <= cy + 3; ++y)
            if (map.inside(x, y)) map.set(x, y, false);

    refreshMapTileView(in.trace ? &in.trace->sweep : nullptr);

    spies.clear();
    const int32_t sg = Random::g();
    if (in.trace) in.trace->spyDraw = sg;
    // Level 0 is split off to avoid a remainder by zero. The first spy needs a remainder of 15, so
    // level 16 at least, and the second needs 30, so level 31.
    const int nSpies = L == 0 ? 0 : arith::toInt(std::min(2.0, arith::rem(sg, L) / 15.0));
    for (int i = 0; i < nSpies; ++i) {
        const int row = arith::toInt(H / 5.0 + arith::rem(Random::g(), H * 0.6));
        int col = arith::toInt(W / 2.0);
        const bool right = (Random::g() & 1) != 0;
        // Both walks end on the wall's face: to the right, col is the rock cell, whose left edge
        // is x; to the left, it is the open cell beside the rock. Without rock in the row they end
        // at W and 0.
        if (right) {
            while (col < W && !cell(col, row))
                col += 1;
        } else {
            while (col >= 0 && !cell(col, row))
                col -= 1;
            col += 1;
        }
        spies.push_back({col, row, right});
    }

    resources.clear();
    // With a saved list, only the fuel cans below are added to resources here.
    if (!in.savedResources) placeResources(S, L, in.trace);

    Random::seed(arith::toInt(in.fuelRandom * 100000));
    // Levels 0 and 1 get no fuel, level 5 gets 2, and level 8 and up get 4.
    const int fuel = arith::toInt(std::min(4.0, L / 2.0));
    for (int i = 0; i < fuel; ++i) {
        generators::ResourceSpot at = mapGenerator.placeResource();
        resources.push_back({"res_f", at.x, at.y});
    }
}
