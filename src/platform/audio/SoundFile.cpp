/*
 * Turns sound files into mono floats, and mono floats into 16-bit WAV files, through libsndfile.
 * decodeFile() reads a file in one go, straight into the result for one channel and through an
 * interleaved buffer for more, which it averages. writeWav16() scales the samples, writes a
 * temporary file and renames it at the end. The two share no state.
 */
#include "platform/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace platform::audio {

bool decodeFile(const std::string& path, Decoded& out, std::string& err) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        // With no handle to ask, libsndfile gives the error of the last failed open for a null
        // argument.
        err = sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.samplerate <= 0 || info.frames <= 0) {
        sf_close(f);
        err = "no samples";
        return false;
    }
    if (info.channels == 1) { // read straight into place: the music runs to megabytes
        out.samples.resize(static_cast<size_t>(info.frames));
        const sf_count_t got = sf_readf_float(f, out.samples.data(), info.frames);
        sf_close(f);
        if (got <= 0) {
            out.samples.clear();
            err = "no samples";
            return false;
        }
        // The header can promise more frames than could be read, so the vector shrinks to the real
        // length.
        out.samples.resize(static_cast<size_t>(got));
        out.rate = info.samplerate;
        return true;
    }
    std::vector<float> buf(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_float(f, buf.data(), info.frames);
    sf_close(f);
    if (got <= 0) {
        err = "no samples";
        return false;
    }
    out.rate = info.samplerate;
    out.samples.resize(static_cast<size_t>(got));
    const size_t ch = static_cast<size_t>(info.channels);
    // Averaging keeps the mix within the range of its channels: 0.5 and -0.25 give 0.125.
    for (size_t i = 0; i < out.samples.size(); ++i) {
        float s = 0;
        for (size_t c = 0; c < ch; ++c)
            s += buf[i * ch + c];
        out.samples[i] = s / static_cast<float>(ch);
    }
    return true;
}

bool writeWav16(const std::string& path, const std::vector<float>& samples, int rate, std::string& err) {
    std::vector<int16_t> pcm(samples.size());
    // 1.0 becomes 32767 and -1.0 becomes -32767; clamping first keeps louder samples within
    // int16_t.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // The process id keeps two processes that write the same path from sharing a temporary file.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!f) {
        err = sf_strerror(nullptr);
        return false;
    }
    sf_count_t n = sf_write_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(f);
    // After a short write or a failed rename the temporary file is removed, and a file already at
    // path stays as it was.
    if (n != static_cast<sf_count_t>(pcm.size()) || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        err = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace platform::audio
