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

class AlienBaseGenerator {
  public:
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
