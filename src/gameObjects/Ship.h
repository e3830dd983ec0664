#pragma once
// The player's ship: a grid of modules, at most 9 columns by 5 rows of 50-unit cells. It holds
// three layers made by the scene data, always at the same offset: `guns` (turrets, claws and
// ship effects), `links` (the link pictures between modules) and `modules` (the modules in play).
// It keeps the ship-wide stats of its living modules, flies in a level, and reads and writes the
// ship record under the settings key "SHIP".
//
// The ship record: the module records of the ship (each with its grid column and row, relative
// to the ship's global position) joined by "#"; empty for no ship. The new-game ship is
// "5,1,4,4#25,1,4,3#0,1,4,2" (a fuel tank, a grabber and a cabin stacked in the middle column).
//
// In the hangar the ship holds no modules itself: they sit on the ports, and rebuildLinks and
// reclacStats run on the port list. In a level the modules live in `modules`, at
// (column x 50, row x 50).
//
// Errors: loading skips (with a log line) a record of an unknown type and empty pieces between
// "#"; a module outside the 9 by 5 grid has no node and takes no part in links, engines or wings
// (it still counts in the stats). Nothing else here throws.
#include "engine/MDisplayObjectContainer.h"
#include "engine/system/State.h"
#include "gameObjects/Battlefield.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class MSprite;
}

namespace gameObjects {

class Module;

class Ship : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(Ship)

    // Shared by every ship object: they describe the ship whose stats were computed last.
    struct State {
        State() {}
        double SPEED = 0.015;  // thrust per step; x 1.3 per living CABIN_3
        bool fuelIsGo = false; // engines running
    };
    static inline State st;
    static inline auto& SPEED = st.SPEED;
    // Living CABIN_1 and CABIN_2: the combat code reads them as the cabin bonuses.
    static inline int& IMPROVE_FIRERATE = Battlefield::st.improveFirerate;
    static inline int& IMPROVE_SHIELD = Battlefield::st.improveShield;
    static inline auto& fuelIsGo = st.fuelIsGo;
    static void resetState() {
        st = {};
        IMPROVE_FIRERATE = IMPROVE_SHIELD = 0;
    }
    static inline const bool stateRegistered_ = engine::system::StateRegistry::add("Ship", &Ship::resetState);

    static constexpr const char* RECORD_KEY = "SHIP";

    engine::MDisplayObjectContainer* guns = nullptr;
    engine::MDisplayObjectContainer* links = nullptr;
    engine::MDisplayObjectContainer* modules = nullptr;
    double width = 0, height = 0; // half extents in play (normalize)
    double xSpeed = 0, ySpeed = 0, rSpeed = 0;
    Module* cabin = nullptr; // the cabin the links grow from
    int TOTAL_FUEL = 0, TOTAL_CABINS = 0, TOTAL_CAPACITY = 0;
    double currentFuel = 0;
    bool fuelAlertShowed = false;
    std::vector<engine::MSprite*> onModuleLinks; // the wings
    std::vector<engine::MSprite*> engines;       // the flame of each engine

    // -- stats
    void reclacStats();
    void reclacStats(const std::vector<Module*>& list);

    // -- links, engines and wings
    // What rebuildLinks computes, without any picture: indexes are positions in the list given.
    struct LinkPlan {
        struct Sprite {
            int column = 0, row = 0, code = 0, frame = 0;
        };
        int cabin = -1;                               // the root cabin, or -1: then nothing else is filled
        std::vector<std::pair<int, int>> linkedCells; // node order: column by column, top to bottom
        std::vector<Sprite> sprites;                  // node order
        std::vector<int> engines;                     // [the only one] or [rightmost, leftmost]
        int leftWing = -1, rightWing = -1;
    };
    // Places the modules on the grid (cell = trunc((toX - originX + 25) / 50), likewise rows)
    // and links them. Leaves the grid (Node) holding the result.
    static LinkPlan planLinks(const std::vector<Module*>& list, double originX, double originY);
    LinkPlan lastPlan; // what the last rebuildLinks computed
    // For the modules in play (origin (0, 0) of `modules`).
    void rebuildLinks();
    // For the modules on the hangar's ports (positions relative to the ship's global position).
    void rebuildLinks(const std::vector<Module*>& list);

    // -- the ship record
    // Writes the ship record of the modules (grid fields from the ship's global position).
    void save(const std::vector<Module*>& list);
    static std::string record(const std::vector<Module*>& list, double shipX, double shipY);
    // The modules of the ship record, in record order (built last to first).
    std::vector<Module*> loadModules();
    // The modules of a ship record; unknown types and empty pieces are skipped with a log line.
    static std::vector<Module*> modulesOfRecord(const std::string& record);
    // Replaces the modules in play by those of the ship record and rebuilds the links.
    void load();
    // The modules in play, in draw order.
    std::vector<Module*> modulesInPlay() const;
    // The same into out (cleared first; its storage is reused).
    void modulesInPlay(std::vector<Module*>& out) const;

    // -- draw order: plain modules first, turrets by barrel length, grabbers last (stable)
    static void sortModulesByGunLen(std::vector<engine::MDisplayObject*>& list);

    // -- flight
    // Prepares the loaded ship for flight: turrets and claws move to `guns`, the layers are
    // centred on the ship's origin, the half extents and the fuel are set.
    void normalize();
    void enableEngines();
    void disableEngines();
    void disposeModules();
    void disposeLinks();
    void reset();
    void update() override;

    // The level's first show: the saved ship is loaded into this ship, its modules become
    // friends, are sorted by turret length, and the ship is measured and centred for flight.
    void prepareForLevel();
    // A ship wave (library name) growing from the cabin, such as "eff_hideWave" going home.
    void startEffect(const std::string& name);

    void newPreConstruction() override;
    void destructor() override;

  private:
    std::vector<Module*> statsList_;                          // reclacStats' list of the modules in play
    std::vector<std::pair<engine::MSprite*, Module*>> wings_; // wing and the module holding it
    std::vector<std::pair<engine::MSprite*, Module*>> engineSprites_;
    void buildLinkSprites(const std::vector<Module*>& list, const LinkPlan& plan);
};

} // namespace gameObjects
