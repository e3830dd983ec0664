// The inspector's placing answer checked against the placing rules, worked out here from the
// answer's own inputs: the sizes and counts from the level number, the cave from its noise and
// shaft, the tiles, spies and base anchor from the rock, the resource spots, the saved lists.
//
// Sections: the fixture and the rock · the inspector's answer · the game builds what the inspector says.
#include <gtest/gtest.h>

#include "../../src/tools/galaxy/PlacingCommand.h"
#include "../../src/tools/galaxy/ShipCommand.h"
#include "Galaxy.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace placingtest {

// ---------------------------------------------------------------- the fixture and the rock

using json = nlohmann::ordered_json;

// Runs the placing command for chosen levels and compares its JSON answer with values computed
// again from the draws that the answer itself reports. The cave is checked by two helpers: one
// reads the printed rock into a grid, the other carves a second grid from the noise, shaft and
// start area, and the two must agree cell by cell. The text library is read once before the
// suite's tests run. Cells are 50 units wide, rows count downwards and row H-1 is the floor. The
// final test starts the real game and matches its level state to the plan.
class Placing : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { galaxy::readLibrary(VELLORUM_SOURCE_ASSETS); }
    static json run(const std::vector<std::string>& args) { return galaxy::placingCommand(args); }
};

// The rock grid as the answer prints it: rock[x][y].
std::vector<std::vector<bool>> rockOf(const json& p) {
    const int W = p["W"], H = p["H"];
    std::vector<std::vector<bool>> r(W, std::vector<bool>(H));
    // The answer prints rows, so y comes first there, while the tests index the grid by column
    // first. The swap happens here and nowhere else for the rock.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            r[x][y] = p["terrain"]["rock"][y].get<std::string>()[x] == '#';
    return r;
}

// The cave carved by the rules from the answer's noise, shaft and start area, then swept.
struct Carved {
    // The grid after the sweep, so cells listed in "removed" are already false here and it can be
    // compared directly with the rock that the answer prints.
    std::vector<std::vector<bool>> rock;
    std::vector<std::vector<int>> tiles; // enclosed cells as 0 (the draw picks 0 or 15)
    int enclosed = 0;
    // Filled column by column and downwards in each column. The tests compare the whole list, so
    // the order of the sweep is part of the rule.
    json removed = json::array();
};

Carved carve(const json& p) {
    const int W = p["W"], H = p["H"], mid = W / 2;
    Carved c;
    c.rock.assign(W, std::vector<bool>(H));
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            // The farther a cell is from the middle column, or the nearer to the top, the more
            // easily it is rock. With mid 9, cell (9, 3) has d = max(0, 8) = 8: noise 96 gives 6 +
            // 8 = 14 and is rock, noise 95 gives 5 + 8 = 13 and is open.
            const int d = std::max(std::abs(x - mid), 11 - y);
            c.rock[x][y] = p["noise"][y][x].get<int>() / 16 + d > 13;
        }
    // A shaft entry holds its row at index 0 and its first and last open column at 3 and 4, both
    // included. It has to be cut after the noise, which would otherwise fill it again.
    for (const json& s : p["shaft"])
        for (int x = s[3].get<int>(); x <= s[4].get<int>(); ++x)
            c.rock[x][s[0].get<int>()] = false;
    const json& a = p["startArea"];
    for (int x = a["x0"]; x <= a["x1"].get<int>(); ++x)
        for (int y = a["y0"]; y <= a["y1"].get<int>(); ++y)
            c.rock[x][y] = false;
    // Outside the grid counts as open, so a rock cell on the border shows an open side there and
    // can never be enclosed.
    auto rock = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && c.rock[x][y]; };
    c.tiles.assign(W, std::vector<int>(H, -1));
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            if (!rock(x, y)) continue;
            // One bit for each open side: 1 right, 2 above, 4 left, 8 below. A floor cell with
            // rock on its other three sides gets 8, since the row below lies outside the grid.
            const int t = (rock(x + 1, y) ? 0 : 1) + (rock(x, y - 1) ? 0 : 2) + (rock(x - 1, y) ? 0 : 4) +
                          (rock(x, y + 1) ? 0 : 8);
            // All four sides are open, so this is a lone cell and is dropped. None of its
            // neighbours is rock, so clearing it during the sweep changes no other tile.
            if (t == 15) {
                c.rock[x][y] = false;
                c.removed.push_back({x, y});
                continue;
            }
            // Each enclosed cell costs one draw for its look, which is why the count is compared
            // with the answer's number of draws.
            if (t == 0) ++c.enclosed;
            c.tiles[x][y] = t;
        }
    return c;
}

