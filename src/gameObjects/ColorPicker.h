#pragma once
// A hue bar control, 512 units wide and 32 high around its position: a press on it picks white at
// its left end, black at its right end and the colour wheel between (red, yellow, green, cyan,
// blue, magenta). The last colour picked, and the colour of any hue asked for, are the class-wide
// R, G, B; the generated art and the crew's tint use the same hue function (Galaxy::hueColor0_6).
//
// Errors: none.
#include "engine/MSprite.h"
#include "engine/system/State.h"

namespace gameObjects {

class ColorPicker : public engine::MSprite {
    VELLORUM_CLASS(ColorPicker)

    struct State {
        State() {}
        double R = 0, G = 0, B = 0;
    };
    static inline State st;
    static inline auto& R = st.R;
    static inline auto& G = st.G;
    static inline auto& B = st.B;
    static void reset() { st = {}; }
    VELLORUM_STATE(ColorPicker)

    bool wasPressed = false; // the pointer button's state at the last step

    // The hue colour of h (0 to 6 once around the wheel) into R, G, B.
    static void calculateColor0_6(double h);
    // The colour under a point of the bar, from its left end (0 to 512).
    static void pickAt(double fromLeft);

    void newPreConstruction() override;
    void update() override;
    // Run after every pick; a derived control supplies it.
    virtual void onPick() {}
};

} // namespace gameObjects
