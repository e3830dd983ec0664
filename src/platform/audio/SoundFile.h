#pragma once
// Reading sound files into mono float samples and writing 16-bit WAV (libsndfile).
#include <string>
#include <vector>

namespace platform::audio {

struct Decoded {
    std::vector<float> samples; // mono, -1..1
    int rate = 0;
};

// Decodes a whole file; false with a message in err when it cannot be read.
bool decodeFile(const std::string& path, Decoded& out, std::string& err);

// Writes mono samples (-1..1, clipped) as 16-bit PCM WAV. The file is written
// beside its final name and renamed into place, so a reader never sees half a
// file. False with a message in err on failure.
bool writeWav16(const std::string& path, const std::vector<float>& samples, int rate, std::string& err);

} // namespace platform::audio
