/*
 * Reads a whole sound file through libsndfile as interleaved floats and averages the channels of
 * each frame into one mono sample, writing the result only on success.
 */
#include "platform/audio/Decode.h"

#include <sndfile.h>

namespace platform::audio {

bool decodeFile(const std::string& path, Decoded& out, std::string& err) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        // Without a handle, libsndfile reports the error of the last failed open.
        err = sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.samplerate <= 0 || info.frames <= 0) {
        sf_close(f);
        err = "no samples";
        return false;
    }
    std::vector<float> buf(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_float(f, buf.data(), info.frames);
    sf_close(f);
    if (got <= 0) {
        err = "no samples";
        return false;
    }
    out.rate = info.samplerate;
    // Sized by the frames really read, which can be fewer than the header claims.
    out.samples.resize(static_cast<size_t>(got));
    const size_t ch = static_cast<size_t>(info.channels);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        float s = 0;
        // A stereo frame of 0.5 and -0.1 gives 0.4 / 2 = 0.2.
        for (size_t c = 0; c < ch; ++c) s += buf[i * ch + c];
        out.samples[i] = s / static_cast<float>(ch);
    }
    return true;
}

} // namespace platform::audio