// ---------------------------------------------------------------- the inspector's answer

TEST_F(Placing, SizesCountsAndBaseNumbersFollowTheLevelNumber) {
    // Picked to fall on both sides of the limits below: level 0 with its fixed height, the low
    // levels without crew, and high ones where width, height and fuel cans have reached their
    // caps.
    const std::pair<int, int> levels[] = {{0, 0},  {1, 0},  {2, 0},  {5, -2},
                                          {13, 1}, {30, 0}, {64, 1}, {127, 2}};
    for (auto [X, Y] : levels) {
        const json p = run({std::to_string(X), std::to_string(Y)});
        const int L = X, W = p["W"], H = p["H"];
        const std::string at = std::to_string(X) + "," + std::to_string(Y);
        // For (5, -2) this is 85 - 3650 + 266226 = 262661.
        EXPECT_EQ(p["seed"], X * 17 + Y * 1825 + 266226) << at;
        EXPECT_EQ(p["level"], L) << at;
        // One column more for every ten levels, cut to a whole number: level 13 gives 19. The
        // growth stops at 8, so no level is wider than 26.
        EXPECT_EQ(W, static_cast<int>(18 + std::min(8.0, L / 10.0))) << at;
        if (L == 0) {
            EXPECT_EQ(H, 42);
        } else {
            // Height is partly drawn, so only its range can be checked, along with its being even.
            // Level 1 leaves no choice, as both limits are 52; level 30 allows 110 to 128.
            const int m = std::min(30, L);
            EXPECT_EQ(H % 2, 0) << at;
            EXPECT_GE(H, std::min(128, 2 * (m + 25))) << at;
            EXPECT_LE(H, std::min(128, 2 * (2 * m + 24))) << at;
        }
        // The ship starts at the middle of the width, half of W cells of 50, and 75 units above
        // the lower edge of the floor row.
        EXPECT_EQ(p["shipStart"][0], W * 25) << at;
        EXPECT_EQ(p["shipStart"][1].get<double>(), H * 50 - 75.0) << at;
        EXPECT_EQ(p["fuelCans"], static_cast<int>(std::min(4.0, L / 2.0))) << at;
        const json& b = p["base"];
        EXPECT_EQ(b["pieceDamage"], static_cast<int>(1 + L / 10.0)) << at;
        EXPECT_EQ(b["pieceHPMultiplier"], L) << at;
        EXPECT_EQ(b["rayDamage"], static_cast<int>(1 + L / 5.0)) << at;
        // Falls by 5 a level until it meets the lower limit of 60 at level 36.
        EXPECT_EQ(b["rayRecharge"], std::max(60, 240 - 5 * L)) << at;
        EXPECT_EQ(b["beamerDamageBonus"], L / 3) << at;
        EXPECT_EQ(b["beamerCooldown"], std::min(4, 20 - L)) << at;
        EXPECT_EQ(b["grabberRearm"], std::max(70, 300 - 12 * L)) << at;
        EXPECT_EQ(b["heartFightOffset"], json::array({0, -200})) << at;
        // Music numbers repeat every three levels. Level 5 has remainder 2 and so takes 57 for the
        // boss, 58 for the intro and 8 for the loop.
        const int boss[3] = {7, 55, 57}, intro[3] = {9, 61, 58}, loop[3] = {8, 60, 8};
        EXPECT_EQ(b["bossMusic"], json({{"intro", boss[L % 3]}, {"loop", 6}})) << at;
        EXPECT_EQ(b["levelMusic"], json({{"intro", intro[L % 3]}, {"loop", loop[L % 3]}})) << at;
        if (L <= 1) {
            EXPECT_EQ(p["crew"], json({{"enginersCount", 0}, {"pilotsCount", 0}})) << at;
        }
    }
    // The prefix is the level's X in hexadecimal, a bar, and Y in plain decimal with its sign.
    EXPECT_EQ(run({"10", "-1"})["prefix"], "a|-1");
    EXPECT_EQ(run({"127", "2"})["prefix"], "7f|2");
}

