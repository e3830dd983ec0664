/*
 * Turns a fresh press on the bar into a class-wide colour and then calls onPick, so the handler
 * already sees the new R, G, B.
 */
#include "gameObjects/ColorPicker.h"

#include "Galaxy.h"
#include "engine/MEngine.h"
#include "engine/system/Keys.h"

#include <cmath>

VELLORUM_REFLECT(gameObjects::ColorPicker, "gameObjects.ColorPicker", engine::MSprite,
                 V_FIELD(R) V_FIELD(G) V_FIELD(B) V_METHOD(calculateColor0_6))

namespace gameObjects {

void ColorPicker::calculateColor0_6(double h) {
    Galaxy::hueColor0_6(h, R, G, B);
}

void ColorPicker::pickAt(double fromLeft) {
    if (fromLeft < 41) {
        R = G = B = 1;
    } else if (fromLeft > 471) {
        R = G = B = 0;
    } else {
        // The 430 units between the ends map to hues 0 to 6: the middle, 256, gives 215 / 71.67 =
        // 3.
        calculateColor0_6((fromLeft - 41) / 71.66666666666667);
    }
}

void ColorPicker::newPreConstruction() {
    MSprite::newPreConstruction();
    wasPressed = false;
}

void ColorPicker::update() {
    const bool pressed = engine::system::Keys::is_click;
    const double mx = engine::MEngine::mouseX, my = engine::MEngine::mouseY;
    // Comparing with the last step makes a held button pick once.
    if (pressed && !wasPressed && std::abs(my - y_Global) < 16 && std::abs(mx - x_Global) < 256) {
        pickAt(mx - x_Global + 256);
        onPick();
    }
    wasPressed = pressed;
}

} // namespace gameObjects
