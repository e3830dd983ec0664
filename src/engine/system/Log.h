#pragma once
// The game's debug log. Silent by default; the frame loop points `logSink` at
// standard error under --verbose, tests point it at a buffer.
#include <functional>
#include <string>

namespace engine::system {

using LogSink = std::function<void(const std::string& line)>;

// Where log lines go; empty means nowhere.
LogSink& logSink();

void log(const std::string& line);

} // namespace engine::system
