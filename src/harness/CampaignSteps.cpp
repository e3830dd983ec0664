// The pilot's steps on the galaxy map (--autoplay): it takes a reward still owed and flies to the
// planet the map describes (the next one to play), and it leaves the planet details. Each step
// waits a little first, as a player would look before pressing, and presses again if nothing
// happened.
#include "engine/MButton.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/system/State.h"
#include "gameObjects/scenes/MapScene.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

namespace harness {

namespace {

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
