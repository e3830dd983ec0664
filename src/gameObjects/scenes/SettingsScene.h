#pragma once
// The settings screen: volume buttons, reset, continue and main menu over a
// fixed sky (seed 697; the layout's planets keep their places).
#include "engine/MScene.h"

namespace engine {
class MButton;
}

namespace gameObjects {
class Background;
}

namespace gameObjects::scenes {

class SettingsScene : public engine::MScene {
    VELLORUM_CLASS(SettingsScene)

    static constexpr int SKY_SEED = 697;

    gameObjects::Background* bg = nullptr; // named child slots
    engine::MButton* resetBtn = nullptr;
    engine::MButton* contBtn = nullptr;
    engine::MButton* homeBtn = nullptr;

    void newPreConstruction() override;
    void onShow() override;
};

} // namespace gameObjects::scenes
