#pragma once
// A HUD gauge: a sprite that shrinks towards its left end with the value of a call path
// between min and max, and blinks while below a tenth when flashIfLow is set.
//
// Errors: a value that cannot be read leaves the bar as it was for that step.
#include "engine/MSprite.h"
#include "engine/system/Value.h"

#include <string>

namespace gameObjects {

class LevelBar : public engine::MSprite {
    VELLORUM_CLASS(LevelBar)

    std::string getterCallback; // call path of the shown value, resolved once
    double min = 0;
    double max = 1;
    bool flashIfLow = false;

    void newPreConstruction() override;
    void constructor() override;
    void update() override;

  private:
    engine::system::Value getter_;
    bool firstUpdate_ = true;
    double initialScaleX_ = 1;
    int frames_ = 0;
};

} // namespace gameObjects
