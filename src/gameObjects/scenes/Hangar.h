#pragma once
// The hangar: the screen between levels where the player builds the ship, and the player's
// progress it keeps. The same class is the shop screen: a hangar scene without a port layer.
//
// The scene (Hangar.cpp): modules lie in a store zone (`defaultAcceptor`, saved as "playerStore"),
// the ship is a grid of 9 by 5 ports of which `portSize` are open, and the player drags modules
// between them, sells them in the trash, reads their descriptions and launches the ship (`go`).
// Coming back from a level, the ship's modules go back onto the ports; after a won level the
// galaxy map opens once.
//
// The progress (HangarProgress.cpp), class-wide and usable without any scene (the inspector runs
// it): common crystals (held and stored scrambled), the unlocked list "UNLOCKEDMODULES", the box
// list "CONTAINERS", the open port cells, the engineers, and the progress keys written by `save`.
// Every box is granted and taken off the box list in one write of the store (then flushed), so a
// game killed at any moment of a box neither loses nor repeats it.
//
// Errors: nothing here throws into the frame loop. Missing keys read as their defaults; a box
// entry or unlocked field that is not a number is skipped (the first) or reads as 0 (the
// second); a module record of an unknown type in the stored ship or store is skipped with a log
// line (Ship, Acceptor). Missing scene children are left out.
#include "LiveRef.h"
#include "engine/MScene.h"
#include "engine/system/State.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class MButton;
class MMovieClip;
class MSprite;
class MTextField;
namespace achievements {
class MScrollLayer;
class MSelectionHighlighter;
} // namespace achievements
} // namespace engine

namespace gameObjects {
class Acceptor;
class Background;
class DescriptionFrame;
class Module;
class Ship;
} // namespace gameObjects

namespace gameObjects::scenes {

class Hangar;

// The scrambled form of the common crystal count: an invertible mapping of 32-bit integers (a
// mask, then a rotation), so the plain count is never held or stored.
namespace crystalScramble {
constexpr uint32_t MASK = 0x9E3779B9u;
constexpr int32_t scramble(int32_t plain) {
    const uint32_t v = static_cast<uint32_t>(plain) ^ MASK;
    return static_cast<int32_t>((v << 13) | (v >> 19));
}
constexpr int32_t unscramble(int32_t scrambled) {
    const uint32_t v = static_cast<uint32_t>(scrambled);
    return static_cast<int32_t>(((v >> 13) | (v << 19)) ^ MASK);
}
static_assert(unscramble(scramble(12345)) == 12345 && unscramble(scramble(-7)) == -7);
} // namespace crystalScramble

struct HangarState {
    HangarState() {}
    // -- the scene
    Hangar* currentScene = nullptr;  // the hangar or shop shown last
    Hangar* currentHangar = nullptr; // the hangar proper
    bool needShowEffect = false;     // the ship fades in at the next show (a level ended)
    bool mapAfterLevel = false;      // the next show follows a return from a level
    Module* dragModule = nullptr;
    Module* overedModule = nullptr;
    Acceptor* gettedFromAcceptor = nullptr;
    bool DISABLE_DRAGGING = false;
    std::vector<Acceptor*> aliveAcceptors;
    bool launchAfterShowEnd = false, showInProcess = false;
    Module* describedModule = nullptr;
    int time = 0;
    // -- the progress
    int32_t crystalsScrambled = crystalScramble::scramble(0);
    int portSize = 13;
    int enginersCount = 3;
    bool boxAdded = false;
    bool needCheckBoxes = true;
    Module* moduleFromBox = nullptr; // the module shown inside the box being opened
    // The box on screen: its entry, whether its reward is already granted (and the entry taken
    // off the list), and the module it put into the store (shown when the box ends).
    // A box the player has not opened yet stays on the list (and on the screen) when the hangar
    // hides; an opened one is finished then.
    int shownBox = 0;
    bool shownBoxOpened = false;
    bool shownBoxGranted = false;
    LiveRef<Module> boxModule;
    // Told of every achievement the progress gives or steps ("BUILD45", "SAVE20", "UPGRADE20");
    // the game gives them, the inspector counts them.
    std::function<void(const std::string& key)> achievement;
};

class Hangar : public engine::MScene {
    VELLORUM_CLASS(Hangar)

