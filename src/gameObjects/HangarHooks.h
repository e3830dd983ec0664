#pragma once
// What the ship, its modules, acceptors and waves ask of the hangar: its ship and the modules on
// its ports, the scene while it is shown, and the trash's sale. The hangar fills these hooks when
// it is shown; an empty hook means "no hangar": the ship has no port modules, a sale refunds
// through the level's hangar link and removes the module, a premium module stays where it is.
// Tests fill them to observe.
#include "engine/system/State.h"

#include <functional>
#include <vector>

namespace engine {
class MDisplayObjectContainer;
}

namespace gameObjects {

class Module;
class Ship;

class HangarHooks {
  public:
    struct State {
        State() {}
        std::function<std::vector<Module*>()> hangarShipModules;       // the modules on its ports
        std::function<Ship*()> hangarShip;                             // its ship (links, cabin)
        std::function<engine::MDisplayObjectContainer*()> hangarScene; // while it is current
        std::function<void(Module*)> sellModule; // the trash's sale (refund, coins); removes it
        std::function<void(Module*)> toStore;    // the store zone a premium module goes to
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(HangarHooks)

    static std::vector<Module*> shipModules() {
        return st.hangarShipModules ? st.hangarShipModules() : std::vector<Module*>{};
    }
    static Ship* ship() { return st.hangarShip ? st.hangarShip() : nullptr; }
    static engine::MDisplayObjectContainer* scene() { return st.hangarScene ? st.hangarScene() : nullptr; }
};

} // namespace gameObjects
