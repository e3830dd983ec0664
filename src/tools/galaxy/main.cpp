// vellorum-galaxy: prints what the generator makes for a fresh game, as JSON.
//   level X Y [--size WxH] | module TYPE LEVEL | map FROM TO | names | ship RECORD | placing X Y [...] |
//   progress JSON | progress @FILE
//
// Sections: arguments and data · a level's answer · modules, the map and names · main.
#include "AlienSettings.h"
#include "ArtCommand.h"
#include "AwardRecord.h"
#include "Galaxy.h"
#include "PlacingCommand.h"
#include "Player.h"
#include "ProgressCommand.h"
#include "Random.h"
#include "ShipCommand.h"
#include "Wave.h"
#include "engine/Lib.h"
#include "engine/reest/Reests.h"
#include "engine/system/Arith.h"
#include "engine/system/MLocale.h"
#include "gameObjects/Background.h"
#include "gameObjects/Module.h"
#include "generators/AlienBaseGenerator.h"
#include "generators/AlienBodies.h"
#include "generators/GalaxyMap.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using json = nlohmann::ordered_json;
using gameObjects::Module;

// ---------------------------------------------------------------- arguments and data

namespace {

// Shared by usage and --help. The ranges here are plain text, while main checks them against
// Galaxy::MAXLEVEL and literals of its own, so a changed limit has to be changed in both places.
constexpr const char* kUsage =
    "usage: vellorum-galaxy level X Y [--size WxH] | module TYPE LEVEL | map FROM TO | names | ship RECORD"
    " | placing X Y [--ship-height H] [--engineers N] [--port N] [--saved LIST] [--noise FILE]"
    " | progress JSON | progress @FILE | art RECORD [--inputs JSON] | art rockets"
    "   (X 0..127, Y -2..2, WxH a screen size such as 1500x960, TYPE an id or a name, LEVEL >= 1,"
    " FROM <= TO in 0..127)";

// Ends the process with status 2 and writes to stderr, which keeps stdout for the answer. Because
// it cannot return, callers may use a checked value straight afterwards without another branch.
[[noreturn]] void usage(const std::string& why = "") {
    if (!why.empty()) std::cerr << "vellorum-galaxy: " << why << "\n";
    std::cerr << kUsage << "\n";
    std::exit(2);
}

// The whole string has to be one decimal int: "-2" is accepted, while "", "12x", "+5" and a number
// too large for int give nullopt. The comparison of p with end is what rejects trailing
// characters.
std::optional<int> parseInt(const std::string& s) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
    return v;
}

// Both limits are inclusive. The value can be dereferenced in the return because usage has already
// ended the process for a missing or out-of-range number.
int intArg(const std::string& s, int lo, int hi, const char* what) {
    auto v = parseInt(s);
    if (!v || *v < lo || *v > hi) usage(std::string("bad ") + what + ": " + s);
    return *v;
}

std::string assetsDir() {
    const char* env = std::getenv("VELLORUM_ASSETS");
    // A variable that is set but empty counts as unset, so the path built into the program is used
    // then too.
    return env && *env ? env : VELLORUM_SOURCE_ASSETS;
}

