#pragma once
// Places the platform's overlay logo (256 by 64 units, centred on the aligner) in
// device pixels whenever the current scene changes. This game has no such logo,
// so the aligner only keeps track of the scene it aligned for.
#include "engine/MDisplayObjectContainer.h"

namespace engine {
class MScene;
}

namespace gameObjects {

class LogoAligner : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(LogoAligner)

    struct Placement {
        double x = 0, y = 0;           // device pixels, top left
        double scaleX = 1, scaleY = 1; // device scale
    };
    // Where the logo goes for this aligner's current globals and scale.
    Placement logoPlacement() const;

    void newPreConstruction() override;
    void update() override;

  private:
    engine::MScene* alignedFor_ = nullptr;
};

} // namespace gameObjects
