#pragma once
// The game's audio output: decoded sounds by name, playing instances (channels)
// with their own volume, and the end of playback reported between display frames.
//
// Sounds are files NAME.wav in content/sounds (any format libsndfile reads, mixed
// down to mono), decoded once when loaded and kept for the whole run. A channel
// is one playing instance of a sound; it plays once and is then released. The
// end of a channel is noticed by `poll`, which the frame loop calls once per
// display frame, and its end handler runs from there - never from a mixer thread.
//
// Without an audio device everything stays silent: loading still decodes (so the
// data check and lengths work) but `play` gives no channel. The loopback mode
// has no device either; it mixes only when asked (`render`), which is how tests
// listen to the exact output.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Audio {
  public:
    using Sound = int;        // a decoded sound; 0 is none
    using Channel = uint32_t; // a playing instance; 0 is none
    using EndHandler = std::function<void(Channel)>;

    enum class Mode { Silent, Device, Loopback };

    static constexpr int LOOPBACK_RATE = 44100;

    // Opens the output. Device falls back to Silent when no device opens.
    // Returns the mode actually in use. Reopening closes the previous output and
    // forgets every sound and channel.
    static Mode open(Mode wanted);
    static void close();
    static Mode mode();

    // Folders that sound names are resolved in, in order (default: content/sounds of the
    // generated folder and of the assets, see platform/Assets.h).
    static void setSoundsDirs(std::vector<std::string> dirs);
    static void setSoundsDir(const std::string& dir) { setSoundsDirs({dir}); }
    static const std::vector<std::string>& soundsDirs();
    // The file NAME.wav in the first of those folders holding it; empty when none does.
    static std::string soundFile(const std::string& name);

    // Decodes NAME from the sounds folder once; later calls give the same sound.
    // A missing or unreadable file gives 0 and is added to `problems`.
    static Sound load(const std::string& name);
    // A sound made from samples in memory (mono, -1..1) under a name.
    static Sound loadSamples(const std::string& name, const std::vector<float>& samples, int rate);
    static double lengthMs(Sound s);
    static const std::vector<std::string>& problems();

    // Plays once from startMs at volume (0..1). Gives 0 when nothing could start
    // (no output, no sound, start beyond the end).
    static Channel play(Sound s, double startMs, double volume, EndHandler onEnd = {});
    static void setVolume(Channel c, double volume);
    static double volume(Channel c);
    // Stops and releases a channel; its end handler does not run. Unknown or
    // already released channels are ignored.
    static void stop(Channel c);
    static bool isPlaying(Channel c);
    // Current position in milliseconds; 0 for a channel that is not playing.
    static double position(Channel c);
    static int playingCount();

    // Replaces a channel's end handler.
    static void setEndHandler(Channel c, EndHandler onEnd);

    // Gapless continuation: when channel c reaches its end, `next` carries on
    // from its start on the same output without a single missing sample (music
    // intros into loops, loops into themselves). The end of c is still reported
    // by poll; from inside its end handler `takeFollowUp(c)` gives the channel
    // now playing `next` (0 when there is none). Sounds of another sample rate
    // cannot follow; false then.
    static bool setFollowUp(Channel c, Sound next);
    static Channel takeFollowUp(Channel ended);

    // Once per display frame: channels that reached their end are released and
    // their end handlers run (in the order the channels started).
    static void poll();

    // Loopback only: mixes the next `frames` samples (mono float) into out.
    static void render(float* out, int frames);

    // For the data check: every name that does not resolve to a decodable sound
    // in the first of `dirs` holding it gives one message. Needs no audio output.
    static std::vector<std::string> checkSounds(const std::vector<std::string>& dirs,
                                                const std::vector<std::string>& names);
};

} // namespace platform
