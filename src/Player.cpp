/*
 * Builds the module catalogue as one heap-held parameter set per type id, then answers lookups
 * from it. A rebuild first empties the table, so pointers handed out by entry earlier must not be
 * kept across it.
 */
#include "Player.h"

#include "gameObjects/Module.h"

using gameObjects::Module;

void Player::initModilesTable() {
    table.clear();
    // The returned reference points at the heap object, not the map slot, so the chained setters
    // write straight into the stored set.
    auto add = [](int type) -> ParametersSet& {
        auto& slot = table[type];
        slot = std::make_unique<ParametersSet>(type);
        return *slot;
    };
    add(Module::RIFFLE)
        .setPrice(3)
        .setHP(12)
        .setDelay(90)
        .setBulletsCount(2, 0.6)
        .setDamage(1)
        .setRange(135, 0.7);
    add(Module::LASER).setPrice(5).setRange(210, 0.7).setDamage(1).setDelay(90).setHP(5);
    add(Module::ROCKET).setPrice(7).setDamage(6).setHP(5).setRange(150).setDelay(250, 0.6, 0.6);
    add(Module::CABIN).setPrice(45).setHP(25);
    add(Module::CABIN_1).setPrice(5).setHP(7);
    add(Module::CABIN_2).setPrice(5).setHP(8);
    add(Module::CABIN_3).setPrice(5).setHP(6);
    add(Module::FUEL).setPrice(3).setFuel(5).setHP(4);
    add(Module::SHIELD).setPrice(5).setHP(25, 1, 0.9).setRange(40, 1.1, 10);
    add(Module::SHIELD2).setPrice(90).setHP(600, 1, 0.9).setRange(80, 1, 10);
    add(Module::GRABBER).setPrice(8, 1, 3).setCapacity(6, 2, 2.5).setRange(90, 2, 70).setHP(5);
    add(Module::ALIENGUN)
        .setPrice(14)
        .setHP(10)
        .setDelay(90)
        .setBulletsCount(2, 0.6)
        .setDamage(2)
        .setRange(180, 0.7);
    add(Module::PLASMA)
        .setPrice(14)
        .setDamage(10)
        .setRange(220)
        .setHP(20)
        .setDelay(70)
        .setBulletsCount(2, 0.6);
}

ParametersSet* Player::entry(int type) {
    // A lookup through operator[] would insert an empty slot for an unknown type; find leaves the
    // table as it is.
    auto it = table.find(type);
    return it == table.end() ? nullptr : it->second.get();
}

// A type without a catalogue entry gets only calculatePrice here; its other values stay as the
// module has them.
void Player::setModuleParameters(Module& m) {
    if (ParametersSet* set = entry(m.type))
        set->getValues(m);
    else
        m.calculatePrice();
}
