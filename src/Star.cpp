#include "Star.h"

#include "engine/MMovieClip.h"

VELLORUM_REFLECT(Star, "Star", engine::MSprite, V_FIELD(drag) V_FIELD(gravity))

void Star::constructor() {
    MSprite::constructor();
    scale = 0.3 + engine::MMovieClip::platformRandom() * 0.7;
    rSpeed = -0.1 + engine::MMovieClip::platformRandom() * 0.2;
}

void Star::update() {
    MSprite::update();
    xSpeed *= drag;
    ySpeed *= drag;
    ySpeed += gravity;
    // A spark not placed yet (just added) has no screen position to judge.
    if (x_Global != NOT_PLACED && outOfScreen()) remove();
}
