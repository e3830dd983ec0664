/*
 * Builds one level with the game's generator and writes down where everything was placed. parse
 * turns the arguments into PlacingArgs, inputOf turns those into the generator's input, and
 * Galaxy::generate leaves its result in Galaxy's static members and in a trace. The JSON helpers
 * only read that shared result, so they must run after the last generate call. A given noise field
 * makes the level be generated twice, because its required size is known only after a first run.
 */
#include "PlacingCommand.h"

#include "Galaxy.h"
#include "engine/system/Arith.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "generators/AlienBaseGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace galaxy {

using json = nlohmann::ordered_json;
using gameObjects::scenes::GameplayScene;

namespace {

// The defaults stand for a run without options. X and Y are always overwritten, as parse demands
// both.
struct PlacingArgs {
    int X = 0, Y = 0;
    double shipHeight = 75; // the new-game ship "5,1,4,4#25,1,4,3#0,1,4,2"
    int engineers = 3;
    int portSize = 13;
    // Kept optional so that the answer can show null for no list, apart from a list that was
    // given.
    std::optional<std::string> saved;
    std::optional<std::vector<std::vector<int>>> noise; // noise[y][x]
};

// Accepts a text only if the number fills it completely and lies within lo..hi, both included.
// "12a" fails because parsing stops before the end, "+5" because from_chars takes no plus sign,
// and a number too big for int through the error code.
int intValue(const std::string& s, int lo, int hi, const std::string& what) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || p != end || v < lo || v > hi)
        throw PlacingUsage("bad " + what + ": " + s);
    return v;
}

// Unlike intValue, the lower bound is excluded: with the limits 0 and 6400 a height of 0 is
// refused and 6400 is accepted. from_chars also reads "inf" and "nan", and a NaN would pass both
// comparisons, so isfinite is needed.
double realValue(const std::string& s, double lo, double hi, const std::string& what) {
    double v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || p != end || !std::isfinite(v) || v <= lo || v > hi)
        throw PlacingUsage("bad " + what + ": " + s);
    return v;
}

// A JSON array of rows of whole numbers 0..255, all rows of one length.
std::vector<std::vector<int>> readNoise(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PlacingUsage("cannot read the noise file " + path);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off; bad JSON comes back as a discarded value, which is
    // then reported as a usage error like the other faults in the file.
    const json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_array() || j.empty())
        throw PlacingUsage("the noise file is not an array of rows");
    std::vector<std::vector<int>> rows;
    for (const json& row : j) {
        if (!row.is_array() || row.empty()) throw PlacingUsage("a noise row is not an array of numbers");
        std::vector<int> r;
        for (const json& v : row) {
            if (!v.is_number()) throw PlacingUsage("a noise value is not a number");
            // Read as a double so that 12.0 counts as whole. The comparison with floor refuses
            // 12.5, and the cast below is exact because the range is already checked.
            const double d = v.get<double>();
            if (d < 0 || d > 255 || d != std::floor(d))
                throw PlacingUsage("a noise value is not a whole 0..255");
            r.push_back(static_cast<int>(d));
        }
        // The row lengths are compared in placingCommand, once the width of the cave is known.
        rows.push_back(std::move(r));
    }
    return rows;
}

// Two positions come first, then pairs of option and value. Each option may appear once and the
// pairs may come in any order.
PlacingArgs parse(const std::vector<std::string>& a) {
    if (a.size() < 2) throw PlacingUsage("placing needs X and Y");
    PlacingArgs p;
    p.X = intValue(a[0], 0, Galaxy::MAXLEVEL, "X");
    p.Y = intValue(a[1], -2, 2, "Y");
    std::vector<std::string> seen;
    // Steps over option and value together. For "5 0 --port 4" the loop runs once, with the option
    // at index 2 and its value at 3.
    for (size_t i = 2; i < a.size(); i += 2) {
        const std::string& opt = a[i];
        if (std::find(seen.begin(), seen.end(), opt) != seen.end())
            throw PlacingUsage("repeated option " + opt);
        seen.push_back(opt);
        // Checked before the value is looked for, so a misspelt last option is called unknown
        // rather than incomplete. The final else below relies on this list: an option added here
        // without its own branch there would have its value opened as a noise file.
        if (opt != "--ship-height" && opt != "--engineers" && opt != "--port" && opt != "--saved" &&
            opt != "--noise")
            throw PlacingUsage("unknown option " + opt);
        if (i + 1 >= a.size()) throw PlacingUsage(opt + " needs a value");
        const std::string& v = a[i + 1];
        if (opt == "--ship-height")
            p.shipHeight = realValue(v, 0, 6400, "--ship-height");
        else if (opt == "--engineers")
            p.engineers = intValue(v, 0, 1000000, "--engineers");
        else if (opt == "--port")
            p.portSize = intValue(v, 0, 1000000, "--port");
        else if (opt == "--saved")
            // The game reads an empty value as no list at all.
            p.saved = v.empty() ? std::nullopt : std::optional<std::string>(v);
        else
            p.noise = readNoise(v);
    }
    return p;
}

