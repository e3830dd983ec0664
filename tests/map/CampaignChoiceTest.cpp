// The pilot's choice of the next planet on the map: the farthest open planet it has not failed
// twice, the main row first; a planet failed twice is left for the others, and with every open
// planet failed twice the least failed one is played again; never one so far back that the map
// flown to would no longer show the frontier.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "harness/CampaignChoice.h"

namespace campaignchoicetest {

using harness::PlanetCandidate;

struct Case {
    const char* what;
    std::vector<PlanetCandidate> open;
    std::optional<size_t> chosen;
};

TEST(CampaignChoice, TheFarthestPlanetNotYetFailedTwiceIsChosen) {
    const std::vector<Case> cases = {
        {"nothing open", {}, std::nullopt},
        {"the main row of the farthest column", {{15, 1, false, 0}, {16, 0, false, 0}, {16, -1, true, 0}}, 2},
        {"one failure keeps the frontier", {{15, 1, false, 0}, {16, -1, true, 1}}, 1},
        {"two failures leave it for the column's other planet",
         {{15, 1, false, 0}, {16, -1, true, 2}, {16, 1, false, 0}},
         2},
        {"and for an earlier column when the column is spent",
         {{13, 2, false, 0}, {16, -1, true, 2}, {16, 1, false, 3}},
         0},
        {"every planet failed twice: the least failed",
         {{14, 2, false, 5}, {16, -1, true, 3}, {16, 1, false, 4}},
         1},
        {"equal failures: the farthest", {{14, 2, false, 3}, {16, -1, true, 3}}, 1},
        {"never out of the frontier's sight", {{11, 2, false, 0}, {12, 0, false, 0}, {16, -1, true, 2}}, 1},
        {"nothing in sight of the frontier", {{11, 2, false, 0}, {10, 0, false, 0}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(harness::choosePlanet(c.open, 16), c.chosen) << c.what;
}

TEST(CampaignChoice, FailuresCountTheLevelsNotWonAtThatPlanet) {
    const nlohmann::json report = nlohmann::json::parse(R"({"levels": [
        {"X": 16, "Y": -1, "outcome": "left"}, {"X": 16, "Y": -1, "outcome": "lost"},
        {"X": 16, "Y": 1, "outcome": "left"}, {"X": 15, "Y": 0, "outcome": "won"},
        {"X": 16, "Y": -1, "outcome": "left"}]})");
    EXPECT_EQ(harness::failuresAt(report, 16, -1), 3);
    EXPECT_EQ(harness::failuresAt(report, 16, 1), 1);
    EXPECT_EQ(harness::failuresAt(report, 15, 0), 0);
    EXPECT_EQ(harness::failuresAt(nlohmann::json::object(), 16, -1), 0);
}

} // namespace campaignchoicetest
