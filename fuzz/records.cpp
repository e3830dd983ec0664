// The module, ship and store records (the save texts under "SHIP" and "playerStore"): reading a
// record into modules built from the shipped library as the hangar and the level build them, and
// writing them back. A record the game wrote reads back to the same record.
#include "FuzzSupport.h"

#include "Player.h"
#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "platform/Assets.h"

using gameObjects::Module;
using gameObjects::Ship;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Lib::readDataTexts(engine::DataFiles::startUp(platform::assets::defaultDir(), false));
    Player::initModilesTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::text(data, size);
    // One module record alone, as the shop and the craft room read them.
    const Module::Record one = Module::parseRecord(text);
    FUZZ_CHECK(one.level >= 0 && one.level <= Module::MAX_LEVEL, std::to_string(one.level));
    // A ship record (with grid fields) or a store record (without).
    std::vector<Module*> modules = Ship::modulesOfRecord(text);
    std::string record;
    for (Module* m : modules) {
        if (!record.empty()) record += "#";
        record += m->save(0, 0);
    }
    // What the game writes reads back to the same modules in the same places. (A cell left of
    // or above the ship's origin, which no hangar port has, moves by one when saved: the record
    // rounds the offset toward zero.)
    bool onPorts = true;
    for (const Module* m : modules)
        onPorts = onPorts && m->toX >= 0 && m->toY >= 0;
    std::vector<Module*> again = Ship::modulesOfRecord(record);
    FUZZ_CHECK(again.size() == modules.size(), record);
    std::string twice;
    for (Module* m : again) {
        if (!twice.empty()) twice += "#";
        twice += m->save(0, 0);
    }
    FUZZ_CHECK(twice == record || !onPorts, record + "\n----\n" + twice);
    for (std::vector<Module*>* list : {&modules, &again})
        for (Module* m : *list)
            m->remove();
    return 0;
}
