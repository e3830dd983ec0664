#pragma once
// Live touch points, each remembering the button it began on.
#include <vector>

#include "engine/system/State.h"

namespace engine {
class MButton;
}

namespace engine::system {

class TouchPoint {
  public:
    int ID = 0;                    // the platform's finger id
    double startX = 0, startY = 0; // logical position where it began
    double X = 0, Y = 0;           // current logical position
    MButton* owner = nullptr;      // the button it began on

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        std::vector<TouchPoint*> allPoints;
        TouchPoint* unownedTouch = nullptr; // the last one begun on no button
    };
    static inline State st;
    static void reset() {
        clear();
        st = {};
    }
    VELLORUM_STATE(TouchPoint)

    static inline auto& allPoints = st.allPoints;
    static inline auto& unownedTouch = st.unownedTouch;

    // Registers a point (replacing a live one with the same id); it becomes its
    // owner's ownedTouch, or unownedTouch when it has no owner.
    static TouchPoint* touchBegin(int id, double x, double y, MButton* owner);
    static void touchMove(int id, double x, double y); // unknown ids are ignored
    static void touchEnd(int id) { removeByID(id); }
    static void removeByID(int id);
    static TouchPoint* getByID(int id);
    static void clear();
    // Forgets a button that is going away: its points keep living without owner.
    static void forgetOwner(MButton* b);

  private:
    static void release(TouchPoint* p);
    static std::vector<TouchPoint*>& freeList(); // lives for the whole run
};

} // namespace engine::system