    // ---- scene children (linked by name)
    engine::MDisplayObjectContainer* modulesLayer = nullptr;
    engine::MDisplayObjectContainer* portLayer = nullptr; // absent in the shop
    Acceptor* defaultAcceptor = nullptr;                  // the store zone
    Acceptor* trash = nullptr;
    engine::MTextField* trashText = nullptr;
    engine::MMovieClip* shipContainer = nullptr;       // holds "ship"; its timeline is the launch
    engine::MDisplayObjectContainer* circle = nullptr; // range circle; its first child: the pieces
    engine::MSprite* highlight = nullptr;
    engine::achievements::MSelectionHighlighter* selection = nullptr;
    DescriptionFrame* descFrame = nullptr;
    Background* bg = nullptr;
    engine::achievements::MScrollLayer* shopLayer = nullptr; // the shop's shelf
    engine::MTextField* planetName = nullptr;
    engine::MTextField* controlCounter = nullptr;
    engine::MTextField* fuelCounter = nullptr;
    engine::MTextField* capacityCounter = nullptr;
    engine::MTextField* crystallsCounter = nullptr;
    engine::MMovieClip* dragHelp = nullptr;
    engine::MMovieClip* launchHelp = nullptr;
    engine::MSprite* shopAlert = nullptr;
    engine::MMovieClip* pilotsIcon = nullptr;
    engine::MMovieClip* labBtn = nullptr;
    engine::MButton* mapBtn = nullptr;

    // ---- scene-owned values
    double shipRestY = 0;
    bool shipRestYKnown = false;
    bool needReloadStore = true;
    int builtPortSize = -1; // the port size the ports were built for
    bool circleWanted = false;
    engine::MDisplayObject* newestPort = nullptr;
    int newestPortNumber = 0;
    int touchId = -1; // the touch begun on no button that drives the drag, or -1
    double touchX = 0, touchY = 0;

    // ---- class-wide values
    using State = HangarState;
    static inline State st;
    static inline auto& currentScene = st.currentScene;
    static inline auto& currentHangar = st.currentHangar;
    static inline auto& needShowEffect = st.needShowEffect;
    static inline auto& dragModule = st.dragModule;
    static inline auto& overedModule = st.overedModule;
    static inline auto& gettedFromAcceptor = st.gettedFromAcceptor;
    static inline auto& DISABLE_DRAGGING = st.DISABLE_DRAGGING;
    static inline auto& aliveAcceptors = st.aliveAcceptors;
    static inline auto& portSize = st.portSize;
    static inline auto& launchAfterShowEnd = st.launchAfterShowEnd;
    static inline auto& showInProcess = st.showInProcess;
    static inline auto& describedModule = st.describedModule;
    static inline auto& time = st.time;
    static inline auto& enginersCount = st.enginersCount;
    static inline auto& boxAdded = st.boxAdded;
    static inline auto& needCheckBoxes = st.needCheckBoxes;
    static inline auto& moduleFromBox = st.moduleFromBox;
    // (`reset` is the new game's; the run's reset is this one.)
    static void resetState() { st = {}; }
    static inline const bool stateRegistered_ =
        engine::system::StateRegistry::add("Hangar", &Hangar::resetState);

    // ---- the port grid
    static constexpr int PORT_COLUMNS = 9, PORT_ROWS = 5;
    static constexpr int MIN_PORT_SIZE = 13, MAX_PORT_SIZE = 45;
    static constexpr int MAX_ENGINEERS = 40;
    // The opening number of the port cell (x -4..4, y 0 bottom..4 top); 0 outside the grid.
    static int cellNumber(int x, int y);
    struct Cell {
        int number = 0;
        int x = 0, y = 0; // port cell
        int column() const { return x + 4; }
        int row() const { return 4 - y; }
    };
    // The open cells for a port size, in number order.
    static std::vector<Cell> openCells(int size);

    // ---- the progress (HangarProgress.cpp)
    static constexpr const char* UNLOCKED_KEY = "UNLOCKEDMODULES";
    static constexpr const char* BOXES_KEY = "CONTAINERS";
    static constexpr const char* STORE_KEY = "playerStore";
    static constexpr int PILOT_BOX = -20, ENGINEER_BOX = -30;