TEST_F(Placing, TheCaveIsCarvedFromItsNoiseAndShaftAndSweptIntoTiles) {
    for (auto [X, Y] : {std::pair{0, 0}, {2, 0}, {13, 1}, {64, 1}, {127, -2}}) {
        const json p = run({std::to_string(X), std::to_string(Y)});
        const int W = p["W"], H = p["H"], mid = W / 2;
        const std::string at = std::to_string(X) + "," + std::to_string(Y);
        ASSERT_EQ(p["noise"].size(), static_cast<size_t>(H)) << at;
        ASSERT_EQ(p["noise"][0].size(), static_cast<size_t>(W)) << at;
        const json& np = p["noiseParams"];
        EXPECT_GE(np["px"].get<int>(), 5);
        EXPECT_LE(np["px"].get<int>(), 12);
        EXPECT_GE(np["py"].get<int>(), 5);
        EXPECT_LE(np["py"].get<int>(), 12);
        // One shaft row per row from the floor up to row 5, each 9 to 11 cells wide.
        ASSERT_EQ(p["shaft"].size(), static_cast<size_t>(H - 5)) << at;
        for (size_t i = 0; i < p["shaft"].size(); ++i) {
            const json& s = p["shaft"][i];
            // Entries run from the floor upwards: entry 0 is row H-1 and the last, H-6, is row 5.
            EXPECT_EQ(s[0], H - 1 - static_cast<int>(i));
            // Items 1 and 2 are the extra cells on the left and right. With both at 0 the row
            // spans mid-4 to mid+4, the least width of 9.
            EXPECT_EQ(s[3], mid - 4 - s[1].get<int>());
            EXPECT_EQ(s[4], mid + 4 + s[2].get<int>());
        }
        const Carved c = carve(p);
        EXPECT_EQ(rockOf(p), c.rock) << at;
        EXPECT_EQ(p["terrain"]["removed"], c.removed) << at;
        EXPECT_EQ(p["terrain"]["enclosedDraws"], c.enclosed) << at;
        int alternative = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int t = p["terrain"]["tiles"][y][x];
                // The sweep leaves no cell with four open sides, so a 15 in the answer can only be
                // the second look of an enclosed cell. It is folded back to 0 to match the carved
                // tiles.
                if (t == 15) {
                    ++alternative;
                    t = 0;
                }
                EXPECT_EQ(t, c.tiles[x][y]) << at << " tile " << x << "," << y;
            }
        EXPECT_LE(alternative, c.enclosed);
        // The start area: 7 by 7 around the ship, clipped; the new-game ship covers rows H-5..H-1.
        const json& a = p["startArea"];
        EXPECT_EQ(a["cx"], mid);
        // Whole-number division gives H-2: for H = 42 it is 2025 / 50 = 40. Three rows either way
        // would be H-5 to H+1, and the clip at the floor leaves H-1.
        EXPECT_EQ(a["cy"], (H * 50 - 75) / 50);
        EXPECT_EQ(a["y0"], H - 5);
        EXPECT_EQ(a["y1"], H - 1);
    }
}

