#pragma once
// The combat arena: a test ground for weapons and claws without a level. A ship of a fixed
// record (rifles, laser, plasma, alien gun, rocket launcher, shield, two grabbers) sits in the
// middle of the screen; target dummies drift around it, some of them firing back, and
// resources lie within the grabbers' reach. Shown with the call path
// engine.MStage␞showItSceneNow␞arena; the arena plays the level's part for the combat code
// (its layer is the main layer, the level runs and its step counter counts).
//
// Errors: none; a dummy or resource its data names that the library does not hold is logged
// and left out.
#include "engine/MScene.h"

#include <string>

namespace engine {
class MDisplayObjectContainer;
}

namespace gameObjects {
class Background;
class Ship;
} // namespace gameObjects

namespace gameObjects::scenes {

class Arena : public engine::MScene {
    VELLORUM_CLASS(Arena)

    // The arena ship's record (the ship record's format).
    static constexpr const char* SHIP_RECORD =
        "10,3,3,1#36,2,4,1#15,3,5,1#30,3,3,2#0,1,4,2#35,2,5,2#25,1,2,2#5,1,2,3#20,2,3,3#25,2,4,3#10,2,5,3";

    static constexpr int SKY_SEED = 697;

    Background* bg = nullptr; // named child slots
    engine::MDisplayObjectContainer* layer = nullptr;
    // The layer's children of these names, found at the first show.
    engine::MDisplayObjectContainer* dummies = nullptr;
    engine::MDisplayObjectContainer* resources = nullptr;
    Ship* ship = nullptr;

    void newPreConstruction() override;
    void onShow() override;
    void onHide() override;
    void update() override;

  private:
    bool built_ = false;
    void build();
};

} // namespace gameObjects::scenes
