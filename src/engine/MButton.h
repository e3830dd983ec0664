#pragma once
// A clickable sprite: hit rectangle in its parent's space, press and release with
// a movement tolerance, hot keys, hover look, sounds, a tooltip and a wobble.
#include "engine/MSprite.h"
#include "engine/system/State.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class MTextField;
namespace system {
class TouchPoint;
}

class MButton : public MSprite {
    VELLORUM_CLASS(MButton)

    MButton();

    std::string onClick;                       // call path run on click, from this button
    std::function<void()> callback;            // run on click before onClick
    MTextField* label = nullptr;               // named child slot: the caption
    MDisplayObject* tip = nullptr;             // named child slot: faded in while hovered
    system::Rectangle rect{-70, -26, 140, 52}; // hit area around x, y in parent space
    int tag = 0;
    bool enabled = true;
    int hotKey = 0; // key code, 0 none
    int clickSound = 0, overSound = 0;
    double highlightPhase = 0; // remaining wobble, 1 down to 0
    // The scale the button is drawn at when neither pressed nor hovered: its scale when made (a
    // button authored at its own size shrinks from it when pressed and comes back to it).
    double restScale = 1;
    system::TouchPoint* ownedTouch = nullptr;

    // A release closer than this to the press (in x and in y) clicks.
    static constexpr double CLICK_TOLERANCE = 36;
    static constexpr double PRESSED_SCALE = 0.94;

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {}                        // lets the defaults below be used inside the class
        MButton* clickedButton = nullptr; // the button whose click runs
        MButton* clicking = nullptr;      // executeOnClick runs for it: its destruction keeps clickedButton
        MButton* overedButton = nullptr;
        MButton* downedButton = nullptr;
        std::vector<MButton*> allButtons; // clickable this step, topmost first
    };
    static inline State st;
    static inline auto& clickedButton = st.clickedButton;
    static inline auto& overedButton = st.overedButton;
    static inline auto& downedButton = st.downedButton;
    static inline auto& allButtons = st.allButtons;
    static void reset() { st = {}; }
    VELLORUM_STATE(MButton)
    // Every button ever made; buttons live for the whole process (in free lists between uses),
    // so this is not run state.
    static inline std::vector<MButton*> everyButtons;

    // The stage's routed notifications.
    static void onMouseDown();
    static void onMouseMove();
    static void onMouseUp();
    static void onKeyDown(int keyCode);
    static MButton* buttonUnderMouse();
    static void onSceneHide();
    static void clearAllButtonsList();
    static void highlightAllButtons();

    void newPreConstruction() override;
    void constructor() override;
    void destructor() override;
    void update() override;

    virtual void highlight();
    virtual void enable();
    virtual void disable();
    // The hot key becomes the first character's code; Esc is refused.
    virtual void setHotKey(const std::string& key);
    virtual void onOut();
    virtual void onDown();
    virtual void onUp();
    virtual void onOver();
    virtual bool isEnabled();
    virtual bool isHit();
    virtual void executeOnClick();

  protected:
    static bool transitionRunning();
    void leaveButtonState();
};

} // namespace engine
