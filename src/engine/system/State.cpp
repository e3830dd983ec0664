#include "engine/system/State.h"

#include <exception>

#include "engine/system/Log.h"

namespace engine::system {

namespace {
struct Entry {
    const char* name;
    StateRegistry::Reset reset;
};
// Built on first use: registrations run from static initialisers in any order of files.
std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}
} // namespace

bool StateRegistry::add(const char* name, Reset reset) {
    entries().push_back({name, reset});
    return true;
}

void StateRegistry::resetAll() {
    for (const Entry& e : entries()) {
        try {
            e.reset();
        } catch (const std::exception& error) {
            log(std::string("reset of ") + e.name + " failed: " + error.what());
        }
    }
}

std::vector<std::string> StateRegistry::names() {
    std::vector<std::string> out;
    for (const Entry& e : entries())
        out.emplace_back(e.name);
    return out;
}

} // namespace engine::system
