#pragma once
// A drag stick: analog (angle) or driving the four direction key flags.
#include "engine/MButton.h"

namespace engine {

class MJoystick : public MButton {
    VELLORUM_CLASS(MJoystick)

    bool downed = false;
    bool isKeysController = false; // true: the stick sets the direction flags
    double angle = 0;              // analog direction, radians
    double baseX = 0, baseY = 0;   // rest position, taken at construction
    double downX = 0, downY = 0;   // pointer at the press

    static constexpr double KEY_THRESHOLD = 20;
    static constexpr double ANALOG_RADIUS = 40;

    void newPreConstruction() override;
    void constructor() override;
    void onDown() override;
    void update() override;
};

} // namespace engine
