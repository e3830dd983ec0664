// platform::Audio on OpenAL Soft: one AL buffer per decoded sound, one AL source
// per playing channel (sources are pooled), ends found by polling source states.
//
// Sections: sounds, channels and their store · output · loading · playing · ends, mixing and the
// data check.
#include "platform/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "platform/Assets.h"
#include "platform/audio/SoundFile.h"

namespace platform {
// ---------------------------------------------------------------- sounds, channels and their store

namespace {

// The index of an entry in State::sounds is the Audio::Sound id handed out, so entries are
// appended and keep their place until close() resets the list.
struct SoundData {
    std::string name;
    int rate = 0;
    size_t frames = 0;
    ALuint buffer = 0; // 0 without an output
};

// A channel holds its source from play() until stop() or poll() gives it to releaseSource(), or
// until poll() passes it on to the channel of the follow-up.
struct ChannelData {
    ALuint source = 0;
    Audio::Sound sound = 0;
    double volume = 1;
    Audio::EndHandler onEnd;
    Audio::Sound followUp = 0; // queued behind the sound on the same source
};

struct State {
    Audio::Mode mode = Audio::Mode::Silent;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<std::string> dirs;
    // Tells a list that was set empty from one that was not set yet, so soundsDirs() fills in the
    // default folders once.
    bool dirSet = false;
    std::vector<SoundData> sounds{SoundData{}}; // index 0 is "none"
    std::unordered_map<std::string, Audio::Sound> byName;
    std::vector<std::string> problems;
    std::map<Audio::Channel, ChannelData> channels; // ordered by start
    std::vector<ALuint> freeSources;
    // close() does not reset this counter, so an id from before a reopen does not match a new
    // channel unless the counter has wrapped.
    Audio::Channel nextChannel = 1;
    std::map<Audio::Channel, Audio::Channel> continued; // ended channel -> its follow-up, until the next poll
};

State& st() {
    static State s;
    return s;
}

// The file of a sound name in the first folder holding one, else empty.
std::string fileIn(const std::vector<std::string>& dirs, const std::string& name) {
    std::error_code ec;
    for (const std::string& dir : dirs) {
        std::string path = dir + "/" + name + ".wav";
        if (std::filesystem::exists(path, ec)) return path;
    }
    return {};
}

std::string joinedDirs() {
    std::string out;
    for (const std::string& dir : Audio::soundsDirs())
        out += (out.empty() ? "" : " or ") + dir;
    return out;
}

bool haveOutput() {
    return st().context != nullptr;
}

// Converts to 16-bit and fills a new AL buffer. Without an output the buffer stays 0, which play()
// and setFollowUp() take as not playable.
void uploadBuffer(SoundData& sd, const std::vector<float>& samples) {
    if (!haveOutput()) return;
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamping comes before the cast because a louder sample would not fit int16_t: 1.2
        // becomes 1.0 and then 32767, while 0.25 gives 8191.75, rounded to 8192.
        float v = std::clamp(samples[i], -1.0f, 1.0f);
        pcm[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
    // Clears an error left by earlier calls, so the check below speaks for this upload.
    alGetError();
    alGenBuffers(1, &sd.buffer);
    alBufferData(sd.buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 sd.rate);
    if (alGetError() != AL_NO_ERROR) {
        if (sd.buffer) alDeleteBuffers(1, &sd.buffer);
        sd.buffer = 0;
        st().problems.push_back("sound \"" + sd.name + "\": the audio output refused its samples");
    }
}

// The sound is stored even when its upload failed: it has an id and a length, but play() returns 0
// for it. A name used before now leads to the new id, while the old entry stays usable by its id
// until close().
Audio::Sound addSound(const std::string& name, const std::vector<float>& samples, int rate) {
    SoundData sd;
    sd.name = name;
    sd.rate = rate;
    sd.frames = samples.size();
    uploadBuffer(sd, samples);
    st().sounds.push_back(std::move(sd));
    Audio::Sound id = static_cast<Audio::Sound>(st().sounds.size() - 1);
    st().byName[name] = id;
    return id;
}

// Stopping comes first because AL refuses to change AL_BUFFER on a playing source. Setting it to 0
// then empties the queue, so a pooled source holds on to no buffer.
void releaseSource(ALuint src) {
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, 0);
    st().freeSources.push_back(src);
}

ChannelData* findChannel(Audio::Channel c) {
    auto it = st().channels.find(c);
    return it == st().channels.end() ? nullptr : &it->second;
}

} // namespace

// ---------------------------------------------------------------- output

Audio::Mode Audio::open(Mode wanted) {
    // Sounds, channels and problems of the previous output are dropped here, so sounds have to be
    // loaded after open(). The result is Silent when the wanted output cannot be had.
    close();
    State& s = st();
    if (wanted == Mode::Device) {
        s.device = alcOpenDevice(nullptr);
        if (s.device) s.context = alcCreateContext(s.device, nullptr);
    } else if (wanted == Mode::Loopback) {
        s.device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (s.device) {
            // Pairs of attribute and value, ended by 0. Mono float has to match the buffer
            // render() is given, one float per frame; HRTF and the limiter are off so that they do
            // not alter the mix.
            const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                    ALC_MONO_SOFT,
                                    ALC_FORMAT_TYPE_SOFT,
                                    ALC_FLOAT_SOFT,
                                    ALC_FREQUENCY,
                                    LOOPBACK_RATE,
                                    ALC_HRTF_SOFT,
                                    ALC_FALSE,
                                    ALC_OUTPUT_LIMITER_SOFT,
                                    ALC_FALSE,
                                    0};
            s.context = alcCreateContext(s.device, attrs);
        }
    }
    // After this step device and context are both set or both null, which haveOutput() and close()
    // rely on when they look at the context alone.
    if (s.device && !s.context) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    if (s.context && alcMakeContextCurrent(s.context) == ALC_FALSE) {
        alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
    }
    s.mode = s.context ? wanted : Mode::Silent;
    if (s.context) alDistanceModel(AL_NONE);
    return s.mode;
}

