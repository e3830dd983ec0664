#pragma once
// The spy: a parasite that lurks on the cave wall, leaps at a module that passes close, clings
// to it and drains it, slowing its reload. Spies are placed by the level from the generated
// list and are not enemy units: no weapon aims at them, and they never hold the camera (a spy
// lurking above the screen does not keep a wave's lock from running out). After a win they
// swell and burst like the aliens.
//
// Errors: none in play; a missing explosion object throws the library's error from the step.
#include "Unit.h"

namespace engine {
class MSprite;
}

namespace gameObjects {

class AlienSpy : public Unit {
    VELLORUM_CLASS(AlienSpy)

    enum class Mode { LURKING, LEAPING, ATTACHED };
    static constexpr int32_t LEAP_PICTURE = 186, ATTACHED_PICTURE = 187;
    // Squared reach of the leap (about 283 pixels).
    static constexpr int32_t LEAP_REACH2 = 80000;

    Mode state = Mode::LURKING;
    engine::MSprite* head = nullptr; // shown while it lurks
    bool dead = false;

    void newPreConstruction() override;
    void constructor() override;
    void damageIt(int32_t d, double sX, double sY) override;
    void onDie() override;
    void updateLogic() override;

    // Jumps at the module.
    void leap(Unit* module);

  private:
    void attachTo(Unit& module);
    void drain(Unit& module);
};

} // namespace gameObjects
