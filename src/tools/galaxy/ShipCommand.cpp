/*
 * Turns one ship record string into a JSON answer about the ship it describes. The record is split
 * and its module types are checked before anything is built; then the modules go into a real Ship,
 * whose links and stats are worked out, and the helpers turn modules and link plan into JSON.
 * Improvement values and speed are static members of Ship, and reloadOf and the hit costs read
 * them after reclacStats has run. The object library has to be loaded by readLibrary before
 * shipCommand is called, and the ship is removed once the answer no longer needs it.
 */
#include "ShipCommand.h"

#include "Player.h"
#include "Unit.h"
#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "engine/system/Arith.h"
#include "engine/system/MLocale.h"
#include "engine/system/Reflect.h"
#include "gameObjects/Acceptor.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace galaxy {

using json = nlohmann::ordered_json;
using gameObjects::Module;
using gameObjects::Ship;

// Fills global tables and returns nothing. The text table is reset before the data files are read,
// so the reset cannot drop what this call loads. Failures may surface as exceptions; main turns a
// std::exception from here into exit status 1.
void readLibrary(const std::string& dir) {
    engine::system::MLocale::reset();
    engine::Lib::readDataTexts(engine::DataFiles::startUp(dir, false));
}

namespace {

// The value is computed before the call even when it ends up as null, so the expression passed in
// must be valid for modules it does not apply to. For example, refund runs for premium modules
// too.
json orNull(int v, bool present) {
    return present ? json(v) : json(nullptr);
}

// The turret as the module's view build made it (art inputs, turning speed, recoil), with the
// projectile it fires by the weapons' rules.
json gunOf(const Module& m) {
    if (!m.isShooter) return nullptr;
    // A shooter may have no gun object. It still gets an entry, with base, seed, turning speed and
    // recoil reported as 0.
    const gameObjects::Gun* g = m.gun;
    const int base = g ? g->artBase : 0, seed = g ? g->artSeed : 0;
    const bool rocket = m.type == Module::ROCKET;
    // The bullet's size grows with the root of the damage: damage 4 gives root 2, a bullet scale
    // of 0.2 + 0.8 = 1.0 and a fireScale of twice that, 2.0.
    const double root = std::sqrt(static_cast<double>(m.damage));
    json projectile;
    if (rocket) {
        // A rocket module of level 3 fires a projectile of level 4 with frame 5; its holder frame
        // below is also 4.
        const int level = 2 * (m.level - 1);
        projectile = {{"name", "rocket"}, {"level", level}, {"frame", level + 1}};
    } else {
        const bool laser = m.type == Module::LASER;
        projectile = {{"name", "bullet"},
                      {"frame", m.bulletType},
                      {"scale", 0.2 + 0.4 * root},
                      {"speed", laser ? 10 : 5},
                      {"startAhead", laser ? 30 : 0}};
    }
    // The key joins base, module level and seed, so base 2, level 3 and seed 7 give "2-3-7".
    return {{"base", base},
            {"seed", seed},
            {"key", std::to_string(base) + "-" + std::to_string(m.level) + "-" + std::to_string(seed)},
            {"rotationSpeed", g ? g->rotationSpeed : 0.0},
            {"rocketHolderFrame", orNull(2 * (m.level - 1), rocket)},
            {"backforce", g ? g->backforce : 0.0},
            {"fireScale", rocket ? json(nullptr) : json((0.2 + 0.4 * root) * 2)},
            {"projectile", projectile}};
}

json reloadOf(const Module& m) {
    if (!m.isShooter) return nullptr;
    const int f = Ship::IMPROVE_FIRERATE;
    // The first delay is an integer quarter, so a delay of 30 gives 7. A module firing one bullet
    // has no gap between shots and reports null. The burst delay is raised to at least 10 before
    // the fire-rate improvement shortens it.
    return {{"initialDelay", m.delay / 4},
            {"shotGap", m.bulletsCount > 1 ? json(Unit::shortenedDelay(10, f)) : json(nullptr)},
            {"burstDelay", Unit::shortenedDelay(std::max(m.delay, 10), f)}};
}

// Takes the built module and the parsed record of the same module: m supplies the numbers, r the
// grid position. The caller pairs them by index.
json moduleEntry(int index, const Module& m, const Module::Record& r) {
    const Module::ViewPlan plan = Module::viewPlan(m.type, m.level);
    // Cells are 50 units wide and high, and the long long factor keeps a large column or row from
    // overflowing int. A module without a grid position counts as standing at 0, 0, so its node is
    // [0, 0] while column and row are null.
    const long long x = r.hasGrid ? r.column * 50LL : 0, y = r.hasGrid ? r.row * 50LL : 0;
    // Adding half a cell and cutting towards zero finds the node: column 3 is x 150, and 175 / 50
    // = 3.5 gives 3. Column -1 gives -0.5, which also becomes 0; column 9 gives 9 and lies outside
    // the 9 by 5 grid.
    const double col = std::trunc((x + 25) / 50.0), row = std::trunc((y + 25) / 50.0);
    const bool inGrid = col >= 0 && row >= 0 && col < 9 && row < 5;
    json claws = json::array();
    // The claw layout depends on type and level alone, but retireAt uses this module's own
    // capacity: capacity 10 with 3 takers gives 7.
    for (const Module::ClawPlan& c : plan.claws)
        claws.push_back({{"name", c.name},
                         {"x", arith::toInt(c.x)},
                         {"y", arith::toInt(c.y)},
                         {"takersCount", c.takersCount},
                         {"retireAt", m.capacity - c.takersCount}});
    // Shields report a heal of a twentieth of their HP, capped at 5: 60 HP gives 3, and 200 HP
    // gives 5.
    const bool shield = m.type == Module::SHIELD || m.type == Module::SHIELD2;
    const bool generated = m.animation == Module::IMG_GENERATED;
    return {
        {"index", index},
        {"column", orNull(r.column, r.hasGrid)},
        {"row", orNull(r.row, r.hasGrid)},
        {"x", x},
        {"y", y},
        {"node", inGrid ? json::array({static_cast<int>(col), static_cast<int>(row)}) : json(nullptr)},
        {"type", m.type},
        {"typeName", Module::typeToName(m.type)},
        {"level", m.level},
        {"HP", m.HP},
        {"damage", m.damage},
        {"range", m.range},
        {"delay", m.delay},
        {"bulletsCount", m.bulletsCount},
        {"fuel", m.fuel},
        {"capacity", m.capacity},
        {"price", m.price},
        {"controll", m.controll},
        {"isShooter", m.isShooter},
        {"isButtoned", m.isButtoned},
        {"isPremium", m.isPremium()},
        {"bounds", m.bounds},
        {"priority", m.priority},
        {"bodyImage", m.animation},
        {"bulletFrame", m.bulletType},
        {"bulletName", m.bulletName.empty() ? json(nullptr) : json(m.bulletName)},
        {"artKey", generated ? json(std::to_string(m.artBaseImage) + "-" + std::to_string(m.level) + "-" +
                                    std::to_string(m.artSeed))
                             : json(nullptr)},
        {"gun", gunOf(m)},
        {"claws", claws},
        {"fullAt", orNull(m.capacity, m.type == Module::GRABBER)},
        {"button", plan.button.empty() ? json(nullptr) : json(plan.button)},
        {"badge", plan.badge.empty() ? json(nullptr) : json(plan.badge)},
        {"shieldHeal", orNull(arith::toInt(std::min(5.0, m.HP / 20.0)), shield)},
        {"refund", orNull(gameObjects::Acceptor::refund(m), !m.isPremium())},
        {"titleLevel", orNull(m.isPremium() ? 5 * m.level : m.level, m.level > 0)},
        {"reload", reloadOf(m)},
    };
}

} // namespace

