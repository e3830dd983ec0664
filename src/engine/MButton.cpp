/*
 * Turns the stage's mouse and key notifications into hover, press and click behaviour. Each update
 * puts an enabled button at the front of the shared allButtons list, and the static handlers walk
 * that list and act on the first match. A press is remembered in downedButton, the release goes
 * back to that button, and little enough movement in between makes it a click. update inserts
 * without looking for duplicates, so clearAllButtonsList has to empty the list before each new
 * round of updates.
 */
#include "engine/MButton.h"

#include "engine/MEngine.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Call.h"
#include "engine/system/TouchPoint.h"
#include "engine/system/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

VELLORUM_REFLECT(engine::MButton, "engine.MButton", engine::MSprite,
                 V_FIELD(onClick) V_SLOT(label) V_SLOT(tip) V_FIELD(rect) V_FIELD(tag) V_FIELD(enabled)
                     V_FIELD(hotKey) V_FIELD(clickSound) V_FIELD(overSound) V_FIELD(highlightPhase)
                         V_FIELD(clickedButton) V_FIELD(overedButton) V_FIELD(downedButton)
                             V_METHOD(highlight) V_METHOD(enable) V_METHOD(disable) V_METHOD(setHotKey)
                                 V_METHOD(executeOnClick) V_METHOD(isEnabled) V_METHOD(isHit) V_METHOD(onOut)
                                     V_METHOD(onOver) V_METHOD(highlightAllButtons))

MButton::MButton() {
    everyButtons.push_back(this);
}

namespace {
void playSound(int id) {
    // Id 0, the default of both sound fields, plays nothing.
    if (id != 0) sound::Sounder::snd(id);
}
} // namespace

bool MButton::transitionRunning() {
    // While a fader exists, isHit and executeOnClick both refuse, so neither the mouse nor a hot
    // key can start a click.
    return MStage::currentFader != nullptr;
}

void MButton::newPreConstruction() {
    MSprite::newPreConstruction();
    onClick.clear();
    callback = nullptr;
    label = nullptr;
    tip = nullptr;
    rect = {-70, -26, 140, 52};
    tag = 0;
    enabled = true;
    hotKey = 0;
    clickSound = overSound = 0;
    highlightPhase = 0;
    restScale = 1;
    ownedTouch = nullptr;
}

void MButton::constructor() {
    MSprite::constructor();
    // newPreConstruction leaves restScale at 1, so the button's actual scale must be taken here.
    // Press and release compute from it: a button at 0.5 is pressed at 0.5 * 0.94 = 0.47.
    restScale = scale;
    if (tip) tip->alpha = 0;
}

void MButton::leaveButtonState() {
    if (overedButton == this) overedButton = nullptr;
    if (downedButton == this) downedButton = nullptr;
    // A click callback that destroys its own button: the click's call path still asks which
    // button was clicked, so clickedButton stays until the click ends.
    if (clickedButton == this && st.clicking != this) clickedButton = nullptr;
    allButtons.erase(std::remove(allButtons.begin(), allButtons.end(), this), allButtons.end());
    system::TouchPoint::forgetOwner(this);
    ownedTouch = nullptr;
}

void MButton::destructor() {
    MSprite::destructor();
    leaveButtonState();
}

void MButton::update() {
    MSprite::update();
    if (enabled) {
        if (highlightPhase > 0) {
            // The swing shrinks with the phase and with the size of the button: the default rect
            // gives 128 / (140 + 52), about 0.67, so at most about 0.21 radians. Steps of 0.02 end
            // it after about 50 updates.
            r = std::sin(highlightPhase * 20) * 0.32 * highlightPhase * 128 / (rect.width + rect.height);
            highlightPhase -= 0.02;
            if (highlightPhase <= 0) r = 0;
        }
        // Siblings update and render in the same order, so inserting at the front puts the button
        // drawn on top first.
        allButtons.insert(allButtons.begin(), this);
    }
    if (tip) {
        if (overedButton == this)
            tip->alpha = std::min(1.0, tip->alpha + 0.1);
        else
            tip->alpha = std::max(0.0, tip->alpha - 0.1);
    }
}

void MButton::highlight() {
    highlightPhase = 1;
}
void MButton::enable() {
    enabled = true;
}
void MButton::disable() {
    enabled = false;
}

