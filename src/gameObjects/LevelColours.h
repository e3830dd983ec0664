#pragma once
// The level repaint: every planet's rock, tile sheet, distant ground, alien pictures and crew
// drawn through the level's colour matrices over the texture store's entries, and repeated in
// the same colour mode after a render-context loss. Installed as Galaxy's painters.
//
// Errors: a picture the content lacks, or a texture that does not exist yet (no render
// context), is skipped; the generator's draws are taken all the same, so the level's later
// generation is unchanged. Never throws.
#include "Galaxy.h"
#include "engine/system/State.h"

#include <functional>
#include <string>

namespace gameObjects {

class LevelColours {
  public:
    // Makes Galaxy paint through this class (once, at start-up).
    static void install();

    // Paints frame `frame` of texture id `id` from frame (handFrame mod count) of the picture of
    // texture srcId (or the picture class srcClass) through matrix f, with an outline (border 1
    // or 2) when asked. Grayscale mode turns f into its preview form. False when nothing was
    // painted.
    static bool paint(int id, const ColorMatrix& f, int border = 0, int frame = 0, int srcId = -1,
                      const std::string& srcClass = "");
    // The frame count of a picture class (1 when it does not exist).
    static int frameCount(const std::string& srcClass);

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        int handFrame = 0;
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(LevelColours)
    // The frame chooser handed to the painter (Galaxy::handFrame) with each paint.
    static inline auto& handFrame = st.handFrame;

    // Filled by the alien code: the generated alien bodies (sizes 2, 3, 4) and the big alien's
    // arms, painted with the level's alien matrix, drawing from the shared generator in the
    // repaint's order.
    static inline std::function<void(const LevelRepaint&)> paintAlienBodies;

    // The level repaint after the plan's draws (Galaxy::painter).
    static void paintLevel(const LevelRepaint& plan);
    // The crew's repaint (Galaxy::friendsPainter).
    static void paintFriends(const ColorMatrix& f);
};

} // namespace gameObjects
