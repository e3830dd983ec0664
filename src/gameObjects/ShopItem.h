#pragma once
// One entry of the shop's shelf: an unlocked module (type and level) with its price and a buy
// button, and the class-wide shelf of the shop scene (a hangar scene without ports, Hangar.h).
//
// The shelf shows one entry per unlocked pair, weapons first, then services, five to a row;
// entries the player has not looked at carry a "new" marker. Buying takes the price from the
// common crystals and flies the module into the store zone.
//
// Settings: "b" + type + "-" + level = true once that entry was seen (marking level L marks
// levels 1 to L of the type); "BUYHELPED" = true once something was bought (the buy hint never
// shows again).
//
// Errors: none reach the caller. A library object missing from the data ("shopItem",
// "shopGroup", "shopItemNew", "shopItemHelp") is logged and left out; a pair of an unknown
// module type is skipped with a log line.
#include "engine/MSprite.h"
#include "engine/system/State.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class MButton;
class MTextField;
} // namespace engine

namespace gameObjects {

class Module;

class ShopItem : public engine::MSprite {
    VELLORUM_CLASS(ShopItem)

    engine::MButton* buyButton = nullptr; // named child slots
    engine::MButton* moduleBtn = nullptr;
    engine::MTextField* price = nullptr;
    engine::MSprite* prbg = nullptr;
    Module* module = nullptr;                 // the module shown, a child of moduleBtn
    engine::MDisplayObject* marker = nullptr; // the "new" marker, when shown

    struct State {
        State() {}
        std::vector<ShopItem*> all;             // the entries on the shelf
        engine::MDisplayObject* help = nullptr; // the shared buy hint
        std::vector<Module*> bought;            // bought during this visit
    };
    static inline State st;
    static inline auto& all = st.all;
    static void reset() { st = {}; }
    VELLORUM_STATE(ShopItem)

    using Pair = std::pair<int, int>; // (type, level)

    // Fills the shelf of the shop shown from the unlocked pairs.
    static void resetShop(const std::vector<Pair>& pairs);
    // Whether an unseen pair's module costs no more than the crystals held.
    static bool alertNeed(const std::vector<Pair>& pairs);
    static void refreshAll();
    static void showNoEnoughtCrystals();
    // Marks levels `level` down to 1 of the type as seen.
    static void hideNewHelp(int level, int type);
    static void hideNewHelpAll();
    static bool isSeen(int type, int level);
    static std::string seenKey(int type, int level);
    // The price of a module of that type and level, as the catalogue gives it.
    static int priceOf(int type, int level);

    // Where a group's entries go: the title's y and each entry's (x, y), from the group's top.
    struct GroupLayout {
        double titleY = 0;
        std::vector<std::pair<double, double>> entries;
        double end = 0; // the next group's top
    };
    static GroupLayout layoutGroup(double top, size_t count);

    void refresh();
    void inspect();
    void buy();

    void newPreConstruction() override;
    void constructor() override;
    void destructor() override;
};

} // namespace gameObjects
