#include "gameObjects/LogoAligner.h"

#include "engine/MEngine.h"
#include "engine/MStage.h"

namespace gameObjects {

VELLORUM_REFLECT(gameObjects::LogoAligner, "gameObjects.LogoAligner", engine::MDisplayObjectContainer,
                 V_METHOD(update))

void LogoAligner::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    alignedFor_ = nullptr;
}

LogoAligner::Placement LogoAligner::logoPlacement() const {
    const double k = engine::MEngine::sizeMultiplier;
    Placement p;
    p.scaleX = scaleX * k;
    p.scaleY = scaleY * k;
    p.x = (x_Global - 128 * scaleX) * k + engine::MEngine::XSHIFT;
    p.y = (y_Global - 32 * scaleY) * k + engine::MEngine::YSHIFT;
    return p;
}

void LogoAligner::update() {
    // The platform offers no overlay logo, so there is nothing to move; the scene
    // is still remembered so a logo would be placed once per scene change.
    if (engine::MStage::currentScene != alignedFor_) alignedFor_ = engine::MStage::currentScene;
}

} // namespace gameObjects
