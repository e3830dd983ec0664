#include "engine/system/Log.h"

namespace engine::system {

LogSink& logSink() {
    static LogSink sink;
    return sink;
}

void log(const std::string& line) {
    if (auto& s = logSink()) s(line);
}

} // namespace engine::system