// Leaves the trace and noise pointers alone, since they point to variables that live in
// placingCommand.
LevelInput inputOf(const PlacingArgs& p) {
    LevelInput in;
    in.savedResources = p.saved;
    in.hangarEngineers = p.engineers;
    in.portSize = p.portSize;
    in.shipHeight = p.shipHeight;
    in.fuelRandom = 0; // the fuel cans' places are not reported
    return in;
}

// The outer array holds the rows, so a value is found as [y][x], although the cell function
// receives x first.
json grid(int W, int H, const std::function<json(int x, int y)>& cell) {
    json rows = json::array();
    for (int y = 0; y < H; ++y) {
        json row = json::array();
        for (int x = 0; x < W; ++x)
            row.push_back(cell(x, y));
        rows.push_back(std::move(row));
    }
    return rows;
}

json resourcesOf(const GenerationTrace& t, int W) {
    // Null tells a level whose resources were not generated apart from one that generated an empty
    // list.
    if (!t.resourcesGenerated) return nullptr;
    json list = json::array();
    for (const ResourcePlan& r : Galaxy::resources) {
        if (r.name == "res_f") continue; // the fuel cans follow, on every visit
        // Distance from the column W * 25, positive to its left. With W = 40 that column is 1000,
        // so x = 900 gives 100 and x = 1200 gives -200.
        const int s = arith::toInt(W * 25 - r.x);
        list.push_back({{"name", r.name.empty() ? json(nullptr) : json(r.name)},
                        {"py", arith::toInt(r.y)},
                        {"s", s},
                        {"x", arith::toInt(r.x)}});
    }
    return {{"containerDraw", t.containerDraw ? json(*t.containerDraw) : json(nullptr)},
            {"plainDraw", t.plainDraw},
            {"plainCount", t.plainCount},
            {"colourDraws", t.colourDraws},
            {"list", list}};
}

// Everything here follows from the level number, so it does not depend on the cave, the options or
// the noise.
json baseOf(int L) {
    const generators::BaseNumbers n = generators::AlienBaseGenerator::numbers(L);
    const GameplayScene::LevelMusic m = GameplayScene::levelMusic(L);
    return {{"pieceDamage", n.pieceDamage},
            {"pieceHPMultiplier", n.pieceHPMultiplier},
            {"rayDamage", n.rayDamage},
            {"rayRecharge", n.rayRecharge},
            {"beamerDamageBonus", n.beamerDamageBonus},
            {"beamerCooldown", n.beamerCooldown},
            {"grabberRearm", n.grabberRearm},
            {"heartFightOffset", {n.heartFightX, n.heartFightY}},
            {"bossMusic", {{"intro", n.bossIntro}, {"loop", n.bossLoop}}},
            {"levelMusic", {{"intro", m.intro}, {"loop", m.loop}}}};
}

// Reads the grid as the latest generate call left it, together with the trace of the same call.
json terrainOf(const GenerationTrace& t) {
    const int W = Galaxy::W, H = Galaxy::H;
    json rock = json::array();
    for (int y = 0; y < H; ++y) {
        std::string row;
        for (int x = 0; x < W; ++x)
            row += Galaxy::cell(x, y) ? '#' : '.';
        rock.push_back(row);
    }
    json removed = json::array();
    for (const auto& [x, y] : t.sweep.removed)
        removed.push_back({x, y});
    json spies = json::array();
    for (const SpyPlan& s : Galaxy::spies)
        spies.push_back({{"row", s.row},
                         {"col", s.col},
                         {"right", s.right},
                         {"x", arith::toInt(s.x())},
                         {"y", arith::toInt(s.y())},
                         {"rotation", s.right ? M_PI : 0.0}});
    const double ax = Galaxy::mapGenerator.alienLairX;
    int tried = 0;
    // Searches the anchor's height for the lair's fixed x against the finished ground. The call
    // also fills tried, so it has to come before the answer is put together.
    const double ay = generators::AlienBaseGenerator::findAnchorY(ax, Galaxy::mapGenerator.alienLairY,
                                                                  Galaxy::isGround, &tried);
    return {{"rock", rock},
            {"tiles", grid(W, H, [](int x, int y) { return json(Galaxy::tile(x, y)); })},
            {"enclosedDraws", t.sweep.enclosedDraws},
            {"removed", removed},
            {"spies", {{"draw", t.spyDraw}, {"count", Galaxy::spies.size()}, {"list", spies}}},
            {"alienBase", {{"anchor", {arith::toInt(ax), arith::toInt(ay)}}, {"tried", tried}}}};
}

} // namespace

