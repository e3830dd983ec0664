#pragma once
// A short effect (a bullet impact, a burst, a delivery flash): a clip whose timeline animates
// it and which removes itself after `lifetime` steps. Unlike a keyframe call path ending the
// clip, the removal costs no call-path walk, so the many impacts of a fight leave nothing on
// the heap. A lifetime of 0 keeps the clip until something else removes it.
//
// Errors: none.
#include "engine/MMovieClip.h"

namespace gameObjects {

class EffectClip : public engine::MMovieClip {
    VELLORUM_CLASS(EffectClip)

    int32_t lifetime = 0; // steps it lives; 0 for ever
    int32_t age = 0;

    void newPreConstruction() override;
    void updateInner() override;
};

} // namespace gameObjects
