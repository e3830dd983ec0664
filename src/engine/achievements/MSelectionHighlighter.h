#pragma once
// Corner brackets that follow a selected object: a clip whose four optional corner sprites, named
// "lt", "rt", "lb" and "rb" in its prototype, go to the corners of the selected object each step —
// the corners of its hit rectangle when it is a button, else its half sizes (w_Global, h_Global).
// The highlighter stands where the object stands (position and rotation, in the highlighter's parent)
// and fades in by 0.1 per step while something is selected, out by 0.1 per step while nothing is.
//   select(object)   restarts and plays the clip's timeline (a "pop" in the prototype);
//   select(nullptr)  stops it; the brackets fade away.
// A selected object that is destroyed counts as nothing selected. Nothing here throws.
#include "engine/MMovieClip.h"

namespace engine::achievements {

class MSelectionHighlighter : public MMovieClip {
    VELLORUM_CLASS(MSelectionHighlighter)

    MDisplayObject* selectedObject = nullptr;
    MDisplayObject* lt = nullptr; // named child slots: the corner sprites
    MDisplayObject* rt = nullptr;
    MDisplayObject* lb = nullptr;
    MDisplayObject* rb = nullptr;

    static constexpr double FADE_STEP = 0.1;

    void newPreConstruction() override;
    void update() override;

    void select(MDisplayObject* object = nullptr);
    // No selection (for call paths: "this␞parent␞selection␞unselect").
    void unselect() { select(nullptr); }
};

} // namespace engine::achievements
