#pragma once
// `vellorum-galaxy ship RECORD`: a ship record loaded as a level loads it, with the game's own
// modules, ship and link grid (no scene, window or store): modules and their set-up, stats,
// flight preparation, hit costs, links, engines and wings.
#include <nlohmann/json.hpp>

#include <string>

namespace galaxy {

struct ShipAnswer {
    nlohmann::ordered_json json;
    int exitCode = 0; // 1 with {"error":"Unknown module type"}
};

// Needs the object library (class registry, reflections, objects) read beforehand.
ShipAnswer shipCommand(const std::string& record);

// Reads the data files below the assets folder into the text table and the object library, as
// the game does at start-up but without pictures or sounds.
void readLibrary(const std::string& assetsDir);

} // namespace galaxy