// A data file that cannot be opened ends the program with status 1, which separates a broken
// installation from bad arguments with status 2. Binary mode hands over the bytes without newline
// conversion.
std::string readData(const std::string& file) {
    const std::string path = assetsDir() + "/data/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "vellorum-galaxy: cannot read " << path << "\n";
        std::exit(1);
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text table, for planet names and module keys.
void loadTexts() {
    engine::system::MLocale::init(readData("texts.txt"));
    Galaxy::init();
}

// The texture registry (pictures and rectangles of the painted aliens) and the object library
// (the big alien's arm designs), as the game reads them.
void loadLibraries() {
    platform::Picture::setSearchDirs({assetsDir() + "/content/pictures"});
    engine::reest::Reests::greest.fromXML(readData("textures.xml"));
    engine::Lib::reflectionsFromXML(readData("reflections.xml"));
    engine::Lib::fromXML(readData("scenes.xml"), readData("objects.xml"));
}

// ---------------------------------------------------------------- a level's answer

generators::AlienTexture alienTexture(int id) {
    // Both the record and its rectangle are needed, as the size comes from the rectangle. The
    // function also serves as the lookup callback of paintLevelAliens, so a missing picture stops
    // the program in the middle of generating a level.
    const engine::reest::GreestRecord* rec = engine::reest::Reests::greest.getItemByID(id);
    if (!rec || !rec->rect) {
        std::cerr << "vellorum-galaxy: the texture registry has no painted picture " << id << "\n";
        std::exit(1);
    }
    return {id, rec->className, arith::toInt(rec->rect->width), arith::toInt(rec->rect->height)};
}

// Middle and big bodies are optional in the look, and an absent one is reported as null.
json attackPoint(const std::optional<generators::AlienBodyLook>& b) {
    return b ? json(b->attackPoint) : json(nullptr);
}

// Without arm segments there is no design or phase shift to speak of, so both become null, while
// the hand frame and seed are still given.
json arms(const std::optional<generators::ArmPlan>& a) {
    if (!a) return nullptr;
    json parts = json::array();
    for (const generators::ArmSegment& s : a->parts)
        parts.push_back({{"x", s.x}, {"y", s.y}, {"rotation", s.rotation}, {"scale", s.scale}});
    return {{"handFrame", a->handFrame},
            {"design", a->segments > 0 ? json(a->design) : json(nullptr)},
            {"segments", a->segments},
            {"parts", parts},
            {"phaseShift", a->segments > 0 ? json(a->phaseShift) : json(nullptr)},
            {"seed", a->seed}};
}

// A fresh game: nothing completed, the new-game unlocked list.
const AwardRecord::Unlocked kFreshUnlocked = {
    {Module::FUEL, 1}, {Module::RIFFLE, 1}, {Module::LASER, 1}, {Module::GRABBER, 1}};

json settings(const AlienSettings& s) {
    return {{"size", s.size},
            {"HP", s.HP},
            {"damage", s.damage},
            {"range", s.range},
            {"delay", s.delay},
            {"speed", s.speed},
            {"attackSpeed", s.attackSpeed},
            {"wavePower", s.wavePower},
            {"waveFrequ", s.waveFrequ},
            {"isCamicadze", s.isCamicadze},
            {"isShoot", s.isShoot}};
}

json wave(const Wave& w) {
    return {{"pos", w.pos}, {"big", w.big}, {"middle", w.middle}, {"small", w.small}};
}

// An absent offer stays in the answer as null, so both offer keys are there for every level.
json offer(const std::optional<AwardRecord::Offer>& o) {
    if (!o) return nullptr;
    return {{"kind", o->type}, {"level", o->level}};
}

// Works largely through static state: the calls fill Galaxy, AlienSettings, Wave and Background,
// and the JSON is then read from them. The order of the calls therefore matters, and a second
// level would overwrite the values of the first. Texts and libraries must be loaded beforehand.
json level(int X, int Y, int textureScale) {
    const int S = Galaxy::xyToSeed(X, Y);
    const int L = Galaxy::xyToLevelNum(X, Y);

    // The gameplay scene seeds its backdrop first; the level repaint reads its space colour.
    gameObjects::Background::Layout sky = gameObjects::Background::seed(S, {});
    // The aliens' look: the level repaint's alien step with a painter that has no texture store,
    // at the texture scale of the screen asked for; bodies are fitted and measured in picture
    // units, so the scale must not change the answer.
    std::optional<generators::AliensLook> look;
    // The arm designs are looked up in the object library by their name prefix, so loadLibraries
    // has to have run.
    const std::vector<std::string> designs = engine::Lib::getObjectsList("enemyHand_");
    // The painter runs as a callback during Galaxy::generate. It captures the local look, designs
    // and scale by reference, and so must not outlive this function.
    Galaxy::painter = [&](const LevelRepaint& rp) {
        // Each job is painted at the registry's size for its texture and with the repaint's A
        // value, without any texture store.
        auto paint = [&](const generators::AlienPaintJob& job) {
            const generators::AlienTexture t = alienTexture(job.textureId);
            return generators::AlienBodies::paintOffscreen(job, t.w, t.h, textureScale, rp.A);
        };
        // The presence flags are read when the callback runs, not when it is defined, so they are
        // those of the level being generated. The result leaves through look.
        look = generators::AlienBodies::paintLevelAliens(rp.eyes, Galaxy::midPresent, Galaxy::bigPresent,
                                                         alienTexture, designs, S, paint);
    };
    Galaxy::generate(X, Y, false, LevelInput{});
    // Cleared at once, since the stored callback refers to locals that vanish when this function
    // returns.
    Galaxy::painter = nullptr;
    Wave::init(S);
    // The lair position and the ground flag are taken from Galaxy as generate left them, so the
    // base cannot be planned before that call.
    generators::BasePlan base = generators::AlienBaseGenerator::generate(
        L, Y, S, Galaxy::mapGenerator.alienLairX, Galaxy::mapGenerator.alienLairY, Galaxy::isGround);
    const AwardRecord::Offers offers = AwardRecord::offersFor(X, Y, kFreshUnlocked);

    // Settings of an alien size that the level lacks are given as null instead of whatever the
    // static settings hold. The look is tested too, because it is filled only if the painter was
    // called.
    json gen = {
        {"smallPresent", Galaxy::smallPresent},
        {"midPresent", Galaxy::midPresent},
        {"bigPresent", Galaxy::bigPresent},
        {"settingsSmall", settings(AlienSettings::settingsSmall)},
        {"settingsMiddle", Galaxy::midPresent ? settings(AlienSettings::settingsMiddle) : json(nullptr)},
        {"settingsBig", Galaxy::bigPresent ? settings(AlienSettings::settingsBig) : json(nullptr)},
        {"bulletType", Galaxy::bulletType},
        {"globalTargetSpeed1", AlienSettings::globalTargetSpeed1},
        {"globalTargetSpeed2", AlienSettings::globalTargetSpeed2},
        {"resSapwnQuantity", AlienSettings::resSapwnQuantity},
        {"name", Galaxy::name},
        {"enginersCount", Galaxy::enginersCount},
        {"pilotsCount", Galaxy::pilotsCount},
        {"W", Galaxy::W},
        {"H", Galaxy::H},
        {"galaxySize", Galaxy::galaxySize},
        {"galaxyPower", Galaxy::galaxyPower},
        {"attackPoints",
         {{"small", look ? json(look->small.attackPoint) : json(nullptr)},
          {"middle", look ? attackPoint(look->middle) : json(nullptr)},
          {"big", look ? attackPoint(look->big) : json(nullptr)}}},
        {"arms", look ? arms(look->arms) : json(nullptr)},
    };
    json announced = json::array();
    for (const Wave& w : Wave::waves)
        announced.push_back(wave(w));
    json placements = json::array();
    // Two shapes of entry come out: a piece has a name and a centre, whereas sidewalls have a row
    // and a last column. Their order is that of the plan.
    for (const generators::BasePlacement& p : base.placements) {
        if (p.type == generators::BasePlacement::PIECE)
            placements.push_back({{"type", "piece"}, {"name", p.name}, {"cx", p.cx}, {"cy", p.cy}});
        else
            placements.push_back({{"type", "sidewalls"}, {"row", p.row}, {"lastCol", p.lastCol}});
    }
    // Refers to static state that the next generated level would replace; its values are copied
    // into the JSON right below.
    const LevelRepaint& rp = Galaxy::lastRepaint;
    return {
        {"X", X},
        {"Y", Y},
        {"seed", S},
        {"level", L},
        {"generate", gen},
        {"waves", {{"announced", announced}, {"global", wave(Wave::global)}}},
        {"alienBase",
         {{"placements", placements},
          {"decoration", base.decoration},
          {"eyesLeft", base.eyesLeft},
          {"eyesRight", base.eyesRight}}},
        {"background",
         {{"sx", sky.drift.sx},
          {"sy", sky.drift.sy},
          {"spaceR", gameObjects::Background::spaceR},
          {"spaceG", gameObjects::Background::spaceG},
          {"spaceB", gameObjects::Background::spaceB}}},
        {"levelRepaint", {{"G", rp.G}, {"tileset", rp.tileset}, {"A", rp.A}}},
        {"rewardOffers", {{"offer1", offer(offers.first)}, {"offer2", offer(offers.second)}}},
    };
}

// ---------------------------------------------------------------- modules, the map and names

// The texture scale of a screen of WxH device pixels: the logical screen fitted into it with
// bars, pictures rasterised at twice the size from 1.75 times the logical size on.
int textureScaleOfScreen(const std::string& size) {
    // The text is split at the first x and both halves must be whole numbers, so "x960", "1500x"
    // and "1500x960x2" are all refused.
    const size_t x = size.find('x');
    if (x == std::string::npos) usage("bad --size: " + size);
    const auto w = parseInt(size.substr(0, x)), h = parseInt(size.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 100000 || *h > 100000) usage("bad --size: " + size);
    const double aspect = 750.0 / 480.0;
    // A screen wider than 750:480 is limited by its height, any other by its width. 1600x800 uses
    // 800 * 1.5625 = 1250 units of width, and 1250 / 750 is about 1.67, so the scale is 1.
    // 1500x960 uses its full width, and 1500 / 750 = 2 gives scale 2.
    const double usedW = double(*w) / *h > aspect ? *h * aspect : *w;
    return usedW / 750 >= 1.75 ? 2 : 1;
}

// Builds a bare module with no ship around it and lets the player's table fill in the numbers for
// its type and level. The type may be an id or a name; whatever parses as an int is taken as an
// id.
json module(const std::string& typeArg, const std::string& levelArg) {
    int type = -1;
    if (auto id = parseInt(typeArg)) {
        type = *id;
        try {
            // The returned name is not used. The call is made because it throws for an unknown id,
            // which then becomes a usage error.
            Module::typeToName(type);
        } catch (const std::invalid_argument&) {
            usage("Unknown module type: " + typeArg);
        }
    } else {
        type = Module::nameToType(typeArg);
        // A name that is not known comes back as a negative number.
        if (type < 0) usage("Unknown module type: " + typeArg);
    }
    if (type == Module::CRAFTED) usage("a crafted module's numbers come from its crystals, not its level");
    // The upper limit also keeps 10 * lvl further down well inside int: at most 10000000.
    const int lvl = intArg(levelArg, 1, 1000000, "LEVEL");
    Player::initModilesTable();
    Module m;
    m.type = type;
    m.level = lvl;
    // Button modules have fixed hit points of their own.
    if (type == Module::NUKE)
        m.HP = 20;
    else if (type == Module::HEAL)
        m.HP = 15;
    else if (type == Module::CALL)
        m.HP = 10 * lvl;
    Player::setModuleParameters(m);
    return {
        {"typeId", type},     {"level", lvl},          {"price", m.price}, {"HP", m.HP},
        {"damage", m.damage}, {"range", m.range},      {"delay", m.delay}, {"bulletsCount", m.bulletsCount},
        {"fuel", m.fuel},     {"capacity", m.capacity}};
}

// Both ends are included, and main has already made sure that from is not above to. A column
// without planets would still get its entry, with empty lists.
json map(int from, int to) {
    json out = json::array();
    for (int Xa = from; Xa <= to; ++Xa) {
        json rows = json::array();
        json planets = json::array();
        for (int Y = -2; Y <= 2; ++Y) {
            // Rows without a planet are skipped in both lists, so planetRows and planets have the
            // same length and order.
            if (!generators::GalaxyMap::hasPlanet(Xa, Y)) continue;
            rows.push_back(Y);
            generators::MapPlanet p = generators::GalaxyMap::setUpPlanet(Xa, Y, false, 0);
            // The position is written into p.x and p.y, which is why this call stands before the
            // entry is built. The column is passed as both of the first two arguments.
            generators::GalaxyMap::cellPoint(Xa, Xa, Y, p.x, p.y);
            planets.push_back(
                {{"Y", Y}, {"isMid", p.isMid}, {"x", p.x}, {"y", p.y}, {"name", p.name}, {"frame", p.frame}});
        }
        out.push_back({{"Xa", Xa},
                       {"mainRow", generators::GalaxyMap::mainRow(Xa)},
                       {"planetRows", rows},
                       {"columnOffset", generators::GalaxyMap::columnOffset(Xa)},
                       {"planets", planets}});
    }
    return out;
}

// Lists every cell of the grid, whether or not the map has a planet there, unlike the map command.
// Keys look like "12,-1".
json names() {
    json out = json::object();
    for (int X = 0; X <= Galaxy::MAXLEVEL; ++X) {
        for (int Y = -2; Y <= 2; ++Y) {
            // The name is left in the static Galaxy::name, so it has to be read before the next
            // call replaces it.
            Galaxy::generateName(Galaxy::xyToSeed(X, Y));
            out[std::to_string(X) + "," + std::to_string(Y)] = Galaxy::name;
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- main

int main(int argc, char** argv) {
    // Picks the command by its first word and, for all but placing, by the number of arguments;
    // what fits no branch ends in the usage text. Branches that fill out share the print at the
    // end, while those whose answer carries an exit code print and return by themselves.
    std::vector<std::string> a(argv + 1, argv + argc);
    // Help that was asked for goes to stdout with status 0; a call without arguments gets the same
    // text on stderr with status 2.
    if (a.size() == 1 && (a[0] == "--help" || a[0] == "-h")) {
        std::cout << kUsage << "\n";
        return 0;
    }
    if (a.empty()) usage();
    json out;
    if (a[0] == "level" && (a.size() == 3 || (a.size() == 5 && a[3] == "--size"))) {
        // The numbers and the screen size are checked before any data is loaded, so a bad argument
        // is reported even when the assets cannot be read.
        const int X = intArg(a[1], 0, Galaxy::MAXLEVEL, "X");
        const int Y = intArg(a[2], -2, 2, "Y");
        const int textureScale = a.size() == 5 ? textureScaleOfScreen(a[4]) : 1;
        loadTexts();
        loadLibraries();
        out = level(X, Y, textureScale);
    } else if (a[0] == "module" && a.size() == 3) {
        // The texts come first because module names are looked up through them, so a wrong type is
        // noticed only after loading.
        loadTexts();
        out = module(a[1], a[2]);
    } else if (a[0] == "map" && a.size() == 3) {
        const int from = intArg(a[1], 0, Galaxy::MAXLEVEL, "FROM");
        const int to = intArg(a[2], 0, Galaxy::MAXLEVEL, "TO");
        if (from > to) usage("FROM must not be above TO");
        loadTexts();
        out = map(from, to);
    } else if (a[0] == "ship" && a.size() == 2) {
        try {
            galaxy::readLibrary(assetsDir());
        } catch (const std::exception& e) {
            std::cerr << "vellorum-galaxy: " << e.what() << "\n";
            return 1;
        }
        // An unknown module type is an answer too: its error object is printed as JSON on stdout,
        // and the status is 1.
        galaxy::ShipAnswer answer = galaxy::shipCommand(a[1]);
        std::cout << answer.json.dump(2) << "\n";
        return answer.exitCode;
    } else if (a[0] == "progress" && a.size() == 2) {
        std::string text = a[1];
        // No JSON text can begin with @, so the prefix cannot be confused with JSON given
        // directly.
        if (!text.empty() && text[0] == '@') {
            std::ifstream in(text.substr(1), std::ios::binary);
            // An unreadable input file counts as a bad argument and gives status 2, unlike a
            // missing data file.
            if (!in) usage("cannot read " + text.substr(1));
            std::stringstream all;
            all << in.rdbuf();
            text = all.str();
        }
        // Declared outside the try block so that it can be printed after it. The handler never
        // returns, so the answer is set whenever the print is reached.
        galaxy::ProgressAnswer answer;
        try {
            answer = galaxy::progressCommand(text);
        } catch (const galaxy::ProgressInputError& e) {
            usage(e.what());
        }
        std::cout << answer.json.dump(2) << "\n";
        return answer.exitCode;
    } else if (a[0] == "placing") {
        try {
            galaxy::readLibrary(assetsDir());
        } catch (const std::exception& e) {
            std::cerr << "vellorum-galaxy: " << e.what() << "\n";
            return 1;
        }
        try {
            // Everything after the command word is passed on, as placingCommand parses its own
            // options; this is why the branch does not check the argument count.
            out = galaxy::placingCommand(std::vector<std::string>(a.begin() + 1, a.end()));
        } catch (const galaxy::PlacingUsage& e) {
            usage(e.what());
        }
    } else if (a[0] == "art" && (a.size() == 2 || (a.size() == 4 && a[2] == "--inputs"))) {
        try {
            galaxy::readArtData(assetsDir());
            // The word rockets is special only when it stands alone. Followed by --inputs, it is
            // handed to artCommand as a record.
            if (a[1] == "rockets" && a.size() == 2) {
                out = galaxy::artRockets();
            } else {
                // Without --inputs the second argument is nullopt, which differs from an empty
                // text given by the user.
                galaxy::ArtAnswer answer =
                    galaxy::artCommand(a[1], a.size() == 4 ? std::optional<std::string>(a[3]) : std::nullopt);
                std::cout << answer.json.dump(2) << "\n";
                return answer.exitCode;
            }
        } catch (const galaxy::ArtUsageError& e) {
            // Handlers are tried in order, so this one has to stay ahead of the general one to
            // keep status 2 for bad arguments and 1 for other failures.
            usage(e.what());
        } catch (const std::exception& e) {
            std::cerr << "vellorum-galaxy: " << e.what() << "\n";
            return 1;
        }
    } else if (a[0] == "names" && a.size() == 1) {
        loadTexts();
        out = names();
    } else {
        usage();
    }
    // Reached by level, module, map, placing, art rockets and names, which have no exit code of
    // their own.
    std::cout << out.dump(2) << "\n";
    return 0;
}
