#include "gameObjects/scenes/WinRoom.h"

#include "engine/system/Call.h"

namespace gameObjects::scenes {

VELLORUM_REFLECT(gameObjects::scenes::WinRoom, "gameObjects.scenes.WinRoom", engine::MScene, V_METHOD(onShow))

void WinRoom::onShow() {
    const std::string sep(engine::system::CALL_SEPARATOR);
    engine::system::call("engine.achievements.AchievementButton" + sep + "giveIt" + sep + "WINNER", this);
    engine::system::call("gameObjects.scenes.GameplayScene" + sep + "reset", this);
}

} // namespace gameObjects::scenes