    // The common crystals (held scrambled; every read unscrambles).
    static int getCrystals();
    static void setCrystals(int value);

    static void save();
    static void load();
    // Part of a new game (the store is cleared before, `load` follows).
    static void reset();

    using Pair = std::pair<int, int>; // (type, level)
    // The unlocked pairs, read back from the last to the first.
    static std::vector<Pair> getUnlockedModules();
    static bool alreadyUnlocked(int type, int level);
    // Adds a pair or raises the older levels of its type; true when the list changed.
    static bool unlockModule(int type, int level);
    // The unlocked list's text: "level,type" pairs sorted by level then type; and its reading
    // (in text order).
    static std::string formatUnlocked(std::vector<Pair> pairs);
    static std::vector<Pair> parseUnlocked(const std::string& text);
    // The pairs a new game unlocks.
    static const std::vector<Pair>& newGameUnlocks();

    // The box list, oldest first.
    static std::vector<int> boxes();
    static void writeBoxes(const std::vector<int>& list);
    // Queues a box (-1: a module box of the current level's box level); returns the entry queued.
    static int addContainer(int entry = -1);
    static int boxLevel(int levelNumber) { return levelNumber / 3 + 1; }
    // The library object of a box entry's button: "enginer_btn", "aust_btn" or "contBtn".
    static std::string boxButtonName(int entry);

    static void addCrystalR();
    static void addCrystalG();
    static void addCrystalB();
    static void addCrystals();
    // One more engineer (at most 40); grants a shown engineer box.
    static void addEnginer();
    // One more open port cell (at most 45); grants a shown pilot box. True when the port grew.
    static bool increasePort();

    // The new-game ship, as (type, level, port x, port y), in port order.
    struct StartModule {
        int type = 0, level = 0, x = 0, y = 0;
    };
    static const std::vector<StartModule>& newGameShip();
    // The premium and plain modules a new game puts into the store, as (type, level).
    static const std::vector<Pair>& newGameStore();
    // The ship record of the new-game ship.
    static std::string newGameShipRecord();

    // The box buttons (call paths of their data).
    static void openBox();
    static void openCollectedItemBtn();
    static void boxAnimEnded();
    // The launch button, and the end call of the show wave.
    static void showEnded();

    // ---- scene operations
    void go();
    void attachModule(Module* m);
    void refreshCounters();
    void descModule(Module* m);
    std::vector<Module*> getShipModules();
    Ship* ship() const;
    bool isShop() const { return portLayer == nullptr; }
    // A drop that would leave the ship without a cabin, a fuel tank or a grabber.
    bool shipIsWrong(const std::vector<Module*>& list);
    // The acceptor under a module's target position (none while dragging is disabled).
    Acceptor* zoneUnder(Module* m);
    // The module under a point (none while dragging is disabled).
    Module* moduleUnder(double x, double y);
    // The trash's sale of a module: refund, coins, counters.
    void sellModule(Module* m);
    // The store zone content and the progress keys (the scene's own save).
    void saveScene();
    // Every button of a screen (not the modules' own) enabled or disabled: while the launch or a
    // craft runs, nothing of the screen answers, the back key included.
    static void setButtonsEnabled(engine::MDisplayObjectContainer* root, bool enabled);

    void newPreConstruction() override;
    void constructor() override;
    void onShow() override;
    void onHide() override;
    void update() override;
    void onMouseDown(double x, double y) override;
    void onMouseMove(double x, double y) override;
    void onMouseUp(double x, double y) override;

    // Gives an achievement (or one step of it), or tells the hook set in the state.
    static void giveAchievement(const std::string& key);
    // Fills the base's hooks (boxes, coloured crystals, achievements) that loads carried home use.
    static void wireBase();

  private:
    void describe(Module* m);
    void prepareHangar();
    void buildPorts();
    void collectAcceptors();
    void setUpNewGame();
    void checkBoxes();
    void updateHints();
    void updateCircle();
    void followTouch();
    void endDrag();
    static void finishBox();
    static void forgetShownBox();
    static void grantShownBox();
    static void commit();
};

} // namespace gameObjects::scenes