// AL will not delete a buffer that a source still holds, so playing and pooled sources go before
// the buffers, and the context is let go before it is destroyed. End handlers are dropped without
// being called; the folder list is kept.
void Audio::close() {
    State& s = st();
    if (s.context) {
        for (auto& [id, ch] : s.channels) {
            alSourceStop(ch.source);
            alDeleteSources(1, &ch.source);
        }
        if (!s.freeSources.empty())
            alDeleteSources(static_cast<ALsizei>(s.freeSources.size()), s.freeSources.data());
        for (auto& sd : s.sounds)
            if (sd.buffer) alDeleteBuffers(1, &sd.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        alcCloseDevice(s.device);
    }
    s.context = nullptr;
    s.device = nullptr;
    s.mode = Mode::Silent;
    s.sounds.assign(1, SoundData{});
    s.byName.clear();
    s.problems.clear();
    s.channels.clear();
    s.freeSources.clear();
    s.continued.clear();
}

Audio::Mode Audio::mode() {
    return st().mode;
}

// ---------------------------------------------------------------- loading

void Audio::setSoundsDirs(std::vector<std::string> dirs) {
    st().dirs = std::move(dirs);
    st().dirSet = true;
}

const std::vector<std::string>& Audio::soundsDirs() {
    if (!st().dirSet) setSoundsDirs(assets::subDirs(assets::defaultDir(), "content/sounds"));
    return st().dirs;
}

std::string Audio::soundFile(const std::string& name) {
    // A name with a slash gives no path, so the lookup stays directly inside the listed folders.
    if (name.empty() || name.find('/') != std::string::npos) return {};
    return fileIn(soundsDirs(), name);
}

// A known name returns its cached id. A failure is cached too, as id 0, so it is reported once and
// a file added later is not noticed until close() clears byName.
Audio::Sound Audio::load(const std::string& name) {
    auto it = st().byName.find(name);
    if (it != st().byName.end()) return it->second;
    audio::Decoded d;
    std::string err;
    std::string file = soundFile(name);
    if (file.empty() || !audio::decodeFile(file, d, err)) {
        if (name.empty() || name.find('/') != std::string::npos)
            err = "not a sound name";
        else if (file.empty())
            err = "no file " + name + ".wav in " + joinedDirs();
        st().problems.push_back("sound \"" + name + "\": " + err);
        st().byName[name] = 0;
        return 0;
    }
    return addSound(name, d.samples, d.rate);
}

Audio::Sound Audio::loadSamples(const std::string& name, const std::vector<float>& samples, int rate) {
    if (samples.empty() || rate <= 0) return 0;
    return addSound(name, samples, rate);
}

// Works without an output as well. 22050 frames at a rate of 44100 give 500 ms; an unknown id
// gives 0.
double Audio::lengthMs(Sound s) {
    if (s <= 0 || static_cast<size_t>(s) >= st().sounds.size()) return 0;
    const SoundData& sd = st().sounds[static_cast<size_t>(s)];
    return sd.rate ? static_cast<double>(sd.frames) * 1000.0 / sd.rate : 0;
}

const std::vector<std::string>& Audio::problems() {
    return st().problems;
}

// ---------------------------------------------------------------- playing

Audio::Channel Audio::play(Sound s, double startMs, double volume, EndHandler onEnd) {
    // Returns 0 when there is no output, the sound has no buffer, the start lies at or past its
    // end, or AL refuses; onEnd is then dropped without a call.
    State& S = st();
    if (!haveOutput() || s <= 0 || static_cast<size_t>(s) >= S.sounds.size()) return 0;
    const SoundData& sd = S.sounds[static_cast<size_t>(s)];
    if (!sd.buffer) return 0;
    // NaN, infinite and negative starts count as 0. A start of 250 ms at a rate of 44100 gives
    // frame 11025.
    double start = std::isfinite(startMs) && startMs > 0 ? startMs : 0;
    double offset = std::floor(start * sd.rate / 1000.0);
    // Compared as doubles, so a huge start is turned away before the cast to ALint below.
    if (offset >= static_cast<double>(sd.frames)) return 0;
    ALuint src = 0;
    alGetError();
    if (!S.freeSources.empty()) {
        src = S.freeSources.back();
        S.freeSources.pop_back();
    } else {
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) return 0;
        // Set once when the source is made, since pooling leaves it as it is: the source sits on
        // the listener, so position does not shift the sound.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0, 0, 0);
    }
    alSourcei(src, AL_LOOPING, AL_FALSE);
    alSourcei(src, AL_BUFFER, 0);
    ALuint buf = sd.buffer;
    alSourceQueueBuffers(src, 1, &buf); // queued, so a follow-up can join without a gap
    double v = std::clamp(std::isfinite(volume) ? volume : 0.0, 0.0, 1.0);
    alSourcef(src, AL_GAIN, static_cast<ALfloat>(v));
    alSourcei(src, AL_SAMPLE_OFFSET, static_cast<ALint>(offset));
    alSourcePlay(src);
    if (alGetError() != AL_NO_ERROR) {
        releaseSource(src);
        return 0;
    }
    Channel id = S.nextChannel++;
    // 0 means "no channel", so the counter steps over it when it wraps.
    if (S.nextChannel == 0) S.nextChannel = 1;
    S.channels[id] = ChannelData{src, s, v, std::move(onEnd), 0};
    return id;
}

