/*
 * Passes onDestroy to system::call from destructor(), an ordinary virtual method rather than the
 * C++ destructor, so the path can still be given this object.
 */
#include "engine/triggers/TriggerRemove.h"

#include "engine/system/Call.h"

namespace engine::triggers {

VELLORUM_REFLECT(engine::triggers::TriggerRemove, "engine.triggers.TriggerRemove", engine::MDisplayObject,
                 V_FIELD(onDestroy))

void TriggerRemove::newPreConstruction() {
    MDisplayObject::newPreConstruction();
    onDestroy.clear();
}

void TriggerRemove::destructor() {
    system::call(onDestroy, this);
}

} // namespace engine::triggers
