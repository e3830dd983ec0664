/*
 * Looks up a named value at construction and each step scales the sprite by where that value lies
 * between min and max.
 */
#include "gameObjects/LevelBar.h"

#include "engine/system/Call.h"

namespace gameObjects {

VELLORUM_REFLECT(gameObjects::LevelBar, "gameObjects.LevelBar", engine::MSprite,
                 V_FIELD(getterCallback) V_FIELD(min) V_FIELD(max) V_FIELD(flashIfLow))

void LevelBar::newPreConstruction() {
    MSprite::newPreConstruction();
    getterCallback.clear();
    min = 0;
    max = 1;
    flashIfLow = false;
    getter_ = engine::system::Value();
    firstUpdate_ = true;
    initialScaleX_ = 1;
    frames_ = 0;
}

void LevelBar::constructor() {
    MSprite::constructor();
    if (!getterCallback.empty()) getter_ = engine::system::getObjectByName(getterCallback, this);
    initialScaleX_ = scaleX;
}

void LevelBar::update() {
    ++frames_;
    // The bar's own width: half its drawn width is w_Global.
    const double width = w_Global * 2;
    if (firstUpdate_) {
        // Cleared at once, because a shift on each step would walk the bar off to the left.
        firstUpdate_ = false;
        x -= width;
    }
    try {
        engine::system::Value v = getter_;
        if (v.isMethod()) v = v.asMethod().fn(nullptr);
        // Equal limits would divide by zero below.
        if (!v.isNumber() || max == min) return;
        // With min 0 and max 50, a value of 20 gives 0.4 of the initial scale.
        const double f = (v.asNumber() - min) / (max - min);
        scaleX = initialScaleX_ * f;
        midX = width;
        // In every eight steps a low bar is shown for four and hidden for four.
        if (flashIfLow) visible = f >= 0.1 || (frames_ & 7) < 4;
    } catch (const std::exception&) {
        return; // a value that cannot be read leaves the bar as it was
    }
}

} // namespace gameObjects
