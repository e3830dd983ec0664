#pragma once
// The trophy room scene ("trophyRoom", a static scene: loaded once and kept). Its achievement buttons
// sit in the scroll layer "container"; "selection" brackets the achievement described in "pane";
// "bg", a fill sprite, moves in parallax with the layer. Opening the room hides the notifications
// and, 18 steps later, scrolls to each achievement earned in this run in turn, throws stars at it,
// shows its description and switches it to its earned picture — one celebration every 60 steps.
// The one instance is made on demand by instance(); nothing here throws.
#include "engine/MScene.h"
#include "engine/system/State.h"

#include <cstdint>

namespace engine {
class MFillSprite;
}

namespace engine::achievements {

class AchievementButton;
class DescriptionPane;
class MScrollLayer;
class MSelectionHighlighter;

// The trophy room's class-wide values.
class TrophyRoom : public MScene {
    VELLORUM_CLASS(TrophyRoom)

    static constexpr const char* LIB_NAME = "trophyRoom";
    static constexpr int FIRST_CELEBRATION_DELAY = 18;
    static constexpr int CELEBRATION_INTERVAL = 60;
    static constexpr int CELEBRATION_STARS = 20;

    int32_t showAnimationSound = 0;             // sound of every notification and celebration
    MSelectionHighlighter* selection = nullptr; // named child slots
    MScrollLayer* container = nullptr;
    MFillSprite* bg = nullptr;
    DescriptionPane* pane = nullptr;
    AchievementButton* selected = nullptr;
    double lastLayerX = 0, lastLayerY = 0;

    struct State {
        State() {}
        TrophyRoom* instance = nullptr;
        int32_t celebrationCountdown = 0; // steps to the next celebration
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(TrophyRoom)

    // The trophy room, loaded from the library first when there is none (null when the library has
    // no such scene).
    static TrophyRoom* instance();
    // Throws `count` stars from the library object "star" around (x, y) into the current scene.
    static void spawnStar(double x, double y, int count = 15);

    void newPreConstruction() override;
    void constructor() override;
    void destructor() override;
    void onShow() override;
    void update() override;

    // Shows the description of the achievement whose button was just clicked (each achievement
    // button's click action).
    void showADesc();
    void hideADesc();
    // The next achievement to celebrate: the first earned-and-uncelebrated one other than the
    // selected one, else the selected one if it waits, else null.
    AchievementButton* nextToCelebrate() const;

  private:
    void celebrate();
    void describe(AchievementButton* button);
};

} // namespace engine::achievements