TEST_F(Placing, SpiesClingToTheWallOfTheirRowAndTheBaseHangsFromTheFirstRock) {
    int spiesSeen = 0;
    for (int X : {0, 15, 16, 40, 64, 90, 127}) {
        const json p = run({std::to_string(X), "1"});
        const int W = p["W"], H = p["H"], L = X, mid = W / 2;
        const auto rock = rockOf(p);
        auto isRock = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && rock[x][y]; };
        const json& s = p["terrain"]["spies"];
        const int draw = s["draw"];
        // Level 0 is handled apart because a remainder by zero is not a number. Level 15 can have
        // no spy, since the remainder stays below 15; level 16 gets one when it is exactly 15, and
        // level 40 gets two from 30 upwards.
        const int n = L == 0 ? 0 : static_cast<int>(std::min(2.0, std::fmod(draw, L) / 15));
        EXPECT_EQ(s["count"], n) << X;
        ASSERT_EQ(s["list"].size(), static_cast<size_t>(n)) << X;
        for (const json& spy : s["list"]) {
            const int row = spy["row"], col = spy["col"];
            const bool right = spy["right"];
            EXPECT_GE(row, H / 5) << X;
            // For H = 42 the allowed rows start at 8 and end below 8 + 25.2 + 1 = 34.2.
            EXPECT_LT(row, H / 5 + H * 0.6 + 1) << X;
            EXPECT_EQ(spy["x"], col * 50);
            EXPECT_EQ(spy["y"], row * 50 + 25);
            EXPECT_EQ(spy["rotation"].get<double>(), right ? M_PI : 0.0);
            if (right) {
                // For a spy on the right, col is the first rock column, or W if the row is open to
                // the edge. Its x is thus the left face of that rock, and every cell from the
                // middle up to it must be open.
                EXPECT_TRUE(col == W || isRock(col, row)) << X;
                for (int x = mid; x < col; ++x)
                    EXPECT_FALSE(isRock(x, row)) << X;
            } else {
                // On the left, col is the last open column and the rock sits at col - 1, so x is
                // the right face of the rock. The two sides count differently by one cell.
                EXPECT_TRUE(col == 0 || isRock(col - 1, row)) << X;
                for (int x = col; x <= mid; ++x)
                    EXPECT_FALSE(isRock(x, row)) << X;
            }
            ++spiesSeen;
        }
        // The anchor: from (W*25, 825) up by 50 to the first point with rock at x-75, x or x+75.
        double y = 825;
        int tried = 0;
        while (y > -100) {
            ++tried;
            // Turns a point into its cell. The py check comes first because a small negative value
            // divided by 50 would be cut to row 0 and read as inside the grid.
            auto g = [&](double px, double py) { return py >= 0 && isRock(int(px / 50), int(py / 50)); };
            // Height alone ends the scan near the top. With no rock in the way, y goes from 825 to
            // 25 in 16 steps, which makes 17 tries.
            if (y < 75 || g(W * 25 - 75, y) || g(W * 25 + 75, y) || g(W * 25, y)) break;
            y -= 50;
        }
        EXPECT_EQ(p["terrain"]["alienBase"]["anchor"], json::array({W * 25, static_cast<int>(y)})) << X;
        EXPECT_EQ(p["terrain"]["alienBase"]["tried"], tried) << X;
    }
    EXPECT_GT(spiesSeen, 0) << "no level of the table has a spy: the wall test checked nothing";
}

TEST_F(Placing, ResourcesArePlacedInDrawOrderBesideTheShaftMiddle) {
    for (int X : {0, 1, 2, 3, 4, 10, 64, 127}) {
        const json p = run({std::to_string(X), "0"});
        const int W = p["W"], H = p["H"], L = X;
        const json& r = p["resources"];
        ASSERT_TRUE(r.is_object()) << X;
        EXPECT_EQ(r["containerDraw"].is_null(), L <= 1) << X;
        const double plain = r["plainDraw"];
        // The square favours small numbers: a draw of 0.5 gives 3.75, cut to 3, plus 5 and the
        // level, so 18 on level 10.
        EXPECT_EQ(r["plainCount"], static_cast<int>(15 * plain * plain) + 5 + L) << X;
        EXPECT_EQ(r["colourDraws"].size(), L > 3 ? 3u : 0u) << X;
        // The box, the plain ones, the coloured crystals, the engineers, the pilots.
        std::vector<json> names;
        if (!r["containerDraw"].is_null() && r["containerDraw"].get<double>() > 0.72)
            names.push_back("res_cont");
        // A null name stands for a plain resource. These entries have to be in the list because
        // the comparison below goes by index.
        for (int i = 0; i < r["plainCount"].get<int>(); ++i)
            names.push_back(nullptr);
        const char* colours[3] = {"res_G", "res_R", "res_B"};
        // One draw for each colour in the order green, red, blue as the names run; an odd draw
        // adds the crystal and an even one adds nothing.
        for (size_t i = 0; i < r["colourDraws"].size(); ++i)
            if (std::fmod(r["colourDraws"][i].get<double>(), 2) == 1) names.push_back(colours[i]);
        for (int i = 0; i < p["crew"]["enginersCount"].get<int>(); ++i)
            names.push_back("res_enginer");
        for (int i = 0; i < p["crew"]["pilotsCount"].get<int>(); ++i)
            names.push_back("res_aust");
        ASSERT_EQ(r["list"].size(), names.size()) << X;
        for (size_t i = 0; i < names.size(); ++i) {
            const json& e = r["list"][i];
            EXPECT_EQ(e["name"], names[i]) << X << " entry " << i;
            const int s = e["s"];
            EXPECT_TRUE(s == 50 || s == -50 || s == 100 || s == -100) << s;
            // The offset is subtracted, so a positive s lies to the left of the middle. It is one
            // or two cells either way and never 0.
            EXPECT_EQ(e["x"], W * 25 - s);
            EXPECT_GE(e["py"].get<int>(), 600);
            EXPECT_LE(e["py"].get<int>(), (H - 8) * 50);
        }
        EXPECT_EQ(p["restored"], json::array());
    }
}

