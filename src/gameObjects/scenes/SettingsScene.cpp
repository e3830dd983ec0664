#include "gameObjects/scenes/SettingsScene.h"

#include "engine/MButton.h"
#include "gameObjects/Background.h"

namespace gameObjects::scenes {

VELLORUM_REFLECT(gameObjects::scenes::SettingsScene, "gameObjects.scenes.SettingsScene", engine::MScene,
                 V_SLOT(bg) V_SLOT(resetBtn) V_SLOT(contBtn) V_SLOT(homeBtn))

void SettingsScene::newPreConstruction() {
    MScene::newPreConstruction();
    bg = nullptr;
    resetBtn = contBtn = homeBtn = nullptr;
}

void SettingsScene::onShow() {
    if (bg) bg->seedBackdrop(SKY_SEED, true);
}

} // namespace gameObjects::scenes
