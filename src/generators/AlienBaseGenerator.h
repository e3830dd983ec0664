#pragma once
// The alien base at the top of the cave: the heart, rows of eggs, shooting
// lairs and blocks placed symmetrically, side walls, the weapon decoration
// and the eyes. generate() makes the plan with every draw in order; the
// gameplay scene places the library objects from it.
#include <functional>
#include <string>
#include <vector>

namespace generators {

struct BasePlacement {
    enum Type { PIECE, SIDEWALLS } type = PIECE;
    std::string name; // piece library object
    int cx = 0, cy = 0;
    int row = 0, lastCol = 0; // side walls of a row
    double x = 0, y = 0;      // piece point, or the left wall's point
};

struct BasePlan {
    double X = 0, Y = 0; // anchor
    int pieceDamage = 1;
    std::vector<BasePlacement> placements; // in placement order; the heart first
    std::string decoration;
    double decorationX = 0, decorationY = 0;
    std::string eyesLeft, eyesRight;
    double eyesLeftX = 0, eyesRightX = 0, eyesY = 0;
};

// The base's numbers that follow from the level number alone (the pieces and the fight).
struct BaseNumbers {
    int pieceDamage = 1;                     // trunc(1 + L / 10)
    int pieceHPMultiplier = 0;               // L: a piece's HP grows by L times its starting HP
    int rayDamage = 1;                       // trunc(1 + L / 5)
    int rayRecharge = 240;                   // max(60, 240 - 5 L) frames between a ray's shots
    int beamerDamageBonus = 0;               // trunc(L / 3)
    int beamerCooldown = 4;                  // min(4, 20 - L)
    int grabberRearm = 300;                  // max(70, 300 - 12 L) frames
    int heartFightX = 0, heartFightY = -200; // the heart's fight position offset
    int bossIntro = 7, bossLoop = 6;         // music by L mod 3: 7, 55 or 57; loop 6
};

class AlienBaseGenerator {
  public:
    static BaseNumbers numbers(int L);
    // The anchor search: (x, y), (x, y - 50), ... while y > -100, the first point with y < 75 or
    // rock at (x - 75, y), (x + 75, y) or (x, y). Returns that y (the last one tried when none
    // qualifies); `tried` counts the points tried, that one included.
    static double findAnchorY(double x, double y, const std::function<bool(double, double)>& isGround,
                              int* tried = nullptr);

    // Builds the plan for level number L and level row levelY, searching the
    // anchor upwards from (x, y) with the rock test isGround.
    static BasePlan generate(int L, int levelY, int levelSeed, double x, double y,
                             const std::function<bool(double, double)>& isGround);

  private:
    BasePlan plan;
    int L = 0;
    int curX = 0, curY = 0, lastRow = 0, lastCol = 0;
    int sideWallsPlaced = 0;

    void place(const std::string& name, int cx, int cy);
    void sideWalls(int row, int col);
    void symmetric(const std::string& name, int cx, int cy);
    void nextPiece(const std::string& name);
};

} // namespace generators
