#pragma once
// Fades and shrinks an object away, then destroys it together with itself.
#include <cstdint>

#include "engine/MDisplayObjectContainer.h"

namespace engine::tween {

class HideTween : public MDisplayObjectContainer {
    VELLORUM_CLASS(HideTween)

    int32_t steps = 20;
    int32_t delay = 0;

    // Moves `o` into a new tween that takes its place (position and drawing
    // order) and fades it out over `steps` steps after `delay` steps. A button
    // is disabled at once. Returns the tween, or null when `o` has no parent.
    static HideTween* hideIt(MDisplayObject* o, int32_t steps = 20, int32_t delay = 0);

    void newPreConstruction() override;
    void update() override;
};

} // namespace engine::tween