TEST_F(Placing, ASavedListKeepsTheCaveAndGivesTheCrewItHolds) {
    // (13,1) is the level whose height changed on a revisit when the crew draws were skipped.
    const json first = run({"13", "1"});
    const json empty = run({"13", "1", "--saved", "empty"});
    // Entries are split by # and their fields by commas: x, y and an optional name. The list mixes
    // a nameless entry, both crew names, a name that is no resource, a fuel can, and an x that is
    // not a number, which is read as 0.
    const json listed =
        run({"13", "1", "--saved", "450,1225#512,988,res_aust#7,8,mainMenu#9,9,res_f#x,3#20,30,res_enginer"});
    for (const json* p : {&empty, &listed}) {
        EXPECT_EQ((*p)["H"], first["H"]);
        EXPECT_EQ((*p)["terrain"]["rock"], first["terrain"]["rock"]);
        EXPECT_EQ((*p)["terrain"]["spies"], first["terrain"]["spies"]);
        // With a saved list the resource draws are not reported at all; what the level holds comes
        // from "restored" instead.
        EXPECT_TRUE((*p)["resources"].is_null());
        EXPECT_EQ((*p)["fuelCans"], first["fuelCans"]) << "fuel cans come on every visit";
    }
    EXPECT_EQ(empty["crew"], json({{"enginersCount", 0}, {"pilotsCount", 0}}));
    EXPECT_EQ(empty["restored"], json::array());
    EXPECT_EQ(empty["inputs"]["savedList"], "empty");
    // The crew is counted from the entries in the list, one res_enginer and one res_aust, and not
    // from the level's own draws.
    EXPECT_EQ(listed["crew"], json({{"enginersCount", 1}, {"pilotsCount", 1}}));
    EXPECT_EQ(listed["restored"], json::parse(R"([{"x":450,"y":1225,"name":null},
        {"x":512,"y":988,"name":"res_aust"},{"x":0,"y":3,"name":null},{"x":20,"y":30,"name":"res_enginer"}])"))
        << "a library name that is no resource and a fuel can are not spawned again";
    EXPECT_TRUE(first["inputs"]["savedList"].is_null());
}