void Audio::setEndHandler(Channel c, EndHandler onEnd) {
    if (ChannelData* ch = findChannel(c)) ch->onEnd = std::move(onEnd);
}

// Queues the sound behind the current one; poll() later gives it a channel of its own. A channel
// takes one follow-up at a time, and a false result leaves the channel as it was.
bool Audio::setFollowUp(Channel c, Sound next) {
    ChannelData* ch = findChannel(c);
    State& S = st();
    if (!ch || ch->followUp || next <= 0 || static_cast<size_t>(next) >= S.sounds.size()) return false;
    const SoundData& a = S.sounds[static_cast<size_t>(ch->sound)];
    const SoundData& b = S.sounds[static_cast<size_t>(next)];
    // Buffers queued on one source have to share their format. uploadBuffer() makes them mono
    // 16-bit, so the rate is what can differ.
    if (!b.buffer || a.rate != b.rate) return false;
    ALint state = 0;
    alGetSourcei(ch->source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) return false; // too late: it has ended already
    alGetError();
    ALuint buf = b.buffer;
    alSourceQueueBuffers(ch->source, 1, &buf);
    if (alGetError() != AL_NO_ERROR) return false;
    ch->followUp = next;
    return true;
}

// Gives the channel that carries on for an ended one and removes the entry, so a second call
// returns 0. It is useful from within the end handler, since the next poll() clears what is left.
Audio::Channel Audio::takeFollowUp(Channel ended) {
    auto it = st().continued.find(ended);
    if (it == st().continued.end()) return 0;
    Channel c = it->second;
    st().continued.erase(it);
    return c;
}

void Audio::setVolume(Channel c, double volume) {
    ChannelData* ch = findChannel(c);
    if (!ch) return;
    // Out of range values are clamped, and NaN or infinity becomes 0; volume() returns this value,
    // not the one asked for.
    ch->volume = std::clamp(std::isfinite(volume) ? volume : 0.0, 0.0, 1.0);
    alSourcef(ch->source, AL_GAIN, static_cast<ALfloat>(ch->volume));
}

double Audio::volume(Channel c) {
    ChannelData* ch = findChannel(c);
    return ch ? ch->volume : 0;
}

// Ends the channel without calling its end handler. A queued follow-up goes with it, because
// releaseSource() empties the queue.
void Audio::stop(Channel c) {
    auto it = st().channels.find(c);
    if (it == st().channels.end()) return;
    releaseSource(it->second.source);
    st().channels.erase(it);
}

