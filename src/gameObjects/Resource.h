#pragma once
// Collectable items lying in the level: common crystals (the hangar's currency), red, green
// and blue crystals (the craft room's material), module boxes, stranded crew and fuel. The
// ship takes them only with its grabbers' claws (Taker). A resource is identified by its
// display object name: "" a common crystal, "res_R", "res_G", "res_B", "res_cont", "res_aust",
// "res_enginer"; fuel cans are `Resurce2` with a take call.
//
// A resource travels: free (in `all`, lying or drifting), chased (a claw goes for it, out of
// `all`), held (a child of the claw), delivered (removed, its name on the grabber's load).
// `inLevel` lists all three kinds with their positions, so leaving the level loses none of
// them; `applyCollectedResourcesToBase` hands a grabber's load to the base.
//
// Errors: none; a take call that fails counts as "consume on the spot" and is logged.
#include "LiveRef.h"
#include "engine/MSprite.h"

#include "engine/system/State.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gameObjects {

class Resource : public engine::MSprite {
    VELLORUM_CLASS(Resource)

    enum class Where { FREE, CHASED, HELD };
    // A resource of the level with its position in the main layer.
    struct Entry {
        Resource* resource = nullptr;
        Where where = Where::FREE;
        double x = 0, y = 0;
        std::string name;
    };

    // What a load does at the base; the hangar fills these in. Unset: coloured crystals go to
    // the player's crystal counts of the level state, achievement progress through the
    // achievements' call path, and a box is logged as undelivered.
    struct BaseHooks {
        std::function<void(int content)> addContainer;      // a box; -20 pilot box, -30 engineer box
        std::function<void(char colour)> addCrystal;        // 'R', 'G' or 'B'
        std::function<void(const std::string& key)> giveIt; // achievement progress
    };

    struct State {
        State() {}                      // needed: g++ refuses the defaults of a nested struct otherwise
        std::vector<Resource*> all;     // free resources
        std::vector<Resource*> inLevel; // free, chased and held ones
        BaseHooks base;
    };
    static inline State st;
    static inline std::vector<Resource*>& all = st.all;
    static void reset() { st = {}; }
    VELLORUM_STATE(Resource)

    static constexpr int PILOT_BOX = -20;
    static constexpr int ENGINEER_BOX = -30;
    static constexpr int DEFAULT_BOX = 0;

    bool moving = false; // drifts and slows down

    // Empties the lists (level start, hangar start).
    static void clear();
    // The free resource nearest to the point within range, taken off `all`; the later of two
    // equally near ones wins. None when there is none.
    static Resource* getClosest(double X, double Y, int32_t range);
    // Applies a grabber's load to the base and empties the list.
    static void applyCollectedResourcesToBase(std::vector<std::string>& names);
    // Every resource of the level, free, chased or held, with its main-layer position.
    static std::vector<Entry> listInLevel();

    // Joins or leaves `all` (a free resource is also in the level list).
    void addtolist();
    void dispose();
    // Whether it agrees to be loaded.
    virtual bool onTake() { return true; }
    // The state of this resource in its travel.
    Where where() const;

    void newPreConstruction() override;
    void destructor() override;
    void update() override;
};

// A resource with a take call (fuel cans): taking it calls `onTakeCall` with the resource;
// true loads it like any other, false consumes it on the spot.
class Resurce2 : public Resource {
    VELLORUM_CLASS(Resurce2)

    std::string onTakeCall;

    void newPreConstruction() override;
    bool onTake() override;
};

} // namespace gameObjects