void MButton::setHotKey(const std::string& key) {
    // The first character of the text.
    const std::u32string chars = system::text::decodeUtf8(key);
    // "A" gives 65 and an empty text gives 0, no hot key. Esc throws before hotKey is assigned, so
    // the previous key stays.
    int code = chars.empty() ? 0 : static_cast<int>(chars[0]);
    if (code == 27) throw std::invalid_argument("Esc key reserved to close current scene (back) button");
    hotKey = code;
}

void MButton::onOut() {
    r = 0;
    scale = restScale;
    if (name != "fxButton" && name != "musicButton") frame = 0;
}

void MButton::onDown() {
    downedButton = this;
    scale = restScale * PRESSED_SCALE;
}

void MButton::onUp() {
    // Each axis is compared alone: a release 35 away in both x and y still clicks, 36 in one does
    // not. The rect is not tested again.
    if (std::fabs(MEngine::mouseX - MStage::mouseDownX) < CLICK_TOLERANCE &&
        std::fabs(MEngine::mouseY - MStage::mouseDownY) < CLICK_TOLERANCE)
        executeOnClick();
    // The click may have changed downedButton, so it is cleared only while it still names this
    // button.
    if (downedButton == this) downedButton = nullptr;
    scale = restScale;
}

void MButton::onOver() {
    playSound(overSound);
    overedButton = this;
    // A two-frame picture shows its second frame as the hover look; others tilt 0.1 radians
    // counter-clockwise.
    if (totalFrames() == 2)
        frame = 1;
    else
        r = -0.1;
}

bool MButton::isEnabled() {
    return enabled && visible_Global;
}

bool MButton::isHit() {
    if (!enabled || !visible_Global || transitionRunning() || !parent) return false;
    // Only x and y are subtracted, so the button's own scale and rotation leave the hit area alone
    // and a press or wobble cannot move its edge away from the pointer.
    system::Point p = parent->globalToLocal(MEngine::mouseX, MEngine::mouseY);
    return rect.containsStrict(p.x - x, p.y - y);
}

void MButton::executeOnClick() {
    if (transitionRunning()) return;
    // The destructor runs on every way out, also when the callback throws. A click started inside
    // another click hands st.clicking back to the outer button.
    struct Reset {
        MButton* outer;
        ~Reset() {
            clickedButton = nullptr;
            st.clicking = outer;
        }
    } reset{st.clicking};
    st.clicking = this;
    clickedButton = this;
    if (callback) callback();
    if (!onClick.empty()) system::call(onClick, this);
    playSound(clickSound);
}

void MButton::onMouseDown() {
    // Refreshes the hover first, so a press without a preceding move still gets onOver before
    // onDown.
    onMouseMove();
    for (std::size_t i = 0; i < allButtons.size(); ++i) {
        MButton* b = allButtons[i];
        if (b->isHit()) {
            b->onDown();
            return;
        }
    }
}

void MButton::onMouseMove() {
    if (overedButton && !overedButton->isHit()) {
        MButton* b = overedButton;
        overedButton = nullptr;
        b->onOut();
    }
    for (std::size_t i = 0; i < allButtons.size(); ++i) {
        MButton* b = allButtons[i];
        if (b->isHit()) {
            if (b != overedButton) b->onOver();
            return;
        }
    }
}

void MButton::onMouseUp() {
    if (MButton* b = downedButton) b->onUp();
    downedButton = nullptr;
}

void MButton::onKeyDown(int keyCode) {
    if (keyCode == 0) return; // hot key 0 means none
    for (std::size_t i = 0; i < allButtons.size(); ++i) {
        MButton* b = allButtons[i];
        // The pointer plays no part here: the first visible, enabled button in the list with this
        // key takes it.
        if (b->hotKey == keyCode && b->isEnabled()) {
            b->executeOnClick();
            return;
        }
    }
}

MButton* MButton::buttonUnderMouse() {
    for (MButton* b : allButtons)
        if (b->isHit()) return b;
    return nullptr;
}

void MButton::onSceneHide() {
    // Works on a copy because onOut is virtual and could change the list. A button disabled while
    // hovered or pressed may be missing from it, so those two are added.
    std::vector<MButton*> list = allButtons;
    for (MButton* b : {overedButton, downedButton})
        if (b && std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
    for (MButton* b : list) {
        b->onOut();
        if (b->tip) b->tip->alpha = 0;
    }
    overedButton = nullptr;
    downedButton = nullptr;
    clickedButton = nullptr;
}

void MButton::clearAllButtonsList() {
    allButtons.clear();
}

void MButton::highlightAllButtons() {
    for (MButton* b : allButtons)
        if (b->enabled) b->highlight();
}

} // namespace engine
