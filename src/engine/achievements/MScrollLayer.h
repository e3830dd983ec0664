#pragma once
// A layer of content seen through a window and dragged by the player: the layer's x and y are its
// scroll offset. Screens that scroll (trophy room, records room, hangar shelf, galaxy map) put their
// content into one and author two rectangles:
//   visibleArea  the window through which the layer is seen, in the parent's coordinates
//                (default 0, 0, 750, 480: the whole screen);
//   fullArea     the extent of the content, in layer coordinates (default 0, 0, 750, 480).
// Each step the layer moves with the stage's drag speed (MStage::scrollX / scrollY); past an edge of
// fullArea it springs back elastically. Code moves it with
//   scrollTo(child, onArrive)   glide until the child stands at the screen centre (kept inside
//                               fullArea), then run onArrive once; scrollTo(nullptr) stops;
//   scrollLeft/Right/Up/Down    one push of 16 units per step (buttons: "this␞parent␞layer␞scrollLeft");
// and data reaches scrollTo with a child's name ("this␞parent␞layer␞scrollTo␞BUILD45").
// While invisible the layer does not move. Nothing here throws; an unknown child name stops scrolling.
#include "engine/MSprite.h"

#include <functional>
#include <string>

namespace engine::achievements {

class MScrollLayer : public MSprite {
    VELLORUM_CLASS(MScrollLayer)

    bool scrolling = false;
    double targetX = 0, targetY = 0; // layer position scrolled to while scrolling
    std::function<void()> onArrive;  // run once when the target is reached
    system::Rectangle visibleArea{0, 0, 750, 480};
    system::Rectangle fullArea{0, 0, 750, 480};

    // Both remaining distances below this end a scroll.
    static constexpr double ARRIVE_DISTANCE = 8;
    // Largest change of the glide speed per step, and the share of the distance it aims at.
    static constexpr double GLIDE_ACCELERATION = 2;
    static constexpr double GLIDE_SHARE = 0.1;
    // Speed of one push of scrollLeft and its siblings.
    static constexpr double PUSH_SPEED = 16;

    void newPreConstruction() override;
    void update() override;

    // Glides so that `object` (a child of the layer) stands at the screen centre; with null, stops.
    void scrollTo(MDisplayObject* object, std::function<void()> arrive = nullptr);
    // The same by the name of a direct child (reflected as "scrollTo" for call paths).
    void scrollToChild(const std::string& childName);
    void scrollLeft();
    void scrollRight();
    void scrollUp();
    void scrollDown();

    // The layer position that shows `object` at the screen centre, kept within fullArea.
    system::Point targetFor(const MDisplayObject& object) const;
};

} // namespace engine::achievements
