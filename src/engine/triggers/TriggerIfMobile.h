#pragma once
// Runs its onMobile call path on its first update after construction.
#include "engine/MDisplayObject.h"

namespace engine::triggers {

class TriggerIfMobile : public MDisplayObject {
    VELLORUM_CLASS(TriggerIfMobile)
    std::string onMobile;
    std::string onNotMobile; // never run: the game runs as on a mobile device
    bool trigged = false;
    void newPreConstruction() override;
    void constructor() override;
    void update() override;
};

} // namespace engine::triggers
