/*
 * Forwards lines to the platform's logs, with problem writing to both of them.
 */
#include "engine/system/Log.h"

#include "platform/Platform.h"

namespace engine::system {

void log(const std::string& line) {
    platform::debugLog(line);
}

void problem(const std::string& line) {
    platform::debugLog(line);
    platform::problemLog(line);
}

} // namespace engine::system
