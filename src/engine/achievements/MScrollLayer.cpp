/*
 * Turns the stage's shared scroll speed into this layer's own speed at each step. A glide started
 * by scrollTo steers MStage::scrollX and scrollY towards a target, the push methods set them
 * outright, and update then copies them into xSpeed and ySpeed and corrects for the edges. Because
 * the scroll speed is static in MStage, it is not private to one layer.
 */
#include "engine/achievements/MScrollLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/MEngine.h"
#include "engine/MStage.h"
#include "engine/system/Helpers.h"

namespace engine::achievements {

VELLORUM_REFLECT(engine::achievements::MScrollLayer, "engine.achievements.MScrollLayer", engine::MSprite,
                 V_FIELD(scrolling) V_FIELD(targetX) V_FIELD(targetY) V_FIELD(visibleArea) V_FIELD(fullArea)
                     V_METHOD(scrollLeft) V_METHOD(scrollRight) V_METHOD(scrollUp) V_METHOD(scrollDown)
                         .method("scrollTo", &MScrollLayer::scrollToChild))

void MScrollLayer::newPreConstruction() {
    MSprite::newPreConstruction();
    scrolling = false;
    targetX = targetY = 0;
    onArrive = nullptr;
    visibleArea = {0, 0, 750, 480};
    fullArea = {0, 0, 750, 480};
}

void MScrollLayer::update() {
    MSprite::update();
    // Leaving here also pauses a glide: scrolling, the target and onArrive stay as they are and
    // continue once the layer is visible again.
    if (!visible) {
        xSpeed = ySpeed = 0;
        return;
    }
    if (scrolling) {
        const double dx = targetX - x;
        const double dy = targetY - y;
        // The wanted speed is a tenth of the remaining distance, approached by at most 2 per step.
        // With 300 units to go it aims at 30 and builds up 2, 4, 6 from rest; with 50 left it aims
        // at 5, so the layer slows as it nears the target.
        MStage::scrollX = system::stepTo(MStage::scrollX, dx * GLIDE_SHARE, GLIDE_ACCELERATION);
        MStage::scrollY = system::stepTo(MStage::scrollY, dy * GLIDE_SHARE, GLIDE_ACCELERATION);
        if (std::fabs(dx) < ARRIVE_DISTANCE && std::fabs(dy) < ARRIVE_DISTANCE) {
            scrolling = false;
            // The arrival may start the next scroll: take the function out first.
            std::function<void()> arrive = std::move(onArrive);
            onArrive = nullptr;
            if (arrive) arrive();
        }
    }
    xSpeed = MStage::scrollX;
    ySpeed = MStage::scrollY;

    // Elastic edges: the window (in layer coordinates) is pulled back inside the content.
    const double left = visibleArea.left() - x, right = visibleArea.right() - x;
    // With the default areas and x at 30, left is -30, so xSpeed gets -10, a third of the
    // overshoot. The shared speed is cut to 0.6 of itself as well, so a drag or glide loses force
    // against the edge.
    if (left < fullArea.left()) {
        xSpeed += (left - fullArea.left()) / 3;
        MStage::scrollX *= 0.6;
    } else if (right > fullArea.right()) {
        xSpeed += (right - fullArea.right()) / 3;
        MStage::scrollX *= 0.6;
    }
    const double top = visibleArea.top() - y, bottom = visibleArea.bottom() - y;
    if (top < fullArea.top()) {
        ySpeed += (top - fullArea.top()) / 3;
        MStage::scrollY *= 0.6;
    } else if (bottom > fullArea.bottom()) {
        ySpeed += (bottom - fullArea.bottom()) / 3;
        MStage::scrollY *= 0.6;
    }
}

system::Point MScrollLayer::targetFor(const MDisplayObject& object) const {
    const double centreX = MEngine::W / 2.0, centreY = MEngine::H / 2.0;
    // The object's own x and y are used, which fits only direct children of the layer. The result
    // is then limited: a 750 wide window over content 1500 wide, both starting at 0, allows tx
    // from -750 to 0, so a wanted 275 becomes 0. The left and top limits are applied last and win
    // when the content is smaller than the window.
    double tx = centreX - object.x;
    double ty = centreY - object.y;
    // The window's edges never pass the content's (the same bounds the elastic edges keep).
    tx = std::min(std::max(tx, visibleArea.right() - fullArea.right()), visibleArea.left() - fullArea.left());
    ty = std::min(std::max(ty, visibleArea.bottom() - fullArea.bottom()), visibleArea.top() - fullArea.top());
    return {tx, ty};
}

void MScrollLayer::scrollTo(MDisplayObject* object, std::function<void()> arrive) {
    if (!object) {
        scrolling = false;
        // A pending arrival function is discarded here without being run.
        onArrive = nullptr;
        MStage::scrollX = MStage::scrollY = 0;
        xSpeed = ySpeed = 0;
        return;
    }
    // The target is computed once, so an object that moves during the glide is not followed.
    system::Point t = targetFor(*object);
    targetX = t.x;
    targetY = t.y;
    scrolling = true;
    onArrive = std::move(arrive);
}

void MScrollLayer::scrollToChild(const std::string& childName) {
    scrollTo(getChildrenByName(childName));
}

void MScrollLayer::scrollLeft() {
    // Positive, because the layer itself moves right to reveal what lies to its left; the other
    // three pushes follow the same logic.
    MStage::scrollX = PUSH_SPEED;
}
void MScrollLayer::scrollRight() {
    MStage::scrollX = -PUSH_SPEED;
}
void MScrollLayer::scrollUp() {
    MStage::scrollY = PUSH_SPEED;
}
void MScrollLayer::scrollDown() {
    MStage::scrollY = -PUSH_SPEED;
}

} // namespace engine::achievements
