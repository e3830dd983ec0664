#pragma once
// A sprite that fills its rectangle with its texture repeated x_repeat times
// across and y_repeat times down, scrolling continuously by the shift speeds.
#include "engine/MSprite.h"

namespace engine {

class MFillSprite : public MSprite {
    VELLORUM_CLASS(MFillSprite)

    // The program texts, exactly as written (the tests assemble these same texts).
    static const char* const VERTEX_PROGRAMM;
    static const char* const FRAGMENT_PROGRAMM;

    double x_repeat = 2;
    double y_repeat = 1;
    double x_shift = 0; // in texture widths, kept in [0, 1)
    double y_shift = 0;
    double x_shift_speed = 0.002;
    double y_shift_speed = 0;

    void newPreConstruction() override;
    void updateInner() override;
    void render() override;

    static void initContext();
    static void setFillSpriteProgramm();
};

} // namespace engine
