#pragma once
// Everything about a planet is derived from its map coordinates through the
// seeded generator: name, crew, alien sizes and stats, cave, resources and
// the level's colours. Galaxy holds the last generated level.
#include "engine/system/State.h"
#include "generators/MapGenerator.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using ColorMatrix = std::array<double, 20>;

namespace platform {
class Bitmap;
class Picture;
} // namespace platform

// What the tile sweep (refreshMapTileView) drew and removed.
struct TileSweepTrace {
    int enclosedDraws = 0;                    // one per fully enclosed rock cell
    std::vector<std::pair<int, int>> removed; // isolated rock cells opened, (x, y) in sweep order
};

// What full generation drew along the way that its results do not show (the inspector's
// placing answer); filled only when asked for.
struct GenerationTrace {
    generators::MapTrace map;
    TileSweepTrace sweep;
    int32_t spyDraw = 0;
    bool resourcesGenerated = false;     // false with a saved resource list
    std::optional<double> containerDraw; // none for level numbers up to 1
    double plainDraw = 0;
    int plainCount = 0;
    std::vector<int32_t> colourDraws; // green, red, blue; none up to level number 3
};

// What the caller knows about the player when a level is generated.
struct LevelInput {
    std::optional<std::string> savedResources; // the level's saved "_rs" list, when present
    int hangarEngineers = 3;
    int portSize = 13;
    double shipHeight = 25; // the ship's half height
    double fuelRandom = 0;  // platform random in [0, 1) that seeds the fuel cans
    // A noise field carved instead of the game's own (y * W + x; it must be W x H).
    const std::vector<uint8_t>* noise = nullptr;
    GenerationTrace* trace = nullptr; // filled when given
};

// A spy clinging to the rock wall of a row.
struct SpyPlan {
    int col = 0;
    int row = 0;
    bool right = false; // clings to the right-hand wall (turned by pi)
    double x() const { return col * 50.0; }
    double y() const { return row * 50.0 + 25; }
};

// A collectable to spawn; the placer adds the small platform jitter.
struct ResourcePlan {
    std::string name; // empty: a plain resource of the scene's own random choice
    double x = 0;
    double y = 0;
};

// Matrices and picks of a level repaint, in draw order.
struct LevelRepaint {
    ColorMatrix G{};
    int tilesetIndex = 0;
    int tileset = 0;
    ColorMatrix G2{};
    ColorMatrix A{};
    int neckFrame = 0; // handFrame for the neck picture
    int eyes = 0;
};

// What the texture painter keeps between paints (Galaxy::paintState).
struct GalaxyPaintState {
    // Frame chooser: a multi-frame source picture painted on its own shows its frame number
    // 1 + (handFrame mod its frame count) (counted from 1).
    int handFrame = 0;
    // Reach of the last picture painted with mathAttackPoint on, in picture units.
    int attackPoint = 0;
    // Picture classes by content name, parsed once.
    std::map<std::string, std::shared_ptr<const platform::Picture>> classes;
};

class Galaxy {
  public:
    static constexpr int MAXLEVEL = 127;
    static constexpr int seedShift = 266226;
    static constexpr int nameSeedShift = 444;
    static constexpr double CONTAINERS_Q = 0.72;
    static constexpr double ENGINERS_Q = 0.33;
    static constexpr double PILOTS_Q = 0.7;
    static constexpr std::array<int, 4> tilesets{26, 31, 35, 43};

    static int xyToSeed(int X, int Y) { return X * 17 + Y * 1825 + seedShift; }
    static int xyToLevelNum(int X, int /*Y*/) { return X; }

    // ---- the last generated level (process-wide; reset for every new run)
    struct State {
        State() {} // lets the defaults below be used inside the class (engine/system/State.h)
        int SEED = -1;
        generators::MapGenerator mapGenerator;
        int W = 0, H = 0;
        double galaxySize = 0;
        double galaxyPower = 0;
        bool smallPresent = true, midPresent = true, bigPresent = true;
        int bulletType = 2;
        int rewardCrystals = 0;
        int enginersCount = 0, pilotsCount = 0;
        std::string name;
        bool isGrayScale = false;
        // The rock grid and the tile indices (x * H + y; -1 nothing, 0..15 a tile).
        generators::RockMap map;
        std::vector<int> tiles;
        // What full generation asks the gameplay scene to place.
        std::vector<SpyPlan> spies;
        std::vector<ResourcePlan> resources;
        // Texture repaint state.
        int currentTextures = -1;
        bool currentIsGrayscqle = false;
        LevelRepaint lastRepaint;
        // The crew's colour.
        bool currentFriendsIsGrayscqle = true;
        ColorMatrix friendsColor{};
        // The name syllable tables, read from the text table.
        std::vector<std::string> starts, ends, vowels, consonants, letters;
    };
    static inline State st;
    static inline auto& SEED = st.SEED;
    static inline auto& mapGenerator = st.mapGenerator;
    static inline auto& W = st.W;
    static inline auto& H = st.H;
    static inline auto& galaxySize = st.galaxySize;
    static inline auto& galaxyPower = st.galaxyPower;
    static inline auto& smallPresent = st.smallPresent;
    static inline auto& midPresent = st.midPresent;
    static inline auto& bigPresent = st.bigPresent;
    static inline auto& bulletType = st.bulletType;
    static inline auto& rewardCrystals = st.rewardCrystals;
    static inline auto& enginersCount = st.enginersCount;
    static inline auto& pilotsCount = st.pilotsCount;
    static inline auto& name = st.name;
    static inline auto& isGrayScale = st.isGrayScale;
    static inline auto& map = st.map;
    static inline auto& tiles = st.tiles;
    static inline auto& spies = st.spies;
    static inline auto& resources = st.resources;
    static inline auto& currentTextures = st.currentTextures;
    static inline auto& currentIsGrayscqle = st.currentIsGrayscqle;
    static inline auto& lastRepaint = st.lastRepaint;
    static inline auto& aliensColor = st.lastRepaint.A; // the level's alien scheme
    static inline auto& currentFriendsIsGrayscqle = st.currentFriendsIsGrayscqle;
    static inline auto& friendsColor = st.friendsColor;
    static inline auto& starts = st.starts;
    static inline auto& ends = st.ends;
    static inline auto& vowels = st.vowels;
    static inline auto& consonants = st.consonants;
    static inline auto& letters = st.letters;
    static void reset() {
        st = {};
        resetPaintState(); // the painter's own part, below
    }
    VELLORUM_STATE(Galaxy)

