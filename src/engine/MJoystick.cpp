/*
 * Turns a touch drag into direction flags or an angle, and moves the stick along with it. While
 * the button owns a touch, update places the stick relative to its rest position; after the
 * release it computes a damped spring speed towards that position. The direction flags are statics
 * in Keys, shared with the other code that uses them.
 */
#include "engine/MJoystick.h"

#include "engine/MEngine.h"
#include "engine/system/Keys.h"
#include "engine/system/TouchPoint.h"

#include <cmath>

namespace engine {

VELLORUM_REFLECT(engine::MJoystick, "engine.MJoystick", engine::MButton,
                 V_FIELD(downed) V_FIELD(isKeysController) V_FIELD(angle) V_FIELD(baseX) V_FIELD(baseY))

using system::Keys;

namespace {
void clearDirections() {
    Keys::is_left = Keys::is_right = Keys::is_up = Keys::is_down = false;
}
} // namespace

void MJoystick::newPreConstruction() {
    MButton::newPreConstruction();
    downed = false;
    isKeysController = false;
    angle = 0;
    baseX = baseY = downX = downY = 0;
}

void MJoystick::constructor() {
    MButton::constructor();
    baseX = x;
    baseY = y;
}

void MJoystick::onDown() {
    MButton::onDown();
    downX = MEngine::mouseX;
    downY = MEngine::mouseY;
    // The held branch of update leaves the speeds alone, so old spring speed would still be there
    // at the next release.
    xSpeed = ySpeed = 0;
}

void MJoystick::update() {
    MButton::update();
    if (alpha > 0.5) alpha -= 0.001;
    if (scale > 1) scale -= 0.01;
    // Runs once at the release, not on every idle update, so flags set later by other input are
    // not wiped.
    if (downed && !ownedTouch) {
        if (isKeysController) clearDirections();
        downed = false;
    }
    if (ownedTouch) {
        downed = true;
        // Cleared on each held update, so a direction ends once the drag falls back under the
        // threshold.
        if (isKeysController) clearDirections();
        double dx = ownedTouch->X - ownedTouch->startX;
        double dy = ownedTouch->Y - ownedTouch->startY;
        if (isKeysController) {
            if (dx <= -KEY_THRESHOLD) {
                Keys::is_left = true;
                dx = -KEY_THRESHOLD;
            }
            if (dx >= KEY_THRESHOLD) {
                Keys::is_right = true;
                dx = KEY_THRESHOLD;
            }
            if (dy <= -KEY_THRESHOLD) {
                Keys::is_up = true;
                dy = -KEY_THRESHOLD;
            }
            if (dy >= KEY_THRESHOLD) {
                Keys::is_down = true;
                dy = KEY_THRESHOLD;
            }
        } else {
            // The angle uses the raw drag; only the stick's offset is limited. A drag of (60, 80)
            // has length 100 and is shown at (24, 32).
            angle = std::atan2(dy, dx);
            double len = std::sqrt(dx * dx + dy * dy);
            if (len > ANALOG_RADIUS) {
                dx = dx / len * ANALOG_RADIUS;
                dy = dy / len * ANALOG_RADIUS;
            }
        }
        x = baseX + dx;
        y = baseY + dy;
    } else {
        // Starting at rest 40 right of base, the first speed is -40 / 4 * 0.6 = -6.
        xSpeed += (baseX - x) / 4;
        xSpeed *= 0.6;
        ySpeed += (baseY - y) / 4;
        ySpeed *= 0.6;
    }
}

} // namespace engine
