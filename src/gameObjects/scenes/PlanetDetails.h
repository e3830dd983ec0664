#pragma once
// The planet details: a preview of the planet chosen on the map (`lX`, `lY`) — its name, its
// danger level, the crew waiting to be rescued and the species living there (a panel per size
// with health, damage and kind, their pictures, the big alien assembled with its arms). The
// level is generated in preview mode on every show, so everything is painted in the preview's
// green monochrome (and stays green after the render context is recreated, Galaxy keeps the
// mode it painted in). The back button closes the scene (data).
//
// Errors: missing children are left out; a library miss ("alien_B") throws what the library
// throws (engine::LibError) into the frame loop's report.
#include "engine/MScene.h"
#include "engine/system/State.h"

namespace engine {
class MSprite;
class MTextField;
} // namespace engine

namespace gameObjects {
class Background;
}

namespace gameObjects::scenes {

struct PlanetDetailsState {
    PlanetDetailsState() {}
    int lX = 0, lY = 0; // the planet to show
};

class PlanetDetails : public engine::MScene {
    VELLORUM_CLASS(PlanetDetails)

    // ---- named child slots (the scene's layout)
    engine::MTextField* title = nullptr;
    engine::MTextField* danger = nullptr;
    engine::MTextField* desc = nullptr;
    engine::MDisplayObjectContainer* desc1 = nullptr; // species panels: t, h, d, a
    engine::MDisplayObjectContainer* desc2 = nullptr;
    engine::MDisplayObjectContainer* desc3 = nullptr;
    engine::MSprite* aust1 = nullptr; // crew icons
    engine::MSprite* aust2 = nullptr;
    engine::MSprite* enginer1 = nullptr;
    engine::MSprite* enginer2 = nullptr;
    engine::MSprite* littles = nullptr; // the small and middle species
    engine::MSprite* mids = nullptr;
    engine::MDisplayObjectContainer* bc = nullptr; // holds the big species' stage "bc"
    Background* bg = nullptr;

    using State = PlanetDetailsState;
    static inline State st;
    static inline int& lX = st.lX;
    static inline int& lY = st.lY;
    static void reset() { st = {}; }
    VELLORUM_STATE(PlanetDetails)

    void newPreConstruction() override;
    void onShow() override;

    // The desc text: "ARHVIDEON", " mov_", the level seed in lowercase hexadecimal, ".avi".
    static std::string archiveName(int levelSeed);

  private:
    void assembleBigAlien();
    void fillSpecies();
};

} // namespace gameObjects::scenes
