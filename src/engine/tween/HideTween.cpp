/*
 * Wraps an object in a container that takes over its position, then lowers the container's alpha
 * and scale on each update once the delay has run out, and removes the container when alpha
 * reaches zero.
 */
#include "engine/tween/HideTween.h"

#include <cmath>

#include "engine/MButton.h"

namespace engine::tween {

VELLORUM_REFLECT(engine::tween::HideTween, "engine.tween.HideTween", engine::MDisplayObjectContainer,
                 V_FIELD(steps) V_FIELD(delay))

namespace {
// Returns t itself once within s, so rounding cannot overshoot it and the exact test alpha == 0 in
// update() works.
double stepTo(double v, double t, double s) {
    if (std::fabs(v - t) <= s) return t;
    return v < t ? v + s : v - s;
}
} // namespace

void HideTween::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    steps = 20;
    delay = 0;
}

HideTween* HideTween::hideIt(MDisplayObject* o, int32_t steps, int32_t delay) {
    if (!o || !o->parent) return nullptr;
    auto* t = system::ClassTable::make<HideTween>();
    t->scale = 1;
    t->alpha = 1;
    t->r = 0;
    t->visible = true;
    t->steps = steps;
    t->delay = delay;
    t->x = o->x;
    t->y = o->y;
    o->x = 0;
    o->y = 0;
    // Must come before addChild(o), while o->parent is still the container whose drawing order the
    // tween joins.
    o->parent->addChildAfter2(t, o);
    // A fading button must not be pressed any more.
    if (auto* button = dynamic_cast<MButton*>(o)) button->disable();
    t->addChild(o);
    t->recalcGlobals();
    return t;
}

void HideTween::update() {
    if (delay > 0) {
        --delay;
        return;
    }
    const double s = 1.0 / steps;
    alpha = stepTo(alpha, 0, s);
    scale = stepTo(alpha, 0, s);
    if (alpha == 0) remove();
}

} // namespace engine::tween
