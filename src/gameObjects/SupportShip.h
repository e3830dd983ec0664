#pragma once
// The support ship a CALL module's button brings (library "supportShip_1" to "supportShip_3", one
// per module level): it rises from below the screen beside the player's ship, hovers there firing
// its laser at the nearest enemy on the screen, and climbs away when its shots are spent or the
// level ends. It lives in the gameplay scene itself, in screen units.
//
// Errors: none in play; a missing beam object ("supportShip_b") only leaves the shot unseen.
#include "engine/MSprite.h"

namespace gameObjects {

class SupportShip : public engine::MSprite {
    VELLORUM_CLASS(SupportShip)

    enum class Phase { ARRIVING = 0, FIRING = 1, LEAVING = 2 };

    // Authored per level in the object library.
    int damage = 2;     // per shot
    int shots = 12;     // before it leaves
    int reload = 20;    // steps between shots
    double range = 420; // screen units
    double holdY = 330; // where it hovers on the screen

    Phase phase = Phase::ARRIVING;
    int counter = 0;  // steps to the next shot
    int lifetime = 0; // steps in play
    double sideX = 0; // its offset from the player's ship

    void newPreConstruction() override;
    void constructor() override;
    void update() override;

    // One shot at the nearest living enemy within range on the screen; whether it fired.
    bool fire();
};

} // namespace gameObjects
