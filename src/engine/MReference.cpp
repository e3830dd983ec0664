/*
 * Registers the reference node's fields for reflection and resets them whenever a node is set up
 * again.
 */
#include "engine/MReference.h"

namespace engine {

VELLORUM_REFLECT(engine::MReference, "engine.MReference", engine::MDisplayObject,
                 V_FIELD(libReference) V_FIELD(noContainer))

void MReference::newPreConstruction() {
    MDisplayObject::newPreConstruction();
    libReference.clear();
    noContainer = false;
}

} // namespace engine
