#pragma once
// `vellorum-galaxy progress JSON` / `progress @FILE`: the hangar's progress after a list of
// events (new game, level choice, launches, wins, rewards, deliveries, boxes, ports, engineers,
// crystals, unlocks, sales), run by the game's own progress code on a store of its own that no
// game reads (a temporary folder, removed afterwards).
//
// Input: {"state": {...}, "events": [...]}; output: {"state", "achievementCalls", "derived",
// "results"} as docs/galaxy-inspector.md describes.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace galaxy {

// Bad input: malformed JSON, an unknown event or state field, a value of the wrong kind or out
// of range. The inspector prints its usage line and exits with 2.
struct ProgressInputError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

struct ProgressAnswer {
    nlohmann::ordered_json json;
    int exitCode = 0; // 1 with {"error":"Unknown module type"} (a sale of an unknown type)
};

ProgressAnswer progressCommand(const std::string& inputText);

} // namespace galaxy
