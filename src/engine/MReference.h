#pragma once
// Stands in a library prototype for another library object; replaced while loading.
#include "engine/MDisplayObject.h"

namespace engine {

class MReference : public MDisplayObject {
    VELLORUM_CLASS(MReference)
    std::string libReference; // the library object that replaces this node
    bool noContainer = false; // the replacement's children move to the parent instead
    void newPreConstruction() override;
};

} // namespace engine
