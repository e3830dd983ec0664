#pragma once
// The scene in which one level is played, and the game's level state.
//
// One gameplay scene object exists at a time; it is built from the scene library for every
// launch and initialises itself on its first show (ship, saved resources, generation, waves,
// base). Its static members outlive it: which level is current and which are won, the camera,
// the main layer every combat object lives in, and the operations that spawn objects and
// start, continue, win and leave a level.
//
// Errors: the spawning operations throw what the library throws for a name it does not hold
// (engine::LibError); the level flow never throws for bad stored data: a malformed saved
// resource entry is skipped and logged, missing settings read as their defaults.
#include "Wave.h"
#include "engine/MScene.h"
#include "engine/system/State.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class AlienSettings;

namespace engine {
class MButton;
class MDisplayObjectContainer;
class MFillSprite;
class MSprite;
class MTextField;
class MTileGrid;
} // namespace engine

namespace gameObjects {
class Background;
class Ship;
class DescriptionFrame;
} // namespace gameObjects

namespace gameObjects::scenes {

// One entry of the saved resource list: a resource's position in the main layer and its
// object name ("" for a plain resource, which comes back as a fresh random kind).
struct SavedResource {
    double x = 0;
    double y = 0;
    std::string name;
};

// How a level ended, for the pilot's report.
enum class LevelOutcome { NONE, WON, LOST, LEFT };

class GameplayScene;

// The level state that outlives the scene object (see GameplayScene).
struct LevelState {
    int currentLevelX = 0, currentLevelY = 0;
    int completedLevelX = 0, completedLevelY = 0;
    int maxCompletedLevelNum = 0;
    double SEED = 0;
    GameplayScene* currentScene = nullptr;
    engine::MDisplayObjectContainer* mainLayer = nullptr;
    double layerY = 0;
    engine::MTileGrid* mapGrid = nullptr;
    std::vector<uint8_t> map; // W x H rock flags (x * H + y), a copy of the generated grid
    int W = 0, H = 0;
    Ship* ship = nullptr; // the layer's "ship" child
    double boundLeft = 0, boundRight = 0, boundUp = 0, boundDown = 0;
    double shipStartX = 0, shipStartY = 0, alienLairX = 0, alienLairY = 0;
    double xSpeed = 0, ySpeed = 0;
    int lockScreenCounter = 0;
    int time = 0;
    int score = 0;
    int triesCounter = 0;
    int crystalsR = 0, crystalsG = 0, crystalsB = 0;
    bool gameIsEnded = false;
    int showedCrystals = -1;
    double tryasStrength = 0; // screen shake
    double fuelGaugeSize = 1; // the ship's total fuel at level start
    bool winPaid = false;     // the win panel's OK paid this level's reward
    bool homeGoing = false;   // goHome ran for this scene
    int levelFrames = 0;      // frames since the level was built
    LevelOutcome outcome = LevelOutcome::NONE;
    std::optional<std::string> savedListAtStart;
    struct Spawned {
        engine::MDisplayObject* object = nullptr;
        std::string name; // "" for a plain resource
    };
    std::vector<Spawned> spawned; // resources spawned in this level
};

class GameplayScene : public engine::MScene, public Wave::Host {
    VELLORUM_CLASS(GameplayScene)

    // ---- named child slots (the scene's layout)
    Background* bg = nullptr;
    engine::MDisplayObjectContainer* layer = nullptr;
    engine::MButton* backBtn = nullptr;
    engine::MTextField* crys = nullptr;
    engine::MFillSprite* bgGround = nullptr;
    engine::MSprite* f_top = nullptr;
    engine::MSprite* f_bar = nullptr;
    DescriptionFrame* descFrame = nullptr;
    engine::MDisplayObject* debug = nullptr;

    bool needInit = true; // the first show still has to build the level

    // ---- the level state
    static constexpr int MAXLEVEL = 127;
    static constexpr int seedShift = 266226;
    static constexpr int MAX_RELOAD_DELAY = 1000000;

