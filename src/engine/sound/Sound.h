// One sound of the sound registry, decoded and ready to play.
#pragma once

#include <string>

#include "platform/Audio.h"

namespace engine::sound {

using Channel = platform::Audio::Channel; // a playing instance; 0 is none

class Sound {
  public:
    Sound(std::string name, platform::Audio::Sound data) : name(std::move(name)), data(data) {}

    // Plays once from startMs at volume; 0 when nothing could start. onEnd runs
    // between display frames when the sound has played to its end.
    Channel play(double startMs, double volume, platform::Audio::EndHandler onEnd = {}) const {
        return platform::Audio::play(data, startMs, volume, std::move(onEnd));
    }
    double lengthMs() const { return platform::Audio::lengthMs(data); }

    const std::string name;
    const platform::Audio::Sound data;
};

} // namespace engine::sound