TEST_F(Placing, TheHangarCapsTheCrewAndTheShipMovesTheStartArea) {
    // Find a level with an engineer and a pilot on a fresh game, then cap them away.
    for (int X = 2; X < 60; ++X) {
        const json p = run({std::to_string(X), "0"});
        if (p["crew"]["enginersCount"] != 1 || p["crew"]["pilotsCount"] != 1) continue;
        // With 40 engineers no place is left, and with 42 the result is -2, so the cap is 40 less
        // the number given. The port size of 45 does the same for the pilot.
        const json capped = run({std::to_string(X), "0", "--engineers", "40", "--port", "45"});
        EXPECT_EQ(capped["crew"], json({{"enginersCount", 0}, {"pilotsCount", 0}}));
        EXPECT_EQ(capped["inputs"]["engineers"], 40);
        EXPECT_EQ(capped["inputs"]["portSize"], 45);
        const json over = run({std::to_string(X), "0", "--engineers", "42"});
        EXPECT_EQ(over["crew"]["enginersCount"], -2) << "the cap can go below zero";
        const json small = run({std::to_string(X), "0", "--ship-height", "25"});
        const int H = small["H"];
        EXPECT_EQ(small["shipStart"][1].get<double>(), H * 50 - 25.0);
        // A ship height of 25 puts the start in row H-1 instead of H-2, so the area's top edge,
        // three rows higher, moves down by one to H-4.
        EXPECT_EQ(small["startArea"]["y0"], H - 4);
        EXPECT_EQ(small["inputs"]["shipHeight"].get<double>(), 25.0);
        return;
    }
    // The loop returns at the first level that fits. Coming here means that nothing was tested,
    // which must not pass for success.
    FAIL() << "no level below 60 has both an engineer and a pilot";
}

TEST_F(Placing, AGivenNoiseFieldIsCarvedInsteadOfTheGamesOwn) {
    // Run first without a field to learn the level's size, because a given field has to match it.
    const json plain = run({"0", "0"});
    const int W = plain["W"], H = plain["H"];
    const std::string file =
        (std::filesystem::temp_directory_path() / "vellorum_placing_noise.json").string();
    auto write = [&](int value) {
        std::ofstream out(file);
        // The outer list holds the H rows and the inner ones the W columns, the same order as the
        // noise in the answer.
        out << json(std::vector<std::vector<int>>(H, std::vector<int>(W, value))).dump();
    };
    write(0); // no noise: nothing reaches rock (the walls need d > 13)
    json p = run({"0", "0", "--noise", file});
    EXPECT_EQ(p["noiseParams"], plain["noiseParams"]) << "the parameters are drawn either way";
    EXPECT_EQ(p["shaft"], plain["shaft"]);
    for (const json& row : p["terrain"]["rock"])
        EXPECT_EQ(row, std::string(W, '.'));
    EXPECT_EQ(p["terrain"]["enclosedDraws"], 0);
    EXPECT_EQ(p["terrain"]["alienBase"], json({{"anchor", {W * 25, 25}}, {"tried", 17}}));
    // Here 255 / 16 is 15, already above 13 in the middle column where the distance adds nothing.
    // Row 0 stays solid because the shaft ends at row 5.
    write(255); // all rock but the shaft and the start area
    p = run({"0", "0", "--noise", file});
    EXPECT_EQ(p["noise"][3][4], 255);
    EXPECT_EQ(rockOf(p), carve(p).rock);
    EXPECT_EQ(p["terrain"]["rock"][0], std::string(W, '#'));
    std::filesystem::remove(file);
}

TEST_F(Placing, BadArgumentsAreRefused) {
    const std::string missing = "/nonexistent/noise.json";
    const std::string bad = (std::filesystem::temp_directory_path() / "vellorum_placing_bad.json").string();
    const std::string small =
        (std::filesystem::temp_directory_path() / "vellorum_placing_small.json").string();
    // Each stream is a temporary, closed at the end of its line, so the text is on disk before the
    // command reads it. The first file breaks off inside the JSON; the second is valid JSON but
    // far too small for the level.
    std::ofstream(bad) << "[[1,2,";
    std::ofstream(small) << "[[1,2],[3,4]]";
    // Whatever is wrong, the same exception type must come out: missing or out-of-range
    // coordinates, an unknown option, one without a value or given twice, a number of the wrong
    // kind, or a noise file that is absent, broken or the wrong size. Note "nan", which many
    // number parsers accept.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"0"},
        {"128", "0"},
        {"-1", "0"},
        {"0", "3"},
        {"0", "x"},
        {"0", "0", "--bogus", "1"},
        {"0", "0", "--port"},
        {"0", "0", "--port", "-1"},
        {"0", "0", "--engineers", "2.5"},
        {"0", "0", "--ship-height", "abc"},
        {"0", "0", "--ship-height", "0"},
        {"0", "0", "--ship-height", "nan"},
        {"0", "0", "--saved", "empty", "--saved", "empty"},
        {"0", "0", "--noise", missing},
        {"0", "0", "--noise", bad},
        {"0", "0", "--noise", small},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c)
            joined += a + " ";
        EXPECT_THROW(run(c), galaxy::PlacingUsage) << joined;
    }
    std::filesystem::remove(bad);
    std::filesystem::remove(small);
}

} // namespace placingtest

