#pragma once
// The game's log lines go to the platform's debug log (silent unless the game
// runs with --verbose or a test sets a sink with platform::setDebugLogSink).
#include <string>

namespace engine::system {

void log(const std::string& line);

} // namespace engine::system