// Throws PlacingUsage for bad arguments before anything is generated. Only a noise field of the
// wrong size is found later, after the first build.
json placingCommand(const std::vector<std::string>& args) {
    const PlacingArgs p = parse(args);
    const int S = Galaxy::xyToSeed(p.X, p.Y);
    const int L = Galaxy::xyToLevelNum(p.X, p.Y);

    LevelInput in = inputOf(p);
    GenerationTrace trace;
    // The generator writes through this pointer, so the trace must live until the last generate
    // call is over.
    in.trace = &trace;
    std::vector<uint8_t> noise;
    if (p.noise) {
        // The cave's size comes before its noise: a first build tells the size the file must have.
        Galaxy::generate(p.X, p.Y, false, in);
        const auto& rows = *p.noise;
        // The number of rows must equal H and each row must have W values. For a cave 40 wide and
        // 30 high that means 30 rows of 40 numbers.
        bool fits = static_cast<int>(rows.size()) == Galaxy::H;
        for (const auto& r : rows)
            fits = fits && static_cast<int>(r.size()) == Galaxy::W;
        if (!fits)
            throw PlacingUsage("the noise field must be " + std::to_string(Galaxy::H) + " rows of " +
                               std::to_string(Galaxy::W) + " numbers");
        // Joined row after row, so cell (x, y) lies at y * W + x, the same layout the noise output
        // reads at the end. readNoise has limited the values to 0..255, so they fit a byte.
        for (const auto& r : rows)
            noise.insert(noise.end(), r.begin(), r.end());
        in.noise = &noise;
    }
    // The run that is reported. With a noise field it replaces the level of the size-finding run
    // above.
    Galaxy::generate(p.X, p.Y, false, in);

    // Copied only now because the size is a result of generating; before that, the members would
    // belong to another level.
    const int W = Galaxy::W, H = Galaxy::H;
    const generators::MapGenerator& g = Galaxy::mapGenerator;
    // Cells are 50 units wide, so a start at x = 150 is in column 3. The start area reaches three
    // cells to each side and is cut at the edges of the map: cx = 1 gives x0 = 0 and x1 = 4.
    const int cx = arith::toInt(g.shipStartX / 50), cy = arith::toInt(g.shipStartY / 50);
    json shaft = json::array();
    // Each row is a bare array, so the order y, l, r, from, to is what gives the numbers their
    // meaning.
    for (const generators::MapTrace::ShaftRow& r : trace.map.shaft)
        shaft.push_back({r.y, r.l, r.r, r.from, r.to});
    json restored = json::array();
    // Taken from the saved text itself, not from the generated resources. Without a saved list the
    // array stays empty.
    if (p.saved)
        for (const auto& r : GameplayScene::resourcesToRestore(*p.saved))
            restored.push_back({{"x", arith::toInt(r.x)},
                                {"y", arith::toInt(r.y)},
                                {"name", r.name.empty() ? json(nullptr) : json(r.name)}});

    return {
        {"X", p.X},
        {"Y", p.Y},
        {"seed", S},
        {"level", L},
        {"W", W},
        {"H", H},
        {"prefix", GameplayScene::settingsPrefix(p.X, p.Y)},
        {"inputs",
         {{"shipHeight", p.shipHeight},
          {"engineers", p.engineers},
          {"portSize", p.portSize},
          {"savedList", p.saved ? json(*p.saved) : json(nullptr)}}},
        {"crew", {{"enginersCount", Galaxy::enginersCount}, {"pilotsCount", Galaxy::pilotsCount}}},
        {"shipStart", {arith::toInt(g.shipStartX), g.shipStartY}},
        {"noiseParams", {{"px", trace.map.px}, {"py", trace.map.py}, {"n", trace.map.n}}},
        {"shaft", shaft},
        {"startArea",
         {{"cx", cx},
          {"cy", cy},
          {"x0", std::max(0, cx - 3)},
          {"x1", std::min(W - 1, cx + 3)},
          {"y0", std::max(0, cy - 3)},
          {"y1", std::min(H - 1, cy + 3)}}},
        {"resources", resourcesOf(trace, W)},
        {"restored", restored},
        {"fuelCans", std::count_if(Galaxy::resources.begin(), Galaxy::resources.end(),
                                   [](const ResourcePlan& r) { return r.name == "res_f"; })},
        {"base", baseOf(L)},
        {"noise",
         grid(W, H, [&](int x, int y) { return json(trace.map.noise[static_cast<size_t>(y) * W + x]); })},
        {"terrain", terrainOf(trace)},
    };
}

} // namespace galaxy
