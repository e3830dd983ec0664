#include "gameObjects/scenes/WinRoom.h"

#include "engine/achievements/AchievementButton.h"
#include "gameObjects/scenes/GameplayScene.h"

namespace gameObjects::scenes {

VELLORUM_REFLECT(gameObjects::scenes::WinRoom, "gameObjects.scenes.WinRoom", engine::MScene, V_METHOD(onShow))

void WinRoom::onShow() {
    // Given once: a second visit finds it earned and changes nothing.
    engine::achievements::AchievementButton::giveIt(engine::achievements::AchievementButton::WINNER);
    // The galaxy is free: the next play starts a new one from a fresh hangar (the player's
    // options stay).
    GameplayScene::reset();
}

} // namespace gameObjects::scenes