    using State = LevelState;
    static inline State st;
    static inline int& currentLevelX = st.currentLevelX;
    static inline int& currentLevelY = st.currentLevelY;
    static inline int& completedLevelX = st.completedLevelX;
    static inline int& completedLevelY = st.completedLevelY;
    static inline int& maxCompletedLevelNum = st.maxCompletedLevelNum;
    static inline double& SEED = st.SEED;
    static inline GameplayScene*& currentScene = st.currentScene;
    static inline engine::MDisplayObjectContainer*& mainLayer = st.mainLayer;
    static inline double& layerY = st.layerY;
    static inline engine::MTileGrid*& mapGrid = st.mapGrid;
    static inline int& W = st.W;
    static inline int& H = st.H;
    static inline Ship*& ship = st.ship;
    static inline double& boundLeft = st.boundLeft;
    static inline double& boundRight = st.boundRight;
    static inline double& boundUp = st.boundUp;
    static inline double& boundDown = st.boundDown;
    static inline double& shipStartX = st.shipStartX;
    static inline double& shipStartY = st.shipStartY;
    static inline double& alienLairX = st.alienLairX;
    static inline double& alienLairY = st.alienLairY;
    static inline double& xSpeed = st.xSpeed;
    static inline double& ySpeed = st.ySpeed;
    static inline int& lockScreenCounter = st.lockScreenCounter;
    static inline int& time = st.time;
    static inline int& score = st.score;
    static inline int& triesCounter = st.triesCounter;
    static inline int& crystalsR = st.crystalsR;
    static inline int& crystalsG = st.crystalsG;
    static inline int& crystalsB = st.crystalsB;
    static inline int& showedCrystals = st.showedCrystals;
    static inline std::vector<uint8_t>& map = st.map;
    static void resetState() { st = {}; }
    VELLORUM_STATE_RESET(GameplayScene, resetState) // its reset() is the level's own restart

    // gameIsEnded: setting it (either way) gives every unit the maximum reload delay.
    static bool getGameIsEnded() { return st.gameIsEnded; }
    static void setGameIsEnded(bool v);

    // ---- level numbers and the level save
    static int xyToSeed(int X, int Y) { return X * 17 + Y * 1825 + seedShift; }
    static int xyToLevelNum(int X, int /*Y*/) { return X; }
    // X and Y in lowercase hexadecimal joined by "|", negatives with a leading "-": "a|-1".
    static std::string settingsPrefix(int X, int Y);
    static int getCurrentLevelNum() { return xyToLevelNum(currentLevelX, currentLevelY); }
    // The level's music by level number mod 3: intro 9, 61 or 58; loop 8, 60 or 8.
    struct LevelMusic {
        int intro = 9, loop = 8;
    };
    static LevelMusic levelMusic(int levelNum);
    static bool levelIsCompleted(int X, int Y);
    static bool resourcesIsSaved(int X, int Y);
    static void recalcMaxCompletedLeve();
    static void completeLevel(int X, int Y);

    // The saved list's text for these entries ("empty" for none): x,y[,name] joined by "#",
    // positions rounded half away from zero.
    static std::string formatResourceList(const std::vector<SavedResource>& list);
    // Reads a saved list. Only resource names ("res_" followed by letters, digits or "_") are
    // accepted; a malformed entry is skipped and named in `skipped`. "empty" reads as none.
    static std::vector<SavedResource> parseResourceList(const std::string& text,
                                                        std::vector<std::string>* skipped = nullptr);
    // The entries of a saved list that a level start spawns again: those parseResourceList
    // accepts, less the names the object library does not hold (skipped and named too).
    static std::vector<SavedResource> resourcesToRestore(const std::string& text,
                                                         std::vector<std::string>* skipped = nullptr);
    // Fuel cans are placed anew on every visit and never saved.
    static bool isSavedResourceName(const std::string& name) { return name != "res_f"; }

    // The reward of a level whose heart died but whose win panel has not paid yet; kept with
    // the completion, so a quit in between does not lose it. The hangar offers it at its next
    // show (takePendingReward clears it).
    struct PendingReward {
        int X = 0, Y = 0;
        int crystals = 0;
    };
    static std::optional<PendingReward> pendingReward();
    static void clearPendingReward();
    // Pays the pending reward's crystals to the hangar, clears it and saves the progress;
    // returns the crystals paid (0 when nothing was pending).
    static int payPendingReward();

    // ---- rock tests (main-layer pixels / screen units)
    static bool isGround(double x, double y);
    static bool isGroundLocal(double x, double y);

