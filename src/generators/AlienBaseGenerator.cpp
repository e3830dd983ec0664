/*
 * Turns a level number, level row and seed into a finished list of placements. Once the anchor is
 * found, random piece names are queued and fed one by one through a cursor that fills a row
 * outwards from the centre, then moves down. Each piece is mirrored and each finished row gets
 * side walls. The cursor, the last row and column and the wall count are state shared by these
 * steps, and the order of the draws decides the result.
 */
#include "generators/AlienBaseGenerator.h"

#include "Random.h"
#include "engine/system/Arith.h"

#include <algorithm>

namespace generators {

void AlienBaseGenerator::place(const std::string& name, int cx, int cy) {
    BasePlacement p;
    p.type = BasePlacement::PIECE;
    p.name = name;
    p.cx = cx;
    p.cy = cy;
    p.x = arith::toInt(plan.X + 60.0 * cx);
    p.y = arith::toInt(plan.Y + 55.0 * cy);
    plan.placements.push_back(p);
}

// Only the left wall's point is stored, 45 beyond the row's last column: col 2 gives X - 165.
void AlienBaseGenerator::sideWalls(int row, int col) {
    BasePlacement p;
    p.type = BasePlacement::SIDEWALLS;
    p.row = row;
    p.lastCol = col;
    p.x = arith::toInt(plan.X - 60.0 * col - 45);
    p.y = arith::toInt(plan.Y + 55.0 * row);
    plan.placements.push_back(p);
    // Every pair after the first of a base takes one draw.
    if (sideWallsPlaced++ > 0) Random::g();
}

// A piece in column 0 is its own mirror and is placed once. A row gets its walls when a piece of
// another row arrives, since only then is its last column known.
void AlienBaseGenerator::symmetric(const std::string& name, int cx, int cy) {
    place(name, cx, cy);
    if (cx != 0) place(name, -cx, cy);
    if (cy != lastRow) {
        sideWalls(lastRow, lastCol);
        lastRow = cy;
    }
    lastCol = cx;
}

void AlienBaseGenerator::nextPiece(const std::string& name) {
    symmetric(name, curX, curY);
    curX += 1;
    const int width = std::min(6, 2 + arith::toInt(L / 8.0));
    // Every piece takes this draw, even when the row goes on. At L = 10 width is 3, so the row
    // ends once curX passes 2, 3 or 4.
    if (curX > 2 + Random::g() % width) {
        curX = 0;
        curY += 1;
    }
}

BaseNumbers AlienBaseGenerator::numbers(int L) {
    BaseNumbers n;
    n.pieceDamage = arith::toInt(1 + L / 10.0);
    n.pieceHPMultiplier = L;
    n.rayDamage = arith::toInt(1 + L / 5.0);
    n.rayRecharge = std::max(60, 240 - 5 * L);
    n.beamerDamageBonus = arith::toInt(L / 3.0);
    n.beamerCooldown = std::min(4, 20 - L);
    n.grabberRearm = std::max(70, 300 - 12 * L);
    static constexpr int intro[3] = {7, 55, 57};
    n.bossIntro = intro[L % 3];
    n.bossLoop = 6;
    return n;
}

double AlienBaseGenerator::findAnchorY(double x, double y,
                                       const std::function<bool(double, double)>& isGround, int* tried) {
    int n = 0;
    while (y > -100) {
        ++n;
        // From y = 200 without rock the points are 200, 150, 100 and 50; y < 75 stops the search
        // there after 4 tries.
        if (y < 75 || isGround(x - 75, y) || isGround(x + 75, y) || isGround(x, y)) break;
        y -= 50;
    }
    if (tried) *tried = n;
    return y;
}

BasePlan AlienBaseGenerator::generate(int L, int levelY, int levelSeed, double x, double y,
                                      const std::function<bool(double, double)>& isGround) {
    AlienBaseGenerator gen;
    gen.L = L;
    y = findAnchorY(x, y, isGround);
    gen.plan.X = x;
    gen.plan.Y = y;
    // Seeding after the anchor search keeps any draw made by isGround out of the plan.
    Random::seed(levelSeed);
    gen.place("lair_h", 0, 0);

    int c = -1;
    // The sum is cut to an integer after each divisor: L = 10 goes -1, 4, 5, 5, 5, giving five
    // draws below.
    for (int div : {2, 8, 16, 32})
        c = arith::toInt(c + std::min(L / static_cast<double>(div), 5.0));
    gen.curX = 1;
    gen.curY = 0;
    gen.lastRow = 0;
    gen.lastCol = 0;
    gen.plan.pieceDamage = arith::toInt(1 + L / 10.0);

    std::vector<std::string> list;
    int blocks = 0;
    for (int i = 0; i < c; ++i) {
        const int v = Random::g() & 255;
        if (v < 50)
            list.push_back("lair_e");
        else if (v < 170)
            list.push_back("lair_s");
        else
            blocks += 1;
    }
    // Ensures at least one lair_s above level 1. The list is emptied from the back, so a name
    // inserted at its end is placed first.
    if (L > 1) {
        const int at = Random::g() % static_cast<int>(list.size() + 1);
        list.insert(list.begin() + at, "lair_s");
    }
    while (!list.empty()) {
        const std::string name = list.back();
        list.pop_back();
        gen.nextPiece(name);
    }
    for (int i = 0; i < blocks; ++i)
        gen.nextPiece("lair_b");
    // No further piece arrives to close the last row, so it is closed here.
    gen.sideWalls(gen.lastRow, gen.lastCol);

    static const char* const decorations[] = {"lair_i_p2", "lair_i_t",  "lair_i_p",
                                              "lair_i_p3", "lair_i_p4", "lair_i_p5"};
    const int d = L % std::min(6, 3 + arith::toInt(L / 3.0));
    BasePlan& plan = gen.plan;
    plan.decoration = decorations[d];
    double lastY = plan.Y;
    for (const BasePlacement& p : plan.placements)
        if (p.type == BasePlacement::PIECE) lastY = p.y;
    plan.decorationX = plan.placements.front().x;
    plan.decorationY = lastY + 45;

    const int e = (L + 2 * levelY) % std::min(5, 2 + arith::toInt(L / 3.0));
    static const char* const suffixes[] = {"", "2", "3", "4", "5"};
    // A negative levelY can make the remainder negative: L = 1 and levelY = -2 give -3 % 2 = -1,
    // which this check keeps out of the table.
    const std::string suffix = e >= 1 && e <= 4 ? suffixes[e] : "";
    plan.eyesLeft = "lair_i_el" + suffix;
    plan.eyesRight = "lair_i_er" + suffix;
    plan.eyesY = plan.decorationY - 20;
    plan.eyesLeftX = plan.decorationX - 30;
    plan.eyesRightX = plan.decorationX + 30;
    return plan;
}

} // namespace generators
