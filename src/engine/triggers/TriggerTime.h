#pragma once
// Runs callIt every delay+1 updates, repeats times (a negative count: for ever).
#include "engine/MDisplayObject.h"

namespace engine::triggers {

class TriggerTime : public MDisplayObject {
    VELLORUM_CLASS(TriggerTime)
    std::string callIt;
    int repeats = 1;
    int delay = 0; // steps
    int delayCounter = 0;
    void newPreConstruction() override;
    void constructor() override;
    void update() override;
};

} // namespace engine::triggers