bool Audio::isPlaying(Channel c) {
    return findChannel(c) != nullptr;
}

// The offset AL reports runs on through the queued buffers: 200 frames into the follow-up of a
// 1000-frame sound it is 1200, which is cut to 1000.
double Audio::position(Channel c) {
    ChannelData* ch = findChannel(c);
    if (!ch) return 0;
    const SoundData& sd = st().sounds[static_cast<size_t>(ch->sound)];
    ALint state = 0, offset = 0;
    alGetSourcei(ch->source, AL_SOURCE_STATE, &state);
    // A stopped source reports offset 0, so the full length is returned instead until poll()
    // removes the channel.
    if (state == AL_STOPPED) return lengthMs(ch->sound);
    alGetSourcei(ch->source, AL_SAMPLE_OFFSET, &offset);
    // Past the sound's end a follow-up is already playing: the sound itself is over.
    double frames = std::min(static_cast<double>(offset), static_cast<double>(sd.frames));
    return sd.rate ? frames * 1000.0 / sd.rate : 0;
}

int Audio::playingCount() {
    return static_cast<int>(st().channels.size());
}

// ---------------------------------------------------------------- ends, mixing and the data check

void Audio::poll() {
    // Ends are noticed here and nowhere else, so channels stay listed and handlers wait until this
    // is called.
    State& S = st();
    // Follow-ups not taken by an end handler play on as ordinary channels.
    S.continued.clear();
    if (!haveOutput() || S.channels.empty()) return;
    std::vector<std::pair<Channel, EndHandler>> ended;
    std::vector<std::pair<Channel, ChannelData>> follow;
    for (auto it = S.channels.begin(); it != S.channels.end();) {
        ChannelData& ch = it->second;
        ALint state = 0, processed = 0;
        alGetSourcei(ch.source, AL_SOURCE_STATE, &state);
        alGetSourcei(ch.source, AL_BUFFERS_PROCESSED, &processed);
        // Tested before AL_STOPPED: if both sounds ran out between two polls, the follow-up still
        // becomes a channel now and its own end is found by the next poll.
        if (ch.followUp && processed > 0) {
            // The sound is over and its follow-up carries on on the same source.
            ALuint done = 0;
            alSourceUnqueueBuffers(ch.source, 1, &done);
            // The source moves to the new channel instead of the pool. The volume is kept, and
            // there is no end handler until setEndHandler() gives one.
            follow.emplace_back(it->first, ChannelData{ch.source, ch.followUp, ch.volume, {}, 0});
            ended.emplace_back(it->first, std::move(ch.onEnd));
            it = S.channels.erase(it);
        } else if (state == AL_STOPPED) {
            ended.emplace_back(it->first, std::move(ch.onEnd));
            releaseSource(ch.source);
            it = S.channels.erase(it);
        } else {
            ++it;
        }
    }
    // The new channels are added after the sweep, so the loop above does not visit them, and
    // before the handlers, so that a handler can pass its ended id to takeFollowUp().
    for (auto& [old, data] : follow) {
        Channel id = S.nextChannel++;
        if (S.nextChannel == 0) S.nextChannel = 1;
        S.channels[id] = std::move(data);
        S.continued[old] = id;
    }
    // Handlers may start or stop channels, so they run after the sweep.
    for (auto& [id, fn] : ended)
        if (fn) fn(id);
}

// In loopback mode the device advances by what is rendered here, so sounds reach their end only as
// frames are drawn. In the other modes the buffer is filled with zeros.
void Audio::render(float* out, int frames) {
    if (frames <= 0) return;
    if (st().mode != Mode::Loopback || !st().device) {
        std::fill(out, out + frames, 0.0f);
        return;
    }
    alcRenderSamplesSOFT(st().device, out, frames);
}

// Looks in the given folders and decodes each file without storing it, so loaded sounds and
// problems() are untouched and no output is needed. Empty names are skipped.
std::vector<std::string> Audio::checkSounds(const std::vector<std::string>& dirs,
                                            const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) {
        audio::Decoded d;
        std::string err;
        if (n.empty()) continue;
        std::string file = fileIn(dirs, n);
        if (file.empty())
            out.push_back("sound \"" + n + "\": no file " + n + ".wav");
        else if (!audio::decodeFile(file, d, err))
            out.push_back("sound \"" + n + "\": " + err);
        else if (d.samples.empty())
            out.push_back("sound \"" + n + "\": no samples");
    }
    return out;
}

} // namespace platform
