/*
 * Gives each spark a random size and spin, then slows it, pulls it down and removes it outside the
 * 750 by 480 area.
 */
#include "Star.h"

#include "engine/MMovieClip.h"

#include <algorithm>

VELLORUM_REFLECT(Star, "Star", engine::MSprite, V_FIELD(rSpeed))

void Star::constructor() {
    MSprite::constructor();
    scale = 0.3 + engine::MMovieClip::platformRandom() * 0.7;
    rSpeed = -0.1 + engine::MMovieClip::platformRandom() * 0.2;
}

void Star::update() {
    xSpeed *= 0.95;
    // The fall speed settles towards 4, where the 5 percent loss equals the 0.2 added.
    ySpeed = ySpeed * 0.95 + 0.2;
    if (x_Global == NOT_PLACED) return; // not drawn yet
    const double w = std::max(w_Global, 1.0), h = std::max(h_Global, 1.0);
    if (x_Global < -w || x_Global > 750 + w || y_Global < -h || y_Global > 480 + h) remove();
}
