/*
 * Counts updates down from delay and runs callIt each time the counter drops below zero, until
 * repeats reaches zero.
 */
#include "engine/triggers/TriggerTime.h"

#include "engine/system/Call.h"

namespace engine::triggers {

VELLORUM_REFLECT(engine::triggers::TriggerTime, "engine.triggers.TriggerTime", engine::MDisplayObject,
                 V_FIELD(callIt) V_FIELD(repeats) V_FIELD(delay) V_FIELD(delayCounter))

void TriggerTime::newPreConstruction() {
    MDisplayObject::newPreConstruction();
    callIt.clear();
    repeats = 1;
    delay = 0;
    delayCounter = 0;
}

void TriggerTime::constructor() {
    delayCounter = delay;
}

void TriggerTime::update() {
    if (repeats == 0) return;
    // With delay 2 the counter goes 1, 0, -1, so the third update fires.
    if (--delayCounter < 0) {
        delayCounter = delay;
        --repeats;
        // Called last, so changes the path makes to the counters are kept.
        system::call(callIt, this);
    }
}

} // namespace engine::triggers
