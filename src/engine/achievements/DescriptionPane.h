#pragma once
// The pane that shows a title and a few lines of description (the trophy room's "pane"). The texts
// live in the optional clip child "container" (restarted and played for every description, so it can
// animate in), or in the pane itself: a text field "title" and lines "txt1", "txt2", ... numbered
// without gaps. Lines beyond the fields are dropped; fields beyond the lines are emptied.
// Hiding fades the container by 0.1 per step (a pane without container vanishes at once).
#include "engine/MDisplayObjectContainer.h"

#include <string>

namespace engine {
class MMovieClip;
}

namespace engine::achievements {

class DescriptionPane : public MDisplayObjectContainer {
    VELLORUM_CLASS(DescriptionPane)

    MMovieClip* container = nullptr; // named child slot
    bool hidding = false;

    static constexpr double FADE_STEP = 0.1;

    void newPreConstruction() override;
    void update() override;

    // Shows the texts; with neither title nor text, starts hiding instead.
    void setDesc(const std::string& title, const std::string& text);
    // Stops the container's animation and starts hiding.
    void hideText();

  private:
    MDisplayObjectContainer* holder();
};

} // namespace engine::achievements