ShipAnswer shipCommand(const std::string& record) {
    ShipAnswer answer;
    std::vector<Module::Record> parsed;
    // Every type is checked before a ship exists, so the early return for an unknown type has
    // nothing to remove.
    for (const std::string& p : Module::splitRecord(record, '#')) {
        // The parsed records are matched with the built modules by index further down, so the
        // pieces skipped here must be the ones Ship::modulesOfRecord skips as well.
        if (p.empty()) continue; // not a level-0 cabin
        parsed.push_back(Module::parseRecord(p));
        if (!Module::isKnownType(parsed.back().type)) {
            answer.json = {{"error", "Unknown module type"}};
            answer.exitCode = 1;
            return answer;
        }
    }
    // The module table is set up before modulesOfRecord builds the modules.
    Player::initModilesTable();
    // The level's ship: its three layers, the modules in record order, links, then the stats.
    auto* ship = engine::system::ClassTable::make<Ship>();
    ship->modules = engine::system::ClassTable::make<engine::MDisplayObjectContainer>();
    ship->links = engine::system::ClassTable::make<engine::MDisplayObjectContainer>();
    ship->guns = engine::system::ClassTable::make<engine::MDisplayObjectContainer>();
    for (auto* layer : {ship->guns, ship->links, ship->modules})
        ship->addChild(layer);
    const std::vector<Module*> list = Ship::modulesOfRecord(record);
    // The modules must be in the ship's layer before the links and stats are worked out, because
    // those two calls get no module list of their own.
    for (Module* m : list) {
        ship->modules->addChild(m);
        m->isOnShipModule = true;
    }
    ship->rebuildLinks();
    ship->reclacStats();
    // This is a reference into the ship, so everything taken from the plan has to be copied into
    // JSON before the ship is removed.
    const Ship::LinkPlan& plan = ship->lastPlan;

    json modules = json::array();
    for (size_t i = 0; i < list.size(); ++i)
        modules.push_back(moduleEntry(static_cast<int>(i), *list[i], parsed[i]));

    // The flight preparation as the level runs it (the layers start at the ship's origin).
    json normalize = nullptr;
    // An empty ship is not normalised and reports null here. The module entries above take x and y
    // from the record, so the shift made by normalize does not show in them.
    if (!list.empty()) {
        ship->normalize();
        normalize = {{"offsetX", arith::toInt(ship->modules->x)},
                     {"offsetY", arith::toInt(ship->modules->y)},
                     {"width", ship->width},
                     {"height", ship->height}};
    }
    json hitCost = json::object();
    // JSON object keys are text, hence the conversion of each sample damage.
    for (int d : {1, 2, 3, 4, 5, 6, 8, 10, 16, 100})
        hitCost[std::to_string(d)] = Unit::armouredHit(d, Ship::IMPROVE_SHIELD);

    json linked = json::array();
    for (const auto& [c, r] : plan.linkedCells)
        linked.push_back({c, r});
    json sprites = json::array();
    for (const Ship::LinkPlan::Sprite& s : plan.sprites)
        sprites.push_back({{"column", s.column},
                           {"row", s.row},
                           {"code", s.code},
                           {"frame", s.frame},
                           {"x", s.column * 50},
                           {"y", s.row * 50}});
    // The plan marks a missing cabin or wing with a negative index, which becomes null.
    auto index = [](int i) { return i >= 0 ? json(i) : json(nullptr); };

    // "record" repeats the input as given, while "saved" is written afresh from the built modules,
    // so the two can be compared. A ship is valid when capacity, cabins and fuel are all above 0.
    answer.json = {
        {"record", record},
        {"saved", Ship::record(list, 0, 0)},
        {"count", list.size()},
        {"modules", modules},
        {"stats",
         {{"TOTAL_FUEL", ship->TOTAL_FUEL},
          {"TOTAL_CABINS", ship->TOTAL_CABINS},
          {"TOTAL_CAPACITY", ship->TOTAL_CAPACITY},
          {"SPEED", Ship::SPEED},
          {"IMPROVE_FIRERATE", Ship::IMPROVE_FIRERATE},
          {"IMPROVE_SHIELD", Ship::IMPROVE_SHIELD},
          {"valid", ship->TOTAL_CAPACITY > 0 && ship->TOTAL_CABINS > 0 && ship->TOTAL_FUEL > 0},
          {"currentFuel", static_cast<double>(ship->TOTAL_FUEL)}}},
        {"normalize", normalize},
        {"hitCost", hitCost},
        {"links",
         {{"cabin", index(plan.cabin)},
          {"linkedCells", linked},
          {"sprites", sprites},
          {"engines", plan.engines},
          {"wings", {{"left", index(plan.leftWing)}, {"right", index(plan.rightWing)}}}}},
    };
    // Comes last because the plan and the stats above are read straight from the ship.
    ship->remove();
    return answer;
}

} // namespace galaxy
