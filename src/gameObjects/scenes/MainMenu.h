#pragma once
// The first screen and the bottom of the scene stack. Prepares the generated
// content once per run and repairs it after a render-context loss.
#include "engine/MScene.h"

#include <string>

namespace engine {
class MButton;
}

namespace gameObjects::scenes {

class MainMenu : public engine::MScene {
    VELLORUM_CLASS(MainMenu)

    static std::string LEADERBOARDID;
    static std::string IOS_LEADERBOARDID;

    engine::MButton* exitBtn = nullptr; // named child slots
    engine::MDisplayObject* fader = nullptr;
    bool needIit = true; // the generated content still has to be prepared

    // Title letter pictures, in the order remakeTitle paints them.
    static constexpr int FIRST_LETTER_ID = 56;
    static constexpr int LAST_LETTER_ID = 67;

    void newPreConstruction() override;
    void constructor() override;
    void onShow() override;

    void showLeaderboard();
    void moreGames();
    void submit(int score);
    void mobileSubmitClick();
    void rateboxShow();
    void remakeTitle();

    // "at level X,Y" from the gameplay scene's current level (0 while it has none).
    static std::string exitLabel();
    // What a new render context needs repainted: galaxy, module art, backdrop.
    static void repairAfterContextLoss();
};

} // namespace gameObjects::scenes
