/*
 * Passes the onMobile path to system::call on the first update and lets trigged block every later
 * one until constructor() clears it.
 */
#include "engine/triggers/TriggerIfMobile.h"

#include "engine/system/Call.h"

namespace engine::triggers {

VELLORUM_REFLECT(engine::triggers::TriggerIfMobile, "engine.triggers.TriggerIfMobile", engine::MDisplayObject,
                 V_FIELD(onMobile) V_FIELD(onNotMobile) V_FIELD(trigged))

void TriggerIfMobile::newPreConstruction() {
    MDisplayObject::newPreConstruction();
    onMobile.clear();
    onNotMobile.clear();
    trigged = false;
}

void TriggerIfMobile::constructor() {
    trigged = false;
}

void TriggerIfMobile::update() {
    if (trigged) return;
    // Set before the call, so an update reached from within the path returns at once.
    trigged = true;
    if (!onMobile.empty()) system::call(onMobile, this);
}

} // namespace engine::triggers
