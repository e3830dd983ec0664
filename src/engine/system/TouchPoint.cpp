/*
 * Tracks the fingers now on the screen and links each to the button it began on. A touch's start
 * takes a point from the free list or makes one, moves update it by id, and its end unlinks it and
 * returns it to that list. Point and button refer to each other, so both sides must be undone.
 */
#include "engine/system/TouchPoint.h"

#include "engine/MButton.h"

#include <algorithm>

namespace engine::system {

std::vector<TouchPoint*>& TouchPoint::freeList() {
    static auto* list = new std::vector<TouchPoint*>();
    return *list;
}

TouchPoint* TouchPoint::touchBegin(int id, double x, double y, MButton* owner) {
    // Keeps ids unique among the live points, which lookup by first match relies on.
    removeByID(id);
    TouchPoint* p;
    auto& free = freeList();
    if (!free.empty()) {
        p = free.back();
        free.pop_back();
    } else {
        p = new TouchPoint();
    }
    p->ID = id;
    p->startX = p->X = x;
    p->startY = p->Y = y;
    p->owner = owner;
    if (owner)
        owner->ownedTouch = p;
    else
        unownedTouch = p;
    allPoints.push_back(p);
    return p;
}

void TouchPoint::touchMove(int id, double x, double y) {
    if (TouchPoint* p = getByID(id)) {
        p->X = x;
        p->Y = y;
    }
}

TouchPoint* TouchPoint::getByID(int id) {
    for (TouchPoint* p : allPoints)
        if (p->ID == id) return p;
    return nullptr;
}

void TouchPoint::release(TouchPoint* p) {
    // A later touch may have taken over the button; its link must survive the end of this older
    // one.
    if (p->owner && p->owner->ownedTouch == p) p->owner->ownedTouch = nullptr;
    if (unownedTouch == p) unownedTouch = nullptr;
    p->owner = nullptr;
    freeList().push_back(p);
}

void TouchPoint::removeByID(int id) {
    auto it = std::find_if(allPoints.begin(), allPoints.end(), [id](TouchPoint* p) { return p->ID == id; });
    if (it == allPoints.end()) return;
    TouchPoint* p = *it;
    allPoints.erase(it);
    release(p);
}

void TouchPoint::clear() {
    while (!allPoints.empty())
        removeByID(allPoints.front()->ID);
}

// Without this, a later release would reach through the pointer to a button that is gone.
void TouchPoint::forgetOwner(MButton* b) {
    for (TouchPoint* p : allPoints)
        if (p->owner == b) p->owner = nullptr;
}

} // namespace engine::system
