// Short sound effects by sound id, with a per-sound repeat limit, and the
// display-frame tick that also drives the music.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/Sound.h"

namespace engine::sound {

class Sounder {
  public:
    static constexpr int MAX_IDS = 100; // effect ids 1..99

    // The sound table, by registry id; a place is filled on first use.
    static std::vector<std::unique_ptr<Sound>> sounds;
    static std::vector<bool> tried;        // creation was attempted (a failure stays none)
    static std::vector<std::string> names; // registry name per id ("" for none)
    static bool ready;

    static int curSndFrame;
    static int curSndFrameForward;
    static int sndsFrames[MAX_IDS];
    static int lastSnd;
    static Channel lastSndChan;
    static std::map<int, Channel> channels;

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
