// The generated art of modules, turrets, rockets and title letters, as pictures and as plans.
//
// A base picture (a turret barrel, a module body, a rocket, a title letter) is decorated with
// pairs of small detail parts that hug its outline; every choice is a draw of the shared
// generator (Random), so the same inputs and the same generator state give the same picture.
// These functions build the decorated pictures and report every draw they took (the plan); they
// do not paint textures (Player does, through Galaxy's painter) and they do not save the
// generator state (Player does, around every generation).
//
// The inputs that come from pictures (child frame counts, the detail part's frame count, the
// registry rectangle, the opaque columns of the middle row) are measured from the content
// through the texture registry and the picture library, or given (the inspector's --inputs);
// with given inputs nothing is read from content and no picture is built.
//
// Errors: a base image without a registry rectangle or without a picture, and a detail part the
// content lacks, throw std::out_of_range naming it (measured inputs only).
#pragma once

#include "Galaxy.h"
#include "platform/Pictures.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class ModuleArt {
  public:
    // ---- colour matrices
    enum class Tint {
        ROCKET_LAUNCHER,
        ROCKET,
        LASER,
        PLASMA,
        RIFLE,
        CUSTOM,
        SHIELD,
        HEAVY_SHIELD,
        FUEL,
        CABIN,
        ALIEN,
        TITLE,
        RANDOM_HUE, // drawn from the generator: randomHueMatrix()
    };
    static const char* tintName(Tint t); // "rocket launcher", ..., "random hue"
    // The named matrix (alpha row 0, 0, 0, 1, 0); RANDOM_HUE has none and throws std::logic_error.
    static ColorMatrix matrix(Tint t);
    // Four draws: a hue h = 6 u and three brightness draws.
    static ColorMatrix randomHueMatrix();

    // ---- which art a module shows
    // Texture ids of the art.
    static constexpr int MODULE_FRAMES = 51; // generated module frames; also the cabin base
    static constexpr int TURRET_FRAMES = 45; // generated turret frames; also the custom base
    static constexpr int ROCKETS = 50;       // rocket pictures, 2 per level
    static constexpr int FIRST_LETTER = 56, LAST_LETTER = 67;
    static constexpr int TURRET_SIZE = 64; // turret frames are painted at 64 by 64

    // Art seeds the module and turret builds use.
    static constexpr int fuelSeed = 54330;
    static constexpr int moduleSeed = 33;
    static constexpr int laserSeed = 7960;
    static constexpr int alienGunSeed = 8099; // plus 7 per level
    static constexpr int plasmaSeed = 92173;
    static constexpr int rifleSeed = 53;
    static constexpr int rifleSeed2 = 2221; // level-2 rifles

    struct ArtKey {
        int base = 0, seed = 0;
    };
    // The body art of a module type whose body shows generated module frames (FUEL, SHIELD,
    // SHIELD2), else none.
    static std::optional<ArtKey> moduleArtOf(int type);
    // The turret art of a shooting module, else none. damage, range and bulletsCount matter for
    // CRAFTED only.
    static std::optional<ArtKey> turretArtOf(int type, int level, int damage = 0, int range = 0,
                                             int bulletsCount = 0);

    struct ModuleLook {
        Tint tint;
        double bodyGrowth;
        bool mirrored;
    };
    static ModuleLook moduleLook(int base);
    struct TurretLook {
        Tint tint;
        const char* detailPart;
    };
    static TurretLook turretLook(int base);
    static constexpr double TURRET_GROWTH = 0.06;
    // "base-level-seed".
    static std::string key(int base, int level, int seed);

    // ---- decorated turrets and module bodies
    struct Inputs {
        std::vector<int> childFrameCounts; // per child picture of the base, in child order
        int detailFrameCount = 1;
        int w = 0, h = 0;                    // the base's registry rectangle
        int firstOpaque = 0, lastOpaque = 0; // opaque columns of row trunc(h / 2), -1 for none
    };
    struct Part {
        double x = 0, y = 0; // y is the middle row; the opaque-pixel push is not part of the plan
        double scaleX = 1, scaleY = 1;
        double rotation = 0; // degrees
        int frame = 1;       // counted from 1
        bool copy = false;   // a mirrored copy
    };
    struct Pass {
        std::optional<int> v; // none when mirrored
        int pairs = 1;
        int placed = 0;
        std::array<double, 5> u{};
        int variant = 0;
        double s0 = 0, a0 = 0, da = 0, x0 = 0, dx = 0;
        int frame = 1;
        std::vector<Part> parts;
    };
    struct Measure {
        double left = 0, right = 0, span = 0;
        std::optional<double> muzzle; // none when mirrored
        double y0 = 0;
    };
    struct Plan {
        std::vector<int> childFrames; // counted from 1
        std::optional<int> reseed;
        int passes = 0;
        double bodyScale = 1;
        Measure measure;
        std::vector<Pass> passList;
    };
    struct Gun {
        platform::PictureRef picture; // the decorated picture; none with given inputs
        Inputs inputs;
        Plan plan;
        double pivotOffset = 0; // minus the registry midpoint's x times the body scale, or 0
        double muzzle = 0;      // muzzle distance from the middle (0 when mirrored)
    };
    // The decorated picture of registry image `base` at `level` with body growth b (draws from
    // the generator in its current state).
    static Gun generateGun(int base, int level, double b, bool mirrored,
                           const std::string& detailPart = "_ship_detail_s", const Inputs* given = nullptr);

    // ---- rockets
    struct RocketPass {
        std::array<double, 3> u{};
        int variant = 0;
        double s = 0, rotation = 0, x = 0;
        int frame = 1;
    };
    struct Rocket {
        platform::PictureRef picture; // the decorated rocket, body scaled
        platform::PictureRef flame;   // "_module_fire", scaled like the body, at (flameX, 16)
        int level = 0;
        double bodyScale = 1;
        int passes = 0;
        std::optional<int> reseed;
        double spanStart = 0, span = 0, flameX = 0;
        std::vector<RocketPass> passList;
    };
    static Rocket generateRocket(int level, bool buildPicture = true);
    static int rocketDetailFrameCount();

    // ---- title letters
    struct Letter {
        platform::PictureRef picture;
        std::vector<int> childFrames;
        int top = 0, bottom = 0, span = 0;
        int added = 0; // detail parts that found the outline
    };
    static Letter generateLetter(int image);

    // ---- what a frame is painted from
    // The pictures of one painting (the last one filtered), its matrix and border, and the
    // decorated picture's measurements. W and H are -1 for the registry rectangle.
    struct Painting {
        ColorMatrix f{};
        int border = Galaxy::BORDER_1;
        std::vector<platform::PictureRef> pictures;
        double W = -1, H = -1;
        bool shadow = false;
        Gun gun;
        Galaxy::PaintList list() const;
    };
    // A module frame of texture 51: seeds the generator with seed + level, then draws.
    static Painting moduleFrame(int base, int seed, int level);
    // A turret frame of texture 45 (64 by 64): a random hue is drawn from the generator's current
    // state, then the generator is seeded with seed.
    static Painting turretFrame(int base, int seed, int level);
    // The two rocket frames of rocket level i (2 i loaded, 2 i + 1 in flight), drawn from the
    // generator in its current state (recreateTextures seeds it with 7 before level 0).
    static std::pair<Painting, Painting> rocketFrames(int i);
    // Title letter `image` (frame 0), drawn from the generator in its current state.
    static Painting letterFrame(int image);

  private:
    static platform::PictureRef instanceOf(int image);
};
