#pragma once
// Runs its onDestroy call path when it is destroyed.
#include "engine/MDisplayObject.h"

namespace engine::triggers {

class TriggerRemove : public MDisplayObject {
    VELLORUM_CLASS(TriggerRemove)
    std::string onDestroy;
    void newPreConstruction() override;
    void destructor() override;
};

} // namespace engine::triggers
