#pragma once
// One square piece of the player's ship, 50 by 50 units, and a combat unit fighting for the
// player. The same object serves the building screens (hangar, shop, craft room: it is dragged
// between acceptors and only shows itself) and a level (it takes hits, fires through its turret,
// heals, carries resources or offers a one-shot ability button, and breaks apart when destroyed).
//
// Identity: a type id and a level; everything else comes from the catalogue (Player, the
// ParametersSet of the type), except a crafted module's five numbers, which its record carries.
//
// The module record (save text): "type,level[,damage,range,bulletsCount,HP,price][,column,row]",
// decimal integers; the five crafted numbers only for CRAFTED, the grid fields only inside the
// ship record. A field that is not an optional "-" and digits reads as 0.
//
// Errors: typeToName throws std::invalid_argument("Unknown module type") for an id outside the
// type table, and so does every view build of such a module (getNew and load remove the half-made
// module before passing it on); loaders of many records (Ship, Acceptor) skip such a record with a
// log line. Everything in play is silent.
//
// Reaching other parts of the game: the level through GameplayScene's statics, the combat
// state (building mode, last attacker, cabin bonuses) through Battlefield, the hangar through
// HangarHooks; the claws ("taker", "taker2", "takerM"), the ability buttons and the effects by
// library name, so a missing piece is logged and left out.
#include "Player.h"
#include "Unit.h"
#include "engine/system/State.h"
#include "gameObjects/Battlefield.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class MButton;
}

namespace gameObjects {

class Acceptor;
class Gun;
class Module;
class Ship;

class Module : public Unit {
    VELLORUM_CLASS(Module)

    enum Type {
        CABIN = 0,
        CABIN_1 = 1,
        CABIN_2 = 2,
        CABIN_3 = 3,
        FUEL = 5,
        RIFFLE = 10,
        LASER = 15,
        SHIELD = 20,
        GRABBER = 25,
        ROCKET = 30,
        ALIENGUN = 35,
        PLASMA = 36,
        SHIELD2 = 40,
        CRAFTED = 50,
        NUKE = 55,
        HEAL = 56,
        CALL = 57,
    };

    // Registry pictures of the module's view.
    enum Image {
        IMG_BODY = 44,      // plain module body
        IMG_GENERATED = 51, // generated module art
        IMG_ALIENGUN = 55,  // alien-gun body
        IMG_CABIN = 182,    // animated cabin bodies: 182, 196, 197, 198
        IMG_BUTTON = 154,   // button-module body
        IMG_FULL_GRABBER = 110,
        IMG_WRECK = 81,      // three frames
        IMG_BAR = 84,        // hit-point bar, frames 0 to 5
        IMG_NO_DEBRIS = 124, // children drawn with it do not fly off as debris
    };

    static constexpr double UPRIGHT = 4.71238898; // three quarters of a turn: pointing up

    // -- catalogue values (HP, damage, range, delay, bulletsCount, level are the unit's)
    int fuel = 0;
    int capacity = 0;
    int price = 0;

    // -- placement and identity
    double toX = 0, toY = 0; // where the module is pulled to; placements set these
    int type = 0;
    engine::MSprite* bar = nullptr;       // hit-point bar, a child
    int currentLoading = 0;               // resources loaded so far (grabbers)
    std::vector<std::string> loadedItems; // names of the resources carried; "" is a crystal
    int controll = 0;                     // control points: 1 for the four cabins
    Acceptor* acceptor = nullptr;         // the drop zone holding it in a building screen
    int priority = 0;                     // ordering key (stores: -1000 x level + type)
    Gun* gun = nullptr;                   // the turret, if it shoots
    engine::MButton* button = nullptr;    // the ability button of a button module
    bool isButtoned = false;
    bool isOnShipModule = false; // belongs to the ship in play
    int artBaseImage = 0;        // inputs of the generated body art
    int artSeed = 0;

    struct State {
        State() {}
        int fuelSeed = 54330;     // art seed of fuel tanks
        Ship* ship = nullptr;     // the ship in play
        std::vector<Module*> all; // every module that exists, each once
    };
    static inline State st;
    // A building screen is shown (cabins still, buttons off); shared with the combat code.
    static inline bool& dragTime = Battlefield::st.dragTime;
    // What hit a module last (set by the hitter just before the hit).
    static inline engine::MDisplayObject*& attacker = Battlefield::st.attacker;
    static inline auto& fuelSeed = st.fuelSeed;
    static inline auto& ship = st.ship;
    static inline auto& all = st.all;
    static void reset() {
        st = {};
        dragTime = false;
        attacker = nullptr;
    }
    VELLORUM_STATE(Module)

