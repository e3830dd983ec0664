#pragma once
// A drop zone for modules in the building screens: a single-module port of the ship
// (`isSingle`), or a list zone (the hangar store, the craft room's output) that lays its modules
// out in rows inside `rect`. An acceptor named "trash" sells instead of holding.
//
// The store record (any key given to save): the module records without grid fields, joined
// by "#". Loading skips empty pieces and, with a log line, records of an unknown type.
//
// A module knows its acceptor (`Module::acceptor`); accepting a module held elsewhere takes it
// from there first, and a module taken apart leaves its acceptor. Nothing here throws.
#include "engine/MSprite.h"

#include <string>
#include <vector>

namespace gameObjects {

class Module;

class Acceptor : public engine::MSprite {
    VELLORUM_CLASS(Acceptor)

    bool isSingle = false;
    engine::system::Rectangle rect{-25, -25, 50, 50}; // the zone in its own coordinates
    Module* currentModule = nullptr;                  // the last accepted (a port: its module)
    std::vector<Module*> modules;                     // the modules held

    virtual bool canAccept(Module* m);
    // A port pulls the module onto itself (sets its target, not its position).
    void align(Module* m);
    void accept(Module* m, bool noRealign = false);
    void detach(Module* m);
    // Lays the modules out in `rect`: sorted by priority, then x; rows of rect width / 50, or one
    // squeezed row when the zone is under 120 high; overlapping modules are drawn in order.
    void realignAll();
    void save(const std::string& key);
    void load(const std::string& key, engine::MDisplayObjectContainer* layer);
    // Detaches and removes every module held.
    void clear();

    std::string storeRecord() const;
    bool isTrash() const { return name == "trash"; }
    // The trash's refund for a module: half its price, rounded as the shop does.
    static int refund(const Module& m);

    void newPreConstruction() override;
    void destructor() override;
};

} // namespace gameObjects
