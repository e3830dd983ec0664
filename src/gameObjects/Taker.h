#pragma once
// A grabber's claw. It waits folded at home, looks every 15 steps for the nearest free
// resource within its grabber's range, flies out to it, grabs it, waits a moment and brings it
// home, where the grabber loads it. Taker is the plain claw of level-1 grabbers (1.9 units a
// step); Taker2 steers like a small ship (levels 2 and 3); TakerMagnet pulls every free
// resource in range straight in (level 4 and up). A claw lives in the ship's turret layer from
// the level's start until its grabber is full (it retires), its grabber dies, or the level goes.
//
// Made by the module's view build from "taker", "taker2" or "takerM" with `module`,
// `takersCount`, `baseX` and `baseY` set by name; the optional child "l" is its cable.
//
// Errors: none; the effects it spawns ("exp_a_s", "circle") throw what the library throws for
// a name it does not hold.
#include "LiveRef.h"
#include "engine/MSprite.h"

#include <cstdint>

namespace gameObjects {

class Module;
class Resource;

class Taker : public engine::MSprite {
    VELLORUM_CLASS(Taker)

    static constexpr double SPEED = 1.9; // units per step of a plain claw
    enum Frame { OPEN = 0, CLOSED = 1, FOLDED = 2 };

    LiveRef<Module> module;       // the grabber it works for
    LiveRef<Resource> target;     // the resource it fetches or carries
    double baseX = 0, baseY = 0;  // its home offset from the module's centre
    bool taked = false;           // it holds its target
    engine::MSprite* l = nullptr; // the cable (scene data, may be absent)
    int32_t takersCount = 0;      // 1 for the two claws of a level-3 grabber
    int32_t currentDelay = 10;    // steps to wait

    // Delivers the resource to the grabber; true when the claw retires (its grabber is full).
    virtual bool onTake(Resource* resource);
    // One movement step toward the target, or home.
    virtual void goOnProcess();
    virtual void goBackProcess();

    void newPreConstruction() override;
    void destructor() override;
    void update() override;

  protected:
    // The grabber died: what the claw had is free again where it is, the claw bursts.
    void breakFree();
    // Whether the module can still direct the claw (alive and not taken apart).
    Module* liveModule() const;
    // The angle from the claw to a global point, less its layer's global rotation.
    double headingTo(double X, double Y) const;
};

// The steered claw: it keeps its course in the world while the ship moves, turns toward its
// goal by at most 0.08 a step and accelerates along its heading.
class Taker2 : public Taker {
    VELLORUM_CLASS(Taker2)

    void goOnProcess() override;
    void goBackProcess() override;

  private:
    void steerTo(double X, double Y);
};

// The magnet: every free resource within the grabber's range is pulled 2.5 units a step
// toward it and loaded when it arrives.
class TakerMagnet : public Taker {
    VELLORUM_CLASS(TakerMagnet)

    static constexpr double PULL = 2.5;

    void update() override;
};

} // namespace gameObjects
