#pragma once
// The planet's alien bodies: each size's body picture assembled from random variants of its
// parts, legs of spikes in mirrored pairs that hug the body's outline, two eyes and (for the
// middle and big sizes) jaws; painted twice (the resting look and the other look) and measured
// for the reach of the mouth. The big size also gets its hand pictures and the plan of its
// waving arms. All of it continues the level repaint's draws, in the order the planet's look
// depends on.
//
// Everything is measured in picture units: the mask that the legs, eyes and jaws are fitted
// to is drawn at the registry rectangle's own size, whatever the screen, so the same planet has
// the same aliens on every device.
//
// Errors: a body or part picture missing from the content throws std::runtime_error naming it
// (the level repaint reports it); the painter's own errors pass through. A body without any
// opaque pixel where the eyes go still finishes: the eye search gives up after a bounded number
// of tries.
#include "generators/BigAlienArms.h"
#include "platform/Pictures.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace generators {

// A texture the aliens are painted into: its id, picture class and registry rectangle size.
struct AlienTexture {
    int id = 0;
    std::string picture;
    int w = 0, h = 0;
};

// One painting of a frame of a texture. `source` is already at the frame to paint; a
// multi-frame source is shown at 1 + (handFrame mod its frame count), as the painter does
// with its frame chooser.
struct AlienPaintJob {
    int textureId = 0;
    int frame = 0;
    platform::Picture* source = nullptr;
    int border = 2;
    bool measure = false; // measure the mouth's reach on the painted bitmap
    int handFrame = 0;
};

// The painter: paints the job with the level's alien colours; returns the attack point when
// measuring (anything otherwise).
using AlienPainter = std::function<int(const AlienPaintJob&)>;

// The body of one size, as generated.
struct AlienBodyLook {
    int textureId = 0;
    int attackPoint = 0;
    int legs = 0; // leg count (each leg is 1 to 3 spike pairs)
    int spikePairs = 0;
    bool jaws = false;
    int eyeTries = 0; // positions tried for the eyes
    bool eyesOnBody = false;
    platform::PictureRef picture; // the assembled body in its other look, as last painted
};

// How the big alien is put together in the object library. Unset members are stood in for by
// the draws they take, so a plan made without the library (the inspector) matches the game's.
struct BigAlienBuilder {
    // Loads the body ("enemyBody"); its construction draws the alien's two offsets.
    std::function<void()> loadBody;
    // Adds the planned arms to the loaded body and stores it; every segment's construction
    // re-seeds the generator with the plan's seed and draws five values.
    std::function<void(const ArmPlan&)> addArms;
};

// What the level repaint's alien step made.
struct AliensLook {
    AlienBodyLook small;
    std::optional<AlienBodyLook> middle, big;
    std::optional<ArmPlan> arms; // big aliens only; segments 0 when no arm design exists
};

class AlienBodies {
  public:
    static constexpr int SMALL_TEXTURE = 33, MIDDLE_TEXTURE = 36, BIG_TEXTURE = 38, HAND_TEXTURE = 40;
    // Eye positions tried before the search gives up (a body needs only a handful).
    static constexpr int MAX_EYE_TRIES = 1000;
    // Jaw positions tried on the middle row.
    static constexpr int MAX_JAW_TRIES = 30;

    // Generates the body of texture `t` with body size z (2 small, 3 middle, 4 big) and the
    // eye choice, painting its frames 0 and 1.
    static AlienBodyLook generateBody(const AlienTexture& t, int z, int eyes, const AlienPainter& paint);

    // Draws the alien's construction takes (its two offsets from the global target).
    static constexpr int BODY_CONSTRUCTION_DRAWS = 2;

    // The level repaint's alien step: the small body, the middle and big ones when present
    // (their attack points go into the stat records), then the big alien's hand pictures, body
    // and arms. `texture` gives the registry's picture and rectangle of an id; `armDesigns` the
    // library's "enemyHand_" objects in library order.
    static AliensLook paintLevelAliens(int eyes, bool middle, bool big,
                                       const std::function<AlienTexture(int id)>& texture,
                                       const std::vector<std::string>& armDesigns, int levelSeed,
                                       const AlienPainter& paint, const BigAlienBuilder& builder = {});

    // Whether a point of a mask lies on the body: inside the bitmap and not fully transparent.
    // Points outside (negative coordinates included) are off the body.
    static bool onBody(const platform::Bitmap& mask, double x, double y);

    // A painter without a texture store: the game's painting of the job (W by H picture units
    // at `sizing` pixels per unit, in the colours of `f`) and its measure; the bitmap is dropped.
    // Used where no render context exists (the generation inspector, tests).
    static int paintOffscreen(const AlienPaintJob& job, int W, int H, int sizing = 1,
                              const std::array<double, 20>& f = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                                                 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
};

} // namespace generators
