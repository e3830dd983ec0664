// The pilot's choice of the next planet on the galaxy map (--autoplay). The map opens every
// uncompleted planet up to one column past the farthest won; the pilot goes for the farthest
// one it has not yet failed twice (the highlighted main-row planet first), so a planet its ship
// cannot win yet is left for the open planets beside it, where the crystals and the rewards
// that make the ship stronger are won; when every open planet has failed twice it goes back to
// the one failed least. It never goes more than MAP_REACH columns back from the frontier (the
// column after the farthest won): the map after the flight is centred on the planet flown to and
// shows MAP_REACH columns on either side, so the frontier stays in sight.
//
// Errors: none; an empty list of candidates answers no choice.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace harness {

struct PlanetCandidate {
    int X = 0, Y = 0;
    bool isMid = false; // its column's main-row planet
    int failures = 0;   // levels played there and not won
};

// Failures after which an open planet is left for the others.
constexpr int HOPELESS_FAILURES = 2;
constexpr int MAP_REACH = 4;

// The index of the planet to fly to, or none.
std::optional<std::size_t> choosePlanet(const std::vector<PlanetCandidate>& candidates, int frontier);

// Levels not won at (X, Y) in a pilot's report (its "levels" list).
int failuresAt(const nlohmann::json& report, int X, int Y);

} // namespace harness
