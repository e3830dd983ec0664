#pragma once
// Reading sound files into mono float samples (libsndfile).
#include <string>
#include <vector>

namespace platform::audio {

struct Decoded {
    std::vector<float> samples; // mono, -1..1
    int rate = 0;
};

// Decodes a whole file; false with a message in err when it cannot be read.
bool decodeFile(const std::string& path, Decoded& out, std::string& err);

} // namespace platform::audio