    // -- making, saving, loading
    // A module from the library class "gameObjects.Module" with its view built, upright, placed
    // (and targeted) at (X, Y). The five numbers are a crafted module's own.
    static Module* getNew(int type, int level, double X = 0, double Y = 0, int damage = 0, int range = 0,
                          int bulletsCount = 0, int HP = 0, int price = 0);
    // A module from its record; with grid fields it stands at (column x 50, row x 50).
    static Module* load(const std::string& text);
    // The module record; the grid fields are written relative to a ship origin when given.
    std::string save() const;
    std::string save(double shipX, double shipY) const;

    // A parsed module record, with the game's limits applied: a level outside 0..MAX_LEVEL and a
    // crafted number outside its range are clamped (records come from stores and may be crafted).
    struct Record {
        int type = 0, level = 0;
        int damage = 0, range = 0, bulletsCount = 0, HP = 0, price = 0; // CRAFTED only
        bool hasGrid = false;
        int column = 0, row = 0;
    };
    static constexpr int MAX_LEVEL = 1000;
    static Record parseRecord(const std::string& text);
    // One record field: an optional "-" then decimal digits, wrapped to 32 bits; else 0.
    static int parseField(const std::string& field);
    // The pieces of a record text between separators (',' in a module record, '#' in a ship or
    // store record), empty pieces kept: "a,,b" gives "a", "", "b"; "" gives one empty piece.
    static std::vector<std::string> splitRecord(const std::string& text, char separator);

    // -- the view
    void updateView();
    // Refreshes the body picture (generated art re-requests its frame).
    void updateFrameView();
    void refreshBar();
    // updateView, then init(false); a call-path target of scene data.
    void prepareToAnimation();

    // What updateView builds for a type and level, as data (the inspector prints it too).
    struct ClawPlan {
        std::string name; // library object: "taker", "taker2" or "takerM"
        double x = 0, y = 0;
        int takersCount = 0;
    };
    struct ViewPlan {
        int bodyImage = IMG_BODY;
        double animSpeed = 0; // cabins, in play only
        int controll = 0;
        bool shooter = false;
        int bulletFrame = 0;
        std::string bulletName;
        int artBaseImage = 0, artSeed = 33;
        std::vector<ClawPlan> claws;
        std::string button; // "mod_nuke", "mod_heal", "mod_call" or empty
        std::string badge;  // "mod_btnlvl" + level above 1, or empty
        int fixedHP = -1;   // button modules' own hit points
    };
    // Throws "Unknown module type" for an id outside the table.
    static ViewPlan viewPlan(int type, int level);

    // -- in play
    bool loadResource(const std::string& name, int takersCount);
    void dropAllResources();
    // The ability button last clicked, if a module's, is removed: each works once per level.
    static void buttonPressed();
    // After the render context was recreated: every module re-requests its picture.
    static void repairContext();
    // Torn off the ship (the alien base's grabber): dies outright, whatever the armour (hit
    // points to 0, the death step), then is removed from the tree. A wreck is only removed.
    void ripOff();
    // The level's support call reports its button's press (the button goes).
    void buttonUsed();

    // The claws this view added (normalize moves them to the ship's turret layer).
    const std::vector<engine::MDisplayObject*>& claws() const { return claws_; }

    // -- replaced hooks
    void newPreConstruction() override;
    void constructor() override;
    void init(bool isEnemy) override;
    void damageIt(int d, double sX, double sY) override;
    void onDie() override;
    void updateLogic() override;
    void destructor() override;
    int32_t controlPoints() const override { return controll; }

    // -- the catalogue's texts and rules
    // Name key of a type id; throws std::invalid_argument("Unknown module type").
    static std::string typeToName(int type);
    // Type id of a name key, or -1.
    static int nameToType(const std::string& name);
    static bool isKnownType(int type);
    static bool isPremiumType(int type);
    static bool isButtonType(int type);
    static bool isCabinType(int type) { return type >= CABIN && type <= CABIN_3; }

    bool isPremium() const { return isPremiumType(type); }
    void calculatePrice();
    std::string getTitle() const;
    std::string getDescText() const;
    std::string getDescTextEx(const Module* other) const;

  private:
    std::vector<engine::MDisplayObject*> claws_; // the claws this view added
    Player::ArtFrame art_;                       // the generated body frame it holds
    void addClaw(const ClawPlan& c);
    void addButton(const ViewPlan& v);
    void addTurret();
    void touchGround(double speed, double px, double py);
};

} // namespace gameObjects
