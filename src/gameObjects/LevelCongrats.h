#pragma once
// The win panel (library object "win_panel"): shown over a won level after the heart's death
// throes. It names the planet, shows the crystals the level pays ("rc" > "revard") and offers
// two modules to unlock ("c" > "ma1"/"ma2" at the offered level, "mb1"/"mb2" the level below it
// for comparison, or picture 70 for a first level); taking one ("c" > "1" or "2") unlocks it in
// the hangar, pays the crystals and flies home. With nothing left to offer, "okBtn" pays and
// flies home instead. On its 50th step the mother ship ("motherBase") arrives over the ship.
//
// The offers are AwardRecord::offersFor the level and the player's unlocked list, both drawn
// before any module view is built (a view's art draws from the same generator). A panel pays
// once: later clicks of its buttons do nothing, and the level's own OK pays at most once.
//
// A reward owed from a game closed on its panel is offered again over another scene
// (showOwed): taking it unlocks, pays the owed crystals and closes the panel there.
//
// Errors: none into the frame loop; missing children are left out, a module kind the hangar
// does not know is skipped with a log line.
#include "AwardRecord.h"
#include "engine/MDisplayObjectContainer.h"

#include <functional>

namespace gameObjects {

class Module;

class LevelCongrats : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(LevelCongrats)

    // ---- named child slots
    engine::MDisplayObjectContainer* c = nullptr;  // the panel
    engine::MDisplayObjectContainer* rc = nullptr; // the reward crystals ("revard")

    int frameCounter = 0;
    Module* describedModule = nullptr;
    bool taken = false;            // a reward was taken (or the OK pressed): the panel is done
    int levelX = 0, levelY = 0;    // the won level
    int crystals = 0;              // the crystals it pays
    AwardRecord::Offers offers;    // what it offers
    std::function<void()> onTaken; // the host's end; unset: the level's winOkClick

    static constexpr int MOTHER_SHIP_STEP = 50;
    static constexpr int FIRST_LEVEL_PICTURE = 70; // a first level has no lower level to show
    static constexpr int RANGE_RADIUS = 125;

    void newPreConstruction() override;
    void constructor() override;
    void update() override;

    // Fills the offers into the panel's module views and drops what is not offered.
    static void showRewardModules(LevelCongrats& panel);
    // Click on a shown module: its description compared with the other level, its range.
    static void describeModule();
    // Click on a take button ("1" or "2").
    static void selectAvard();
    // The OK shown when nothing is offered.
    static void okClick();

    // The reward owed for the pending won level, over `host` (the map): null when nothing is
    // owed. `done` runs once the reward is taken and the panel goes.
    static LevelCongrats* showOwed(engine::MDisplayObjectContainer& host, std::function<void()> done);

    // The unlocked list the offers are drawn for (the hangar's).
    static AwardRecord::Unlocked unlockedModules();

  private:
    static LevelCongrats* panelOf(engine::MDisplayObject* o);
    void finish();
    engine::MDisplayObject* circle() const;
};

} // namespace gameObjects
