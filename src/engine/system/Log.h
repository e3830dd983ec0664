#pragma once
// The game's log lines go to the platform's debug log (silent unless the game
// runs with --verbose or a test sets a sink with platform::setDebugLogSink).
#include <string>

namespace engine::system {

void log(const std::string& line);
// A problem of the game's data or content (a missing data file, a picture that does not load,
// a set-up that failed): always reaches standard error (platform::problemLog), and the debug log.
void problem(const std::string& line);

} // namespace engine::system
