#pragma once
// Shown once the whole galaxy is freed: gives the "WINNER" award and resets the
// game, so the next play starts a new galaxy.
#include "engine/MScene.h"

namespace gameObjects::scenes {

class WinRoom : public engine::MScene {
    VELLORUM_CLASS(WinRoom)

    void onShow() override;
};

} // namespace gameObjects::scenes