    // Wiring, not run state (kept across runs): paints the level's pictures from a repaint
    // plan, continuing its draws (bodies, arms, lair pictures); unset, only the plan is computed.
    static inline std::function<void(const LevelRepaint&)> painter;
    // Paints the crew's pictures in a colour; unset, only the colour is computed.
    static inline std::function<void(const ColorMatrix&)> friendsPainter;

    // Loads the name syllable tables from the text table.
    static void init();
    static bool inited() { return !starts.empty(); }

    static void generate(int levelX, int levelY, bool preViewOnly = false, const LevelInput& in = {});

    static void generateName(int seed, bool isDouble = false);
    static std::string rndElement(const std::vector<std::string>& table);
    static void attachToName(std::string& s, const std::string& syllable);

    // Rock at a cell; false outside the grid.
    static bool cell(int x, int y) { return map.rock(x, y); }
    static void clearTile(int x, int y);
    static void refreshMapTileView(TileSweepTrace* trace = nullptr);
    static int tile(int x, int y) { return tiles[static_cast<size_t>(x) * H + y]; }
    // Rock at a point of the main layer, in pixels.
    static bool isGround(double x, double y);

    // The level repaint's draws for a level seed, when the seed or the colour
    // mode changed; returns false (and draws nothing) otherwise.
    static bool recreateTextures(int levelSeed);
    static LevelRepaint planLevelRepaint(int levelSeed);

    // The crew's colour: repainted when the colour mode changed since the last time.
    static bool recreateFriendsColors(bool force = false);
    // After a new render context: repeat the level repaint (if any level was
    // generated) and the crew's repaint.
    static void recreateTexturesAfterContextLose();
    // The colour wheel: h 0..6 runs through red, yellow, green, cyan, blue, magenta.
    static void hueColor0_6(double h, double& R, double& G, double& B);
    // The preview's green monochrome form of a matrix.
    static ColorMatrix previewMatrix(const ColorMatrix& f);

    // ---- painting (GalaxyPaint.cpp)
    // The texture painter: renders content pictures through a colour matrix (with an outline glow
    // and a drop shadow when asked) and writes the result over a frame of the texture store.
    //
    // Errors: a texture id without a picture or without a set, and a frame past the set's end,
    // throw std::out_of_range (the store's own rule); nothing is written then. A missing picture
    // class paints nothing and throws std::out_of_range naming it.

    static inline GalaxyPaintState paintState;
    static inline int& handFrame = paintState.handFrame;
    static inline int& attackPoint = paintState.attackPoint;
    static void resetPaintState() { paintState = GalaxyPaintState{}; }

    // The border types: 0 none, 1 and 2 outline glows of dark red (a red-channel value of 100).
    enum Border { NO_BORDER = 0, BORDER_1 = 1, BORDER_2 = 2 };
    // Several source pictures: drawn in order, only the last one filtered.
    using PaintList = std::vector<platform::Picture*>;

    // Paints frame `frame` of texture id i with matrix f. Source: srcClip when not empty (one
    // picture, or a list), else a new instance of the picture of texture id srcI (i when srcI is
    // negative). W and H (picture units) default to srcI's registry rectangle; the bitmap is
    // drawn at the store's texture sizing. frame may be the set's length: the set grows by one.
    static void aplyColorsToTexture(int i, const ColorMatrix& f, int addBorder = NO_BORDER, int frame = 0,
                                    int srcI = -1, const PaintList& srcClip = {},
                                    bool mathAttackPoint = false, double W = -1, double H = -1,
                                    bool addShadow = false);

    // What the painter draws, without the store: the bitmap (W x H picture units at `sizing`
    // pixels per unit, pictures placed with (originX, originY) at the bitmap's top-left) and, when
    // asked, the attack point. Uses isGrayScale and handFrame as the painter does.
    struct PaintJob {
        ColorMatrix f{};
        int addBorder = NO_BORDER;
        PaintList sources;
        double W = 0, H = 0;
        double originX = 0, originY = 0;
        bool addShadow = false;
        bool mathAttackPoint = false;
        int sizing = 1;
    };
    static platform::Bitmap paintBitmap(const PaintJob& job, int* attackPointOut = nullptr);

    // The picture class of a content name, parsed once; nullptr when content has none. Make
    // instances with clone().
    static std::shared_ptr<const platform::Picture> getClassByName(const std::string& name);

  private:
    static std::vector<std::string> splitTable(const std::string& key);
    static bool isVowel(char c);
    static void placeResources(int S, int L, GenerationTrace* trace);
};
