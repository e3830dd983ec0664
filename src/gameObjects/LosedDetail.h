#pragma once
// Flying debris: a loose piece that looks like a part of something that broke (a module's
// decoration, an alien's limb), flies outward from the centre of what broke, slows down, turns
// and is removed once it falls below the screen.
//
// Errors: none.
#include "engine/MSprite.h"

namespace gameObjects {

class LosedDetail : public engine::MSprite {
    VELLORUM_CLASS(LosedDetail)

    static constexpr int32_t IMG_KEEP = 124; // children drawn with it never become debris

    // Every child sprite of the sprite, except those drawn with image 124, becomes debris, from
    // the last child to the first; the source sprites are removed.
    static void makeLosedAllChildrens(engine::MSprite* sprite);
    // Debris looking like the sprite, in the level's main layer; the sprite stays as it is.
    // None without a main layer.
    static LosedDetail* makeLosedIt(engine::MSprite* sprite);

    void update() override;
};

} // namespace gameObjects
