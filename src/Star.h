#pragma once
// A spark: a small picture thrown in a burst (trophy celebrations, the level's bursts, box
// openings) that spins, slows, falls and removes itself once off the screen.
#include "engine/MSprite.h"

class Star : public engine::MSprite {
    VELLORUM_CLASS(Star)

    void constructor() override;
    void update() override;
};
