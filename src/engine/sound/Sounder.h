// Short sound effects by sound id, with a per-sound repeat limit, and the
// display-frame tick that also drives the music.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/Sound.h"
#include "engine/system/State.h"

namespace engine::sound {

class Sounder {
  public:
    static constexpr int MAX_IDS = 100; // effect ids 1..99

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        // The sound table, by registry id; a place is filled on first use.
        std::vector<std::unique_ptr<Sound>> sounds;
        std::vector<bool> tried;        // creation was attempted (a failure stays none)
        std::vector<std::string> names; // registry name per id ("" for none)
        bool ready = false;

        int curSndFrame = 0;
        int curSndFrameForward = 1;
        int sndsFrames[MAX_IDS] = {};
        int lastSnd = -1;
        Channel lastSndChan = 0;
        std::map<int, Channel> channels;
    };
    static inline State st;
    static inline auto& sounds = st.sounds;
    static inline auto& tried = st.tried;
    static inline auto& names = st.names;
    static inline auto& ready = st.ready;
    static inline auto& curSndFrame = st.curSndFrame;
    static inline auto& curSndFrameForward = st.curSndFrameForward;
    static inline auto& sndsFrames = st.sndsFrames;
    static inline auto& lastSnd = st.lastSnd;
    static inline auto& lastSndChan = st.lastSndChan;
    static inline auto& channels = st.channels;
    static void reset() { st = {}; }
    VELLORUM_STATE(Sounder)

    // Plays an effect at fxVol x factor. The same id starts at most every second
    // display frame; a quick repeat of the effect started last cuts it off.
    static void snd(int id, double factor = 1);
    // Stops that effect's last instance (not when it started this or last frame).
    static void stop(int id);
    // The sound of an id, created on first use; null beyond the table or when it
    // has no registry record or no resource.
    static const Sound* getSound(int id);
    // Once per display frame: end notifications, the music tick, the frame counters.
    static void onFrame();

    // Sets up the sound table from the sound registry, decoding every sound,
    // and loads the volumes. A second run forgets all sounds and music.
    static void initAllSounds();
    // The same from a list of names by id (index 0 is "no sound").
    static void initAllSounds(const std::vector<std::string>& namesById);

    // Registry sounds whose resource is missing or unreadable (for the data check).
    static std::vector<std::string> problems();
};

} // namespace engine::sound
