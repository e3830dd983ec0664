#pragma once
// The space backdrop: two drifting star layers (l1 far, l2 near), distant
// planets (children named "p") and an optional shadow over them, all tinted
// with a seeded space colour. The static part computes the seeded values (space
// colour, texture matrices, drift, planet layout); the object shows them.
#include "engine/MDisplayObjectContainer.h"
#include "engine/system/State.h"

#include <array>
#include <vector>

namespace engine {
class MFillSprite;
class MSprite;
} // namespace engine

namespace gameObjects {

class Background : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(Background)

    engine::MFillSprite* l1 = nullptr; // named child slots
    engine::MFillSprite* l2 = nullptr;
    engine::MSprite* shadow = nullptr;
    std::vector<engine::MSprite*> planets; // the children named "p", in child order

    // Star layers drift by the seed's direction divided by these, per step.
    static constexpr double FAR_DRIFT = -4000;
    static constexpr double NEAR_DRIFT = -2000;
    // The camera's speed moves the star layers' textures by its share of these and the
    // planets by this share of it times their scale.
    static constexpr double FAR_PARALLAX = -8000;
    static constexpr double NEAR_PARALLAX = -4000;
    static constexpr double PLANET_PARALLAX = 0.2;

    void newPreConstruction() override;
    void constructor() override;
    void update() override; // parallax in play and on the map; planets wrap around the screen
    // The parallax of one step of a camera moving the layer by (vx, vy).
    void followCamera(double vx, double vy);
    // Lays the backdrop out for a seed (drift, planets, their order) and paints the
    // space textures for it; texturesOnly leaves the layout as it is.
    void seedBackdrop(int s, bool texturesOnly = false);
    void seedLayout(int s) { seedBackdrop(s, false); } // the one-argument form data can call

    using Matrix = std::array<double, 20>;

    struct Drift {
        double sx = 0;
        double sy = 0;
    };
    struct PlanetLayout {
        double vx = 0, vy = 0; // velocity: drift times the planet's scale before layout times 0.04
        double x = 0, y = 0;
        double scale = 1;
    };
    struct Layout {
        Drift drift;
        std::vector<PlanetLayout> planets; // in child order (sorting by scale is the display's job)
    };
    // Matrices for the star layers (ids 25, 27) and the three planet pictures (28, 29, 30).
    struct SpaceTextures {
        Matrix stars{};
        std::array<Matrix, 3> planets{};
    };

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        int currentTextures = -1;
        int lastSeed = -1;
        double spaceR = 0;
        double spaceG = 0;
        double spaceB = 0;
        bool paintedPreview = false; // the textures are in the preview's green monochrome
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(Background)

    static inline auto& currentTextures = st.currentTextures;
    static inline auto& lastSeed = st.lastSeed;
    static inline auto& spaceR = st.spaceR;
    static inline auto& spaceG = st.spaceG;
    static inline auto& spaceB = st.spaceB;
    // Called with the matrices when the space textures must be repainted.
    static void (*painter)(const SpaceTextures&);

    // Paints the space textures for a seed; seed -1 forces a repaint for the last one.
    // Returns true when it repainted (and so drew from the generator).
    static bool createBGtextures(int seed = -1);

    // Lays out the backdrop for a seed: drift and planets (given their current
    // scales), then the textures for that seed unless texturesOnly.
    static Layout seed(int s, const std::vector<double>& planetScales, bool texturesOnly = false);
};

} // namespace gameObjects
