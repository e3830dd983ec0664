#include "engine/system/Log.h"

#include "platform/Platform.h"

namespace engine::system {

void log(const std::string& line) {
    platform::debugLog(line);
}

} // namespace engine::system
