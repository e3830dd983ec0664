/*
 * Keeps a set of corner sprites around a chosen object. select only stores the pointer and starts
 * or stops the timeline; update does the rest at each step, first dropping a destroyed object,
 * then fading, then copying the object's place and setting the corners. With nothing selected it
 * returns after the fade, so the brackets vanish where they last stood.
 */
#include "engine/achievements/MSelectionHighlighter.h"

#include <algorithm>
#include <cmath>

#include "engine/MButton.h"

namespace engine::achievements {

VELLORUM_REFLECT(engine::achievements::MSelectionHighlighter, "engine.achievements.MSelectionHighlighter",
                 engine::MMovieClip,
                 V_FIELD(selectedObject) V_SLOT(lt) V_SLOT(rt) V_SLOT(lb) V_SLOT(rb) V_METHOD(select)
                     V_METHOD(unselect))

void MSelectionHighlighter::newPreConstruction() {
    MMovieClip::newPreConstruction();
    selectedObject = nullptr;
    lt = rt = lb = rb = nullptr;
}

void MSelectionHighlighter::select(MDisplayObject* object) {
    selectedObject = object;
    if (object) {
        resetTimeLine();
        play();
    } else {
        stop();
    }
}

namespace {
void place(MDisplayObject* corner, double x, double y) {
    if (!corner) return;
    corner->x = x;
    corner->y = y;
}
} // namespace

void MSelectionHighlighter::update() {
    MMovieClip::update();
    // This must come before the object's fields are read below, so that a destroyed object is
    // never followed.
    if (selectedObject && selectedObject->isInFreeList()) selectedObject = nullptr;
    if (!selectedObject) {
        alpha = std::max(0.0, alpha - FADE_STEP);
        return;
    }
    const MDisplayObject& o = *selectedObject;
    alpha = std::min(1.0, alpha + FADE_STEP);
    if (parent) {
        // The object may hang under a different parent, so its global position is converted into
        // this parent's coordinates, and the parent's rotation is subtracted to avoid counting it
        // twice.
        system::Point p = parent->globalToLocal(o.x_Global, o.y_Global);
        x = p.x;
        y = p.y;
        r = o.r_Global - parent->r_Global;
    } else {
        x = o.x_Global;
        y = o.y_Global;
        r = o.r_Global;
    }
    if (auto* button = dynamic_cast<const MButton*>(&o)) {
        const system::Rectangle& rc = button->rect;
        place(lt, rc.left(), rc.top());
        place(rt, rc.right(), rc.top());
        place(rb, rc.right(), rc.bottom());
        place(lb, rc.left(), rc.bottom());
    } else {
        // Mirrored objects can have negative sizes; the absolute value keeps lt at the upper left.
        // Half sizes of 40 and 20 put lt at -40, -20 and rb at 40, 20.
        const double w = std::fabs(o.w_Global), h = std::fabs(o.h_Global);
        place(lt, -w, -h);
        place(rt, w, -h);
        place(rb, w, h);
        place(lb, -w, h);
    }
}

} // namespace engine::achievements
