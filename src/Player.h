#pragma once
// The module catalogue: one parameter set per module type with a catalogue entry.
#include "ParametersSet.h"

#include <map>
#include <memory>

namespace gameObjects {
class Module;
}

class Player {
  public:
    static std::map<int, std::unique_ptr<ParametersSet>> table;

    // Builds the thirteen catalogue entries with empty caches.
    static void initModilesTable();
    // Catalogue values for the module's type and level, or its own price rule.
    static void setModuleParameters(gameObjects::Module& m);
    static ParametersSet* entry(int type);
};
