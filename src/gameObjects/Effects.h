#pragma once
// Small self-running objects that scenes create and forget: the nuclear blast, the
// edge-of-screen target pointers, the closing splash of a level, falling coins, rising
// bubbles and pictures that keep facing another object (sparks are the top-level Star).
// Each moves by its sprite speeds and removes itself.
//
// Errors: none of them throws in play; a missing library object for a blast's debris
// throws the library's error from the blast's update, which the frame loop reports.
#include "engine/MDisplayObjectContainer.h"
#include "engine/MSprite.h"
#include "engine/system/State.h"

#include <cstdint>
#include <string>

namespace engine {
class MTextField;
}

namespace gameObjects {

// A module ability: damages every enemy in a growing reach and blasts holes in the rock.
class NuclearExplode : public engine::MSprite {
    VELLORUM_CLASS(NuclearExplode)

    double radius = 28; // lifetime in steps; rock is cleared during the first radius / 3
    int damage = 1;     // per step, to every enemy within 100 + 20 * phase
    double phase = 0;

    // Filled by the unit code: every living enemy in reach of (x, y) (screen units) takes the
    // damage and is pushed away by it.
    static inline void (*damageEnemiesAround)(double x, double y, double reach, int damage) = nullptr;

    // The click call of a NUKE module's button.
    static void explode();

    void newPreConstruction() override;
    void constructor() override;
    void update() override;
    // The rock cells hit by the ring of this phase, cleared; debris put on the layer.
    void blastRing();
};

// An edge-of-screen pointer to a target above the screen, with its distance in metres.
class TargetPointer : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(TargetPointer)

    engine::MTextField* dist = nullptr; // named child slots
    engine::MSprite* arrow = nullptr;
    engine::MDisplayObject* target = nullptr;
    int shownDistance = -1;
    int delay = 0;

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        int startDelay = 60;
    };
    static inline State st;
    static inline auto& startDelay = st.startDelay;
    static void resetDelay() { st = {}; }
    VELLORUM_STATE_RESET(TargetPointer, resetDelay)

    void init(engine::MDisplayObject* t);
    void newPreConstruction() override;
    void update() override;
    // The target is gone: removed from its parent or recycled since init.
    bool targetGone() const;

  private:
    uint32_t targetRecycles_ = 0;
};

// The going-home cover: closes the current scene on its 111th step and removes itself.
class Splash : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(Splash)

    engine::MSprite* line = nullptr; // named child slots
    engine::MSprite* star = nullptr;
    engine::MSprite* target = nullptr;
    double phase = 0;
    bool closed = false;

    void newPreConstruction() override;
    void update() override;
};

// Four coins burst from the pointer on a sale or a purchase; removed below the screen.
class Coin : public engine::MSprite {
    VELLORUM_CLASS(Coin)

    // Four coins at (x, y) in the current scene.
    static void spawn(double x, double y);
    static void spawnAtPointer();

    void update() override;
};

// A rising, fading bubble.
class Bubble : public engine::MSprite {
    VELLORUM_CLASS(Bubble)

    double alphaSpeed = -0.01;

    void newPreConstruction() override;
    void constructor() override;
    void update() override;
};

// A picture that keeps facing the current scene's child named lookTo.
class LookAt : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(LookAt)

    std::string lookTo;
    engine::MDisplayObject* found = nullptr;
    bool searched = false;

    void newPreConstruction() override;
    void update() override;
};

} // namespace gameObjects
