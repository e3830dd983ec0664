/*
 * Reports as JSON how the game's generated pictures are drawn, by seeding the shared Random
 * generator, running ModuleArt and copying its plans out field by field. readArtData fills the
 * shared texture registry and belongs before any run that measures pictures. artCommand then
 * checks the inputs and the record, looks up module art and turret art separately, and passes each
 * one found to frameJson. Since the generator is shared state, each seeding stands directly before
 * the drawing that depends on it. artRockets does the same for the rocket levels, with one seed
 * for the whole series.
 */
#include "ArtCommand.h"

#include "ModuleArt.h"
#include "Player.h"
#include "Random.h"
#include "engine/DataCheck.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "gameObjects/Module.h"
#include "platform/Pictures.h"

#include <set>
#include <vector>

namespace galaxy {

using json = nlohmann::ordered_json;
using gameObjects::Module;

// The steps depend on each other. The records must be loaded before getItemByID can turn ids into
// picture names, and the set of names must be complete before the rectangles are initialised,
// because the callback decides by it.
void readArtData(const std::string& dir) {
    platform::Picture::setSearchDirs({dir + "/content/pictures"});
    engine::reest::Reest& textures = engine::reest::Reests::greest;
    textures.fromXML(engine::DataFiles::read(dir, engine::DataFiles::TEXTURES));
    // Only the pictures the art is made from are read (the others are not needed and slow).
    std::set<std::string> used;
    // An id without a record is passed over silently. Names go into a set, so several ids drawn
    // from one picture add a single entry.
    for (int id : {34, 37, 39, 41, 45, 50, 51, 52, 54, 138, 163})
        if (const engine::reest::GreestRecord* rec = textures.getItemByID(id)) used.insert(rec->className);
    for (int id = ModuleArt::FIRST_LETTER; id <= ModuleArt::LAST_LETTER; ++id)
        if (const engine::reest::GreestRecord* rec = textures.getItemByID(id)) used.insert(rec->className);
    textures.initTextureRectangleData(
        [&used](const std::string& name) -> std::optional<engine::reest::ResolvedPicture> {
            // An empty answer marks a picture as not resolved. The set is captured by reference,
            // so the callback may run only while this function is active.
            if (!used.count(name)) return std::nullopt;
            return engine::TextureCreator::resolvePicture(name);
        });
}

namespace {

// The --inputs object: every field, integers, counts of at least 1.
ModuleArt::Inputs parseInputs(const std::string& text) {
    // Declared outside the try block because all later checks read it. Only syntax errors are
    // turned into usage errors here; wrong types are caught by the explicit checks below.
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ArtUsageError(std::string("--inputs is not JSON: ") + e.what());
    }
    // This list refuses unknown names, while the checks further down refuse missing ones, so a new
    // field has to be added both here and where it is read.
    const std::set<std::string> fields{"childFrameCounts", "detailFrameCount", "w", "h",
                                       "firstOpaque",      "lastOpaque"};
    if (!j.is_object()) throw ArtUsageError("--inputs must be an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!fields.count(it.key())) throw ArtUsageError("--inputs: unknown field " + it.key());
    // Fetches one required field. A missing field, a text and a number such as 3.0 get the same
    // message, since JSON numbers with a fraction part are not integers. The range is tested on
    // the wide value, before the cast to int could change it.
    auto integer = [&](const char* name) {
        if (!j.contains(name) || !j[name].is_number_integer())
            throw ArtUsageError(std::string("--inputs: ") + name + " must be an integer");
        const long long v = j[name].get<long long>();
        if (v < -1000000 || v > 1000000)
            throw ArtUsageError(std::string("--inputs: ") + name + " is out of range");
        return static_cast<int>(v);
    };
    ModuleArt::Inputs in;
    if (!j.contains("childFrameCounts") || !j["childFrameCounts"].is_array())
        throw ArtUsageError("--inputs: childFrameCounts must be a list of integers");
    for (const json& c : j["childFrameCounts"]) {
        // The type test comes first so that get is not reached for a text entry, where it would
        // throw the JSON library's own error instead of a usage error.
        if (!c.is_number_integer() || c.get<long long>() < 1 || c.get<long long>() > 1000000)
            throw ArtUsageError("--inputs: every child frame count must be an integer of at least 1");
        in.childFrameCounts.push_back(c.get<int>());
    }
    in.detailFrameCount = integer("detailFrameCount");
    in.w = integer("w");
    in.h = integer("h");
    in.firstOpaque = integer("firstOpaque");
    in.lastOpaque = integer("lastOpaque");
    // Only the counts and sizes have a lower limit of 1. firstOpaque and lastOpaque keep just the
    // wide range of integer(), so a value such as -1 is accepted for them.
    if (in.detailFrameCount < 1) throw ArtUsageError("--inputs: detailFrameCount must be at least 1");
    if (in.w < 1 || in.h < 1) throw ArtUsageError("--inputs: w and h must be at least 1");
    return in;
}

// Uses the same six names that parseInputs accepts, so the inputs of an answer have the form that
// --inputs expects.
json inputsJson(const ModuleArt::Inputs& in) {
    return {{"childFrameCounts", in.childFrameCounts},
            {"detailFrameCount", in.detailFrameCount},
            {"w", in.w},
            {"h", in.h},
            {"firstOpaque", in.firstOpaque},
            {"lastOpaque", in.lastOpaque}};
}

// Optional values are written as null instead of being left out, so every pass and every measure
// has the same keys. The order of passes and of parts within a pass is kept as the plan has it.
json planJson(const ModuleArt::Plan& p) {
    json passes = json::array();
    for (const ModuleArt::Pass& pass : p.passList) {
        json parts = json::array();
        for (const ModuleArt::Part& part : pass.parts)
            parts.push_back({{"x", part.x},
                             {"scaleX", part.scaleX},
                             {"scaleY", part.scaleY},
                             {"rotation", part.rotation},
                             {"frame", part.frame},
                             {"copy", part.copy}});
        passes.push_back({{"v", pass.v ? json(*pass.v) : json(nullptr)},
                          {"pairs", pass.pairs},
                          {"placed", pass.placed},
                          {"u", pass.u},
                          {"variant", pass.variant},
                          {"s0", pass.s0},
                          {"a0", pass.a0},
                          {"da", pass.da},
                          {"x0", pass.x0},
                          {"dx", pass.dx},
                          {"frame", pass.frame},
                          {"parts", parts}});
    }
    return {{"childFrames", p.childFrames},
            {"reseed", p.reseed ? json(*p.reseed) : json(nullptr)},
            {"passes", p.passes},
            {"bodyScale", p.bodyScale},
            {"measure",
             {{"left", p.measure.left},
              {"right", p.measure.right},
              {"span", p.measure.span},
              {"muzzle", p.measure.muzzle ? json(*p.measure.muzzle) : json(nullptr)},
              {"y0", p.measure.y0}}},
            {"passList", passes}};
}

// What frameJson needs to know about one picture. seed goes into the picture's key, while
// seededWith starts the random generator; the two differ for module frames and are equal for
// turrets.
struct Frame {
    int base, seed, seededWith;
    ModuleArt::Tint tint;
    std::string detailPart;
    double growth;
    bool mirrored;
};

// The generator is seeded right before generateGun. A random draw placed between the two would
// shift the sequence and change the plan. The pointer is null when no inputs were given on the
// command line.
json frameJson(const Frame& f, int level, const std::optional<ModuleArt::Inputs>& given, bool turret) {
    Random::seed(f.seededWith);
    const ModuleArt::Gun gun =
        ModuleArt::generateGun(f.base, level, f.growth, f.mirrored, f.detailPart, given ? &*given : nullptr);
    json out = {{"base", f.base},
                {"seed", f.seed},
                {"key", ModuleArt::key(f.base, level, f.seed)},
                {"seededWith", f.seededWith},
                {"matrix", ModuleArt::tintName(f.tint)}};
    // Reported for turrets only; every module frame is generated with the same fixed detail part,
    // so there it would tell nothing.
    if (turret) out["detailPart"] = f.detailPart;
    out["bodyGrowth"] = f.growth;
    out["mirrored"] = f.mirrored;
    out["passes"] = gun.plan.passes;
    // Derived from the level alone: 11 gives false and 12 gives true. The seed actually used
    // stands in the plan's own reseed field.
    out["reseeds"] = level > 11;
    out["inputs"] = inputsJson(gun.inputs);
    out["plan"] = planJson(gun.plan);
    return out;
}

} // namespace

ArtAnswer artCommand(const std::string& record, const std::optional<std::string>& inputsText) {
    // Parsed before the record is looked at, so with both malformed the error is about --inputs.
    const std::optional<ModuleArt::Inputs> given =
        inputsText ? std::optional<ModuleArt::Inputs>(parseInputs(*inputsText)) : std::nullopt;
    const Module::Record r = Module::parseRecord(record);
    const size_t comma = record.find(',');
    // Takes the second field from the text itself, so the range check sees the level as written.
    // For "5,1,4,4" the commas are at 1 and 3, which gives substr(2, 1), the text "1". With no
    // second comma the length is huge and substr stops at the end; with no comma at all the level
    // is 0 and is refused below.
    const int rawLevel =
        comma == std::string::npos
            ? 0
            : Module::parseField(record.substr(comma + 1, record.find(',', comma + 1) - comma - 1));
    if (rawLevel < 1 || rawLevel > Module::MAX_LEVEL)
        throw ArtUsageError("the level must be 1 to " + std::to_string(Module::MAX_LEVEL) + ": " + record);
    try {
        // Called only for its exception, the name is not used. An unknown type is an answer with
        // exit code 1, not a usage error, and it is reached only when the level is in range.
        Module::typeToName(r.type);
    } catch (const std::invalid_argument&) {
        return {{{"error", "Unknown module type"}}, 1};
    }
    const int level = r.level;
    // Both keys start as null, so they keep their place in the output and a type without one of
    // the pictures still shows it as null.
    json out = {{"typeId", r.type}, {"level", level}, {"module", nullptr}, {"turret", nullptr}};
    if (const auto art = ModuleArt::moduleArtOf(r.type)) {
        const ModuleArt::ModuleLook look = ModuleArt::moduleLook(art->base);
        // The level is added to the seed for the generator but not to the seed in the key. With a
        // seed of 100 and level 3 the generator starts from 103 while the key is built from 100.
        out["module"] = frameJson({art->base, art->seed, art->seed + level, look.tint, "_ship_detail_s",
                                   look.bodyGrowth, look.mirrored},
                                  level, given, false);
    }
    if (const auto art = ModuleArt::turretArtOf(r.type, level, r.damage, r.range, r.bulletsCount)) {
        const ModuleArt::TurretLook look = ModuleArt::turretLook(art->base);
        // Turrets use the plain seed for both, always take TURRET_GROWTH and are never mirrored.
        out["turret"] = frameJson(
            {art->base, art->seed, art->seed, look.tint, look.detailPart, ModuleArt::TURRET_GROWTH, false},
            level, given, true);
    }
    return {out, 0};
}

json artRockets() {
    json rockets = json::array();
    // Seeded once for the whole series. Each rocket begins where the one before left the
    // generator, so the loop has to start at 0 and go up without skipping a level.
    Random::seed(7);
    for (int i = 0; i < Player::ROCKET_LEVELS; ++i) {
        const ModuleArt::Rocket r = ModuleArt::generateRocket(i, false);
        json passes = json::array();
        for (const ModuleArt::RocketPass& p : r.passList)
            passes.push_back({{"u", p.u},
                              {"variant", p.variant},
                              {"s", p.s},
                              {"rotation", p.rotation},
                              {"x", p.x},
                              {"frame", p.frame}});
        // Every rocket level owns two neighbouring frames: level 0 has 0 and 1, level 2 has 4 and
        // 5.
        rockets.push_back({{"level", r.level},
                           {"frames", {2 * i, 2 * i + 1}},
                           {"bodyScale", r.bodyScale},
                           {"passes", r.passes},
                           {"reseed", r.reseed ? json(*r.reseed) : json(nullptr)},
                           {"spanStart", r.spanStart},
                           {"span", r.span},
                           {"flameX", r.flameX},
                           {"passList", passes}});
    }
    return {{"detailFrameCount", ModuleArt::rocketDetailFrameCount()}, {"rockets", rockets}};
}

} // namespace galaxy