    // ---- spawning
    // A library object at a screen point with a random rotation, on top of the main layer.
    static engine::MDisplayObject* spawnExplode(const std::string& name, double x, double y);
    // A resource at a screen point, registered in the resource list. Without a name a plain
    // crystal ("res_C") or, rarely, a coloured one ("res_R", "res_G", "res_B").
    static engine::MDisplayObject* spawnResource(double x, double y, const std::string& name = "");
    // An alien from the library with the record's stats, at a screen point, as an enemy.
    static engine::MDisplayObject* spawnAlien(const std::string& name, const AlienSettings& record, double x,
                                              double y);
    // A wave alien entering from above the screen (the side is not used).
    static engine::MDisplayObject* spawnAlienAtSide(const std::string& name, const AlienSettings& record,
                                                    int side, double yShift);
    // Stars at a screen point of the level, or of the scene shown when no level plays.
    static void spawnStar(double x, double y, int count = 15);
    // Screen position to main-layer coordinates; added on top of the main layer.
    static void addToBulletsLayer(engine::MDisplayObject* object);
    // An edge-of-screen pointer: "pointer_bad" for an enemy unit, "pointer_good" otherwise.
    static void pointToThisTarget(engine::MDisplayObject* target);
    // Screen shake: a stronger request wins, capped at 35.
    static void tryas(double strength);

    // Filled by the alien code: copies the stat record into a freshly loaded alien and makes it
    // an enemy. Unset: the alien keeps its library stats.
    static inline std::function<void(engine::MDisplayObject*, const AlienSettings&)> alienSetup;
    // Filled by the unit code: whether an object is an enemy unit, and how many enemies live.
    static inline std::function<bool(engine::MDisplayObject*)> isEnemyUnit;
    static inline std::function<int()> enemiesAliveCount;
    // Filled by the resource code: every resource of the level that should be saved (lying,
    // chased by a claw or held), in main-layer coordinates. Unset: the resources this scene
    // spawned that still lie on the main layer.
    static inline std::function<std::vector<SavedResource>()> resourceListing;
    // Filled by the resource code: registers a spawned resource in its list.
    static inline std::function<void(engine::MDisplayObject*)> resourceRegister;
    // Filled by the alien code: the base placed on the main layer from its plan.
    static inline std::function<void(int levelNum, double x, double y)> buildAlienBase;
    // Filled by the unit code: every unit's reload delay to this value (gameIsEnded).
    static inline std::function<void(int)> unitsReloadDelay;
    // Filled by the unit code: empty the side lists at a level start.
    static inline std::function<void()> clearUnitLists;
    // Filled by the alien code: aliens lose / regain control, the global target moves.
    static inline std::function<void()> aliensLoseControl;
    static inline std::function<void()> aliensRegainControl;
    static inline std::function<void()> moveGlobalTarget;

    // What the level needs from the hangar, in one place: the hangar fills every member as the
    // game's code is loaded (the progress keys, the crystals, the arrival, the delivery).
    struct HangarLink {
        std::function<void()> saveProgress;
        std::function<void()> loadProgress;
        std::function<void()> resetProgress; // part of a new game, before loadProgress
        std::function<int()> crystals;
        std::function<void(int)> addCrystals;
        std::function<bool()> exists;
        std::function<void()> playArrival; // the hangar's arrival effect
        std::function<void()> deliverLoaded;
        std::function<int()> engineers;
        std::function<int()> portSize;
    };
    static HangarLink& hangar();

    // The resources that the level would save now.
    static std::vector<SavedResource> currentResources();
    // Told of every level that ends (the pilot's report).
    static inline std::function<void(int X, int Y, LevelOutcome outcome, int frames)> onLevelEnded;

    // ---- operations of buttons, timelines and take calls
    static void callSupport();
    static bool fuelTaked();
    static void win();
    static void showWinPanel();
    static void winOkClick();
    static void goHome(bool isWinPanel = false);
    static void playWinMusic();
    static bool continuePossible();
    static void continueGame();
    static void startNewGameSafe();
    static void startNewGame();
    // Shows the first scene and then the others over the main menu, which stays at the bottom.
    static void showOverMenu(const std::vector<std::string>& scenes);
    static void reset();
    static void restartLevel();
    // The losing path: the last cabin died (the ship code calls this).
    static void shipLost();

    // The scene part of the level build: seed, generation, waves, placing, the planet name.
    static void generate();

    // ---- scene hooks
    void newPreConstruction() override;
    void constructor() override;
    void onShow() override;
    void onHide() override;
    void update() override;
    void onMouseUp(double x, double y) override;

    // ---- the waves' host
    int enemiesAlive() override;
    void spawnAlienAtSide(Wave::Kind kind) override;
    void announce(const std::string& text) override;
    void lockScreen(int frames) override;

  private:
    void firstShow();
    void updateCamera();
    void saveResources();
};

} // namespace gameObjects::scenes
