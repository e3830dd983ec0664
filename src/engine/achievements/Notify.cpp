/*
 * Builds, stacks and hides achievement notifications. notify loads a clip, ties its button to a
 * new entry through a Click, finds a free height, adds the clip to the current scene and appends
 * the entry to the shared list st.active. Clips are held by raw pointer and can be destroyed along
 * with their scene, so notify, active and hideByPic call prune before they read the list.
 */
#include "engine/achievements/Notify.h"

#include <algorithm>

#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngineLinks.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/achievements/TrophyRoom.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Log.h"

namespace engine::achievements {

// The button's click action. Its presence in the button also proves that the clip is still this
// notification's: a destroyed button is reset when it is taken for another object.
struct Notify::Click {
    // Weak, so that a button's callback does not keep alive an entry that has left the list.
    std::weak_ptr<Notify> self;
    void operator()() const {
        std::shared_ptr<Notify> n = self.lock();
        if (!n) return;
        // Copied first and run last: the notification is already gone when the action runs, so the
        // action is free to change scenes or notifications.
        std::function<void()> action = n->clickAction;
        n->hide();
        if (action) action();
    }
};

bool Notify::alive() const {
    if (!clip || clip->isInFreeList()) return false;
    if (!button) return true;
    const Click* c = button->callback.target<Click>();
    return c && c->self.lock().get() == this;
}

void Notify::prune() {
    auto& list = st.active;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& n) { return !n->alive(); }),
               list.end());
}

const std::vector<std::shared_ptr<Notify>>& Notify::active() {
    prune();
    return st.active;
}

void Notify::hide() {
    std::shared_ptr<Notify> keep; // this entry may be the list's last reference
    auto& list = st.active;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& n) { return n.get() == this; });
    if (it != list.end()) {
        keep = *it;
        list.erase(it);
    }
    if (clip && !clip->isInFreeList() && clip->parent) clip->remove();
    clip = nullptr;
    button = nullptr;
}

std::shared_ptr<Notify> Notify::notify(int textureId, std::function<void()> action) {
    prune(); // before building: a destroyed clip may be taken again for this one
    MDisplayObjectContainer* clip = nullptr;
    try {
        clip = links::loadObject("notify");
    } catch (const std::exception& e) {
        system::log(std::string("Notification not shown: ") + e.what());
        return nullptr;
    }
    auto n = std::make_shared<Notify>();
    n->clip = clip;
    n->button = dynamic_cast<MButton*>(clip->getChildrenByNameRecursive("btn"));
    n->clickAction = std::move(action);
    if (n->button) {
        n->button->animation = textureId;
        n->button->callback = Click{n};
    }
    // Each hit moves the clip and restarts the scan, since the new height may be taken too: from
    // 280, with others at 280 and 350, it ends at 420. The limit is tested before a pass, so a
    // clip at an occupied 420 still moves to 490.
    for (bool moved = true; moved && clip->y <= STACK_LIMIT;) {
        moved = false;
        for (const auto& other : st.active)
            if (other->clip->y == clip->y) {
                clip->y += STACK_STEP;
                moved = true;
                break;
            }
    }
    MScene* scene = MStage::currentScene;
    if (!scene) { // nowhere to show it
        clip->remove();
        return nullptr;
    }
    scene->addChild(clip);
    TrophyRoom::spawnStar(clip->x > 350 ? clip->x - 100 : clip->x + 100, clip->y, STARS);
    if (TrophyRoom* room = TrophyRoom::instance())
        if (room->showAnimationSound) sound::Sounder::snd(room->showAnimationSound);
    st.active.push_back(n);
    return n;
}

void Notify::hideByPic(int textureId) {
    prune();
    // A copy, because hide erases from st.active during the loop.
    std::vector<std::shared_ptr<Notify>> list = st.active;
    for (const auto& n : list)
        if (n->button && n->button->animation == textureId) n->hide();
}

} // namespace engine::achievements
