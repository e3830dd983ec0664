#pragma once
// The settings screen over a fixed sky (seed 697; the layout's planets keep their places): the
// volume buttons, the player's options, and reset (a new game, asked first), continue and main
// menu, whose actions are data.
//
// Options (each an optional button of the layout whose "value" child shows the current state;
// the toggles' "value" is a sprite with the frames off, on):
// - langBtn: the next language of the text table (its "value" text field shows the language's
//   "LANGNAME"); stored as the game store's "langOver", which a new game keeps; every text already
//   shown on the screens is translated again at once;
// - fullscreenBtn: the window fills the screen ("fullscreen" in the permanent store, applied at
//   start-up; without a window, as headless, only the choice is kept);
// - analyticsBtn: the player allows the game's analytics (engine/ads/GoogleAnality.h; off until
//   allowed).
// Nothing here throws.
#include "engine/MScene.h"

namespace engine {
class MButton;
class MDisplayObject;
} // namespace engine

namespace platform {
class Platform;
}

namespace gameObjects {
class Background;
}

namespace gameObjects::scenes {

class SettingsScene : public engine::MScene {
    VELLORUM_CLASS(SettingsScene)

    static constexpr int SKY_SEED = 697;
    static constexpr const char* FULLSCREEN_KEY = "fullscreen";

    gameObjects::Background* bg = nullptr; // named child slots
    engine::MButton* resetBtn = nullptr;
    engine::MButton* contBtn = nullptr;
    engine::MButton* homeBtn = nullptr;
    engine::MButton* langBtn = nullptr;
    engine::MButton* fullscreenBtn = nullptr;
    engine::MButton* analyticsBtn = nullptr;

    void newPreConstruction() override;
    void onShow() override;

    // The options' buttons.
    void nextLanguage();
    void toggleFullscreen();
    void toggleAnalytics();

    // The language after the chosen one in the text table's order (disabled ones skipped).
    static std::string languageAfter(const std::string& key);
    // A language's own name ("LANGNAME" of its block; the key when it has none).
    static std::string languageName(const std::string& key);
    static bool fullscreenWanted();
    // Makes the window follow the stored choice (start-up).
    static void applyWindowOption(platform::Platform& p);
    // Translates again every text field with a text key in the scenes shown, waiting on the stack
    // and kept (static), and in the dialog.
    static void retranslateAll();
    static void retranslate(engine::MDisplayObject* tree);

  private:
    void showOptions();
};

} // namespace gameObjects::scenes