// ---------------------------------------------------------------- the game builds what the inspector says

namespace placingtest {

// The game's level build and the inspector's answer agree: the same size, name and spies, and
// the resources lie where the plan put them (within the game's +-25 jitter; fuel cans are never
// listed, plain ones may have come out coloured).
TEST_F(Placing, TheGameBuildsTheLevelTheInspectorDescribes) {
    for (auto [X, Y] : {std::pair{2, 0}, {64, 1}}) {
        galaxy::readLibrary(VELLORUM_SOURCE_ASSETS); // a finished game run resets the text table
        const json plan = run({std::to_string(X), std::to_string(Y)});
        // The command leaves the level's name in a static. It is copied before the harness starts,
        // so that the later check uses the inspector's name and not one set by the game.
        const std::string name = Galaxy::name;
        harness::Options o = harness::Harness::testOptions();
        o.startLevel = std::make_pair(X, Y);
        harness::Harness h(o);
        harness::Pilot pilot(h);
        // The callback holds the pilot by reference and runs before each frame, so it must be set
        // before stepping, and the pilot has to live as long as the steps do.
        h.setBeforeFrame([&](long long f) { pilot.beforeFrame(f); });
        h.step(381);
        const nlohmann::json s = harness::Pilot::levelState();
        const std::string at = std::to_string(X) + "," + std::to_string(Y);
        // Fatal, because the level, spy and resource values below mean nothing if the game has not
        // reached this scene.
        ASSERT_EQ(s["scene"], "gameplay") << at;
        EXPECT_EQ(s["level"]["W"], plan["W"]) << at;
        EXPECT_EQ(s["level"]["H"], plan["H"]) << at;
        EXPECT_EQ(s["level"]["name"], name) << at;
        EXPECT_EQ(s["spies"]["placed"], plan["terrain"]["spies"]["count"]) << at;
        ASSERT_EQ(s["spies"]["planned"].size(), plan["terrain"]["spies"]["list"].size()) << at;
        for (size_t i = 0; i < s["spies"]["planned"].size(); ++i)
            for (const char* k : {"row", "col", "right"})
                EXPECT_EQ(s["spies"]["planned"][i][k], plan["terrain"]["spies"]["list"][i][k]) << at;
        // A copy, since each match strikes its spot from the list. Otherwise two resources lying
        // close together could both claim one spot.
        std::vector<json> spots = plan["resources"]["list"];
        int matched = 0;
        for (const auto& r : s["resources"]) {
            const std::string rn = r["name"].is_null() ? "" : r["name"].get<std::string>();
            for (auto it = spots.begin(); it != spots.end(); ++it) {
                const bool plain = (*it)["name"].is_null();
                // A plain spot accepts a nameless resource or one of the three crystals. Crew and
                // the container must match by name.
                const bool sameKind = plain ? (rn.empty() || rn == "res_R" || rn == "res_G" || rn == "res_B")
                                            : (*it)["name"] == rn;
                if (sameKind && std::abs(r["x"].get<double>() - (*it)["x"].get<double>()) <= 25 &&
                    std::abs(r["y"].get<double>() - (*it)["py"].get<double>()) <= 25) {
                    ++matched;
                    spots.erase(it);
                    // Leaving at once is needed as well as sufficient: erasing has made the
                    // iterator invalid.
                    break;
                }
            }
        }
        EXPECT_LE(s["resources"].size(), plan["resources"]["list"].size()) << at;
        // At least three quarters of the plan must be found, written without division so that
        // nothing is rounded: 20 planned spots need 15 matches.
        EXPECT_GE(matched * 4, static_cast<int>(plan["resources"]["list"].size()) * 3)
            << at << ": the resources lie at the planned spots (a few may be in the claws)";
    }
}

} // namespace placingtest
