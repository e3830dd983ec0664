#pragma once
// An emitter placed by scene data: every `delay` steps it makes the library object
// `libReference` at a random point of its `area`, gives it a random speed, and adds it to the
// current scene; `count` emissions in all (-1: for ever).
//
// Errors: a `libReference` the library does not hold throws what the library throws, from the
// step that emits (the frame loop logs it and carries on).
#include "engine/MDisplayObject.h"

#include <cstdint>
#include <string>

namespace gameObjects {

class Generator : public engine::MDisplayObject {
    VELLORUM_CLASS(Generator)

    int32_t delay = 0;  // steps between emissions
    int32_t count = -1; // emissions left; -1 never reaches 0
    std::string libReference;
    double xSpeed = 0, randomXSpeed = 0;
    double ySpeed = 0, randomYSpeed = 0;
    engine::system::Rectangle area; // relative to the generator
    bool enabled = true;
    int32_t counter = 0; // steps to the next emission

    void enable() { enabled = true; }
    void disable() { enabled = false; }

    void newPreConstruction() override;
    void constructor() override;
    void update() override;
};

} // namespace gameObjects
