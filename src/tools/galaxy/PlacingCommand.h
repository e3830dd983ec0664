#pragma once
// `vellorum-galaxy placing X Y [options]`: one level's placing as the game's full generation
// makes it (crew, size, shaft, start area, resources, restored saved entries, fuel cans, the
// alien base's numbers and anchor, and the cave carved from its noise), with no scene, window
// or store.
//
// Errors: bad arguments (a value out of range, an unknown option, a missing value, a noise file
// that cannot be read, is not JSON or has the wrong size) throw PlacingUsage; the caller prints
// the usage line and exits with 2.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace galaxy {

struct PlacingUsage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Needs the object library read beforehand (readLibrary): restored entries name library objects.
nlohmann::ordered_json placingCommand(const std::vector<std::string>& args);

} // namespace galaxy
