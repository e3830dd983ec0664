/*
 * Counts steps after the clip's own update and removes the clip when age reaches a positive
 * lifetime; lifetime 5 ends it on the fifth.
 */
#include "gameObjects/EffectClip.h"

VELLORUM_REFLECT(gameObjects::EffectClip, "gameObjects.EffectClip", engine::MMovieClip,
                 V_FIELD(lifetime) V_FIELD(age))

namespace gameObjects {

void EffectClip::newPreConstruction() {
    MMovieClip::newPreConstruction();
    lifetime = 0;
    age = 0;
}

void EffectClip::updateInner() {
    MMovieClip::updateInner();
    if (lifetime > 0 && ++age >= lifetime) remove();
}

} // namespace gameObjects
