#pragma once
// The alien base's decorations and their weapons. A decoration (AlienBaseItem) holds animated
// arms (timeline clips) that sleep with the base and move once the heart wakes; the arms carry
// the weapons:
//  - beamers (AlienBeamer): invisible points that slash the modules they sweep through fast;
//  - rays (AlienBaseRay): beams burning along their arm's downward axis, charging in between;
//  - grabbers (AlieBaseTaker): tentacles that seize the closest module and rip it off the ship.
// Every picture inside a decoration shows its first look while the base is awake and its second
// while it sleeps or flinches (pictures of texture 183 keep theirs). The looks are the first and
// second member of each picture's set, the two the level repaint paints (a pair such as the base
// eye's open and shut).
//
// Errors: none in play; library objects the weapons create that the library does not hold throw
// the library's error from the step.
#include "LiveRef.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MSprite.h"
#include "engine/system/State.h"

#include <cstdint>
#include <vector>

class Unit;

namespace gameObjects {

struct BaseItemsState {
    std::vector<class AlienBaseItem*> list; // every decoration of the base
    int countdown = 0;                      // frames until the decorations show frame 1 again
    int beamerCooldown = 0;                 // shared by all beamers
};

class AlienBaseItem : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(AlienBaseItem)

    static inline BaseItemsState st;
    static void reset() { st = {}; }
    VELLORUM_STATE(AlienBaseItem)
    // Texture whose pictures keep their frame when the decorations flinch.
    static constexpr int32_t KEEPS_FRAME = 183;
    // The members shown awake ("frame 1") and asleep or hurt ("frame 2").
    static constexpr int32_t AWAKE_LOOK = 0, ASLEEP_LOOK = 1;

    void constructor() override;
    void destructor() override;

    static const std::vector<AlienBaseItem*>& all() { return st.list; }
    static void clearList();
    // The timeline arms directly inside each decoration stop or play, with what they hold.
    static void stopAll();
    static void playAll();
    // The countdown: when it runs out, every decoration shows frame 1.
    static void globalUpdate();
    // Every picture of every decoration flies off as debris; the decorations go.
    static void destroyAll();
    // Every picture inside every decoration shows the asleep look (for 30 frames) or the awake one.
    static void frame2forAll();
    static void frame1forAll();

  private:
    static void showFrame(int32_t f);
};

class AlienBaseRay : public engine::MSprite {
    VELLORUM_CLASS(AlienBaseRay)

    static constexpr int MAX_STEPS = 44; // traced in steps of 10: 440 pixels at most

    int reload = 30; // above 0 charging, below 0 firing
    int32_t damage = 1;
    double beamWidth = 0;
    double length = 0;
    engine::MSprite* ender = nullptr; // the flare at the beam's end

    void newPreConstruction() override;
    void constructor() override;
    void update() override;

  private:
    void fire();
};

class AlienBeamer : public engine::MSprite {
    VELLORUM_CLASS(AlienBeamer)

    int32_t damage = 0;
    double lastX = 0, lastY = 0;
    bool placed = false;

    void newPreConstruction() override;
    void constructor() override;
    void update() override;
};

class AlieBaseTaker : public engine::MSprite {
    VELLORUM_CLASS(AlieBaseTaker)

    enum class Mode { SWAYING, REACHING, HOLDING, RETRACTING };

    int counter = 0;
    Mode state = Mode::SWAYING;
    LiveRef<Unit> target;
    engine::MSprite* link = nullptr;   // the tentacle (the sibling "lair_link")
    engine::MSprite* tether = nullptr; // the mark on the seized module's ship
    double phase1 = 0, phase2 = 0;
    bool linkSearched = false;
    bool released = false; // the heart died: pictures gone, drifting off
    double goalX = 0, goalY = 0;

    void newPreConstruction() override;
    void constructor() override;
    void update() override;

    // Stretches a picture between two points: at their midpoint, turned along them, 118 units
    // long at horizontal scale 1.
    static void linkPonts(engine::MSprite* pic, double x1, double y1, double x2, double y2);

  private:
    void pull(Unit& module, double s);
    void seize(Unit& module);
    void hold(Unit& module);
    void retract(int frames);
    void stretch();
};

} // namespace gameObjects
