#pragma once
// The notification of an earned achievement: the library object "notify" shown in the current
// scene, whose child button "btn" shows the achievement's picture and runs a click action (the
// trophy room). Notifications stack 70 units apart from the authored y down to y 420; below that
// they may overlap. Each throws 20 stars and plays the trophy room's sound when it appears.
// A notification lives until its button is clicked, hideByPic hides it, or the scene holding it is
// destroyed. Nothing here throws; a library without "notify" shows nothing (logged).
#include "engine/system/State.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class MButton;
class MDisplayObjectContainer;
} // namespace engine

namespace engine::achievements {

class Notify {
  public:
    static constexpr double STACK_STEP = 70;
    static constexpr double STACK_LIMIT = 420; // 480 - 60
    static constexpr int STARS = 20;

    MDisplayObjectContainer* clip = nullptr;
    MButton* button = nullptr;
    std::function<void()> clickAction;

    struct State {
        std::vector<std::shared_ptr<Notify>> active;
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(Notify)

    // Shows a notification with the texture and the click action. Returns it (null when the library
    // has no "notify").
    static std::shared_ptr<Notify> notify(int textureId, std::function<void()> action);
    // Hides every notification whose button shows that texture.
    static void hideByPic(int textureId);
    // The notifications on screen now (those whose scene was destroyed are dropped first).
    static const std::vector<std::shared_ptr<Notify>>& active();

  private:
    struct Click; // the button's callback; also how a notification knows its clip is still its own
    bool alive() const;
    void hide();
    static void prune();
};

} // namespace engine::achievements
