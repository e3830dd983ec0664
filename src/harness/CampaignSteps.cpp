// The pilot's steps on the galaxy map (--autoplay): it takes a reward still owed, picks the planet
// to play (harness/CampaignChoice.h) and flies there, and it leaves the planet details. Each step
// waits a little first, as a player would look before pressing, and presses again if nothing
// happened.
#include "harness/CampaignChoice.h"

#include "engine/MButton.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/system/State.h"
#include "gameObjects/LevelSelector.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/MapScene.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

#include <tuple>

namespace harness {

std::optional<std::size_t> choosePlanet(const std::vector<PlanetCandidate>& candidates, int frontier) {
    std::optional<std::size_t> best;
    // Not yet failed twice first, then the farthest column, then its main row; among planets
    // all failed twice, the one failed least.
    auto key = [](const PlanetCandidate& c) {
        const bool hopeless = c.failures >= HOPELESS_FAILURES;
        return std::make_tuple(!hopeless, hopeless ? -c.failures : 0, c.X, c.isMid, -c.failures);
    };
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].X >= frontier - MAP_REACH && (!best || key(candidates[i]) > key(candidates[*best])))
            best = i;
    return best;
}

int failuresAt(const nlohmann::json& report, int X, int Y) {
    int n = 0;
    if (report.contains("levels"))
        for (const nlohmann::json& l : report["levels"])
            if (l.value("X", 0) == X && l.value("Y", 0) == Y && l.value("outcome", "") != "won") ++n;
    return n;
}

namespace {

using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::MapScene;

constexpr long long LOOK_FRAMES = 45;   // before the first press
constexpr long long RETRY_FRAMES = 120; // between presses while the scene stays

// When the pilot first saw the scene it is looking at now (per run).
struct CampaignLooking {
    struct State {
        State() {}
        const engine::MScene* scene = nullptr;
        long long since = 0;
        long long pressed = -1;
        // The planet chosen after the last level played (the report's count of levels then):
        // kept while the map recentres on it (a recentred map shows other columns and would
        // change the choice).
        long long chosenAfter = -1;
        int chosenX = 0, chosenY = 0;
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(CampaignLooking)
};

// Presses a visible, enabled button once the pilot has looked long enough.
bool pressWhenReady(Pilot& pilot, engine::MScene& scene, engine::MButton* button) {
    CampaignLooking::State& l = CampaignLooking::st;
    const long long now = pilot.harness().frame();
    if (l.scene != &scene) {
        l.scene = &scene;
        l.since = now;
        l.pressed = -1;
    }
    if (!button || !button->visible || !button->enabled || !button->visible_Global) return true;
    if (now - l.since < LOOK_FRAMES) return true;
    if (l.pressed >= 0 && now - l.pressed < RETRY_FRAMES) return true;
    l.pressed = now;
    pilot.harness().click(button->x_Global, button->y_Global);
    return true;
}

engine::MButton* buttonIn(engine::MDisplayObjectContainer* c, const char* name) {
    return c ? dynamic_cast<engine::MButton*>(c->getChildrenByName(name)) : nullptr;
}

bool galaxyMap(Pilot& pilot, engine::MScene& scene) {
    auto* map = dynamic_cast<MapScene*>(&scene);
    if (!map) return false;
    if (MapScene::going) return true;
    if (engine::MDisplayObjectContainer* panel =
            map->rewardPanel ? map->rewardPanel->asContainer() : nullptr) {
        engine::MDisplayObjectContainer* c =
            dynamic_cast<engine::MDisplayObjectContainer*>(panel->getChildrenByName("c"));
        engine::MButton* take = buttonIn(c, "1");
        if (!take || !take->visible) take = buttonIn(c, "okBtn");
        return pressWhenReady(pilot, scene, take);
    }
    // The planet to play, chosen once after each level: described first (as a player taps it),
    // then OK.
    CampaignLooking::State& l = CampaignLooking::st;
    const nlohmann::json report = pilot.report();
    const long long played = static_cast<long long>(report["levels"].size());
    if (l.chosenAfter != played) {
        std::vector<PlanetCandidate> open;
        for (gameObjects::LevelSelector* p : map->planets)
            if (p && p->available) open.push_back({p->X, p->Y, p->isMid, failuresAt(report, p->X, p->Y)});
        const std::optional<std::size_t> i = choosePlanet(open, GameplayScene::maxCompletedLevelNum + 1);
        if (!i) return pressWhenReady(pilot, scene, map->okBtn);
        l.chosenAfter = played;
        l.chosenX = open[*i].X;
        l.chosenY = open[*i].Y;
    }
    if (MapScene::selectedX != l.chosenX || MapScene::selectedY != l.chosenY)
        for (gameObjects::LevelSelector* p : map->planets)
            if (p && p->available && p->X == l.chosenX && p->Y == l.chosenY) {
                map->planetClick(p);
                break;
            }
    return pressWhenReady(pilot, scene, map->okBtn);
}

bool planetDetails(Pilot& pilot, engine::MScene& scene) {
    if (scene.nameInLib != "details") return false;
    return pressWhenReady(pilot, scene, buttonIn(&scene, "backBtn"));
}

const bool registered = [] {
    Pilot::addSceneStep(galaxyMap);
    Pilot::addSceneStep(planetDetails);
    return true;
}();

} // namespace

} // namespace harness
