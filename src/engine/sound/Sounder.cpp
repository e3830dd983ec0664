/*
 * Plays effects from a table indexed by registry id, which Music also draws its sounds from.
 * initAllSounds must run before snd or stop does anything, and onFrame must then run every display
 * frame, because the repeat limit compares frame counters.
 */
#include "engine/sound/Sounder.h"

#include <algorithm>

#include "engine/reest/Reests.h"
#include "engine/sound/Music.h"
#include "engine/sound/SoundVols.h"

namespace engine::sound {

void Sounder::snd(int id, double factor) {
    if (id <= 0 || id >= MAX_IDS || !ready) return;
    if (!(SoundVols::fxVol > 0.01) || !SoundVols::fxON) return;
    if (!(sndsFrames[id] < curSndFrame)) return;
    // Stores the next frame's number: an effect started in frame 10 stores 11, is refused in frame
    // 11 and may start again in 12. After set-up both sides are 0, so nothing starts before the
    // first onFrame.
    sndsFrames[id] = curSndFrameForward;
    if (lastSnd == id && lastSndChan != 0) platform::Audio::stop(lastSndChan);
    const Sound* s = getSound(id);
    Channel c = s ? s->play(0, SoundVols::fxVol * factor) : 0;
    lastSnd = id;
    lastSndChan = c;
    channels[id] = c;
}

void Sounder::stop(int id) {
    if (id <= 0 || id >= MAX_IDS || !ready) return;
    if (!SoundVols::fxON || !(SoundVols::fxVol > 0.01)) return;
    if (!(sndsFrames[id] < curSndFrame)) return; // started in this or the previous frame
    auto it = channels.find(id);
    if (it == channels.end() || it->second == 0) return;
    platform::Audio::stop(it->second);
}

const Sound* Sounder::getSound(int id) {
    if (id < 0 || static_cast<size_t>(id) >= sounds.size()) return nullptr;
    const size_t i = static_cast<size_t>(id);
    if (!tried[i]) {
        // Marked before loading, so a failed load is not repeated at each request.
        tried[i] = true;
        if (!names[i].empty()) {
            platform::Audio::Sound data = platform::Audio::load(names[i]);
            if (data != 0) sounds[i] = std::make_unique<Sound>(names[i], data);
        }
    }
    return sounds[i].get();
}

void Sounder::onFrame() {
    platform::Audio::poll();
    Music::tick();
    ++curSndFrame;
    ++curSndFrameForward;
}

void Sounder::initAllSounds() {
    const auto& reg = engine::reest::Reests::sreest;
    std::vector<std::string> byId(reg.items.size());
    // Empty registry slots keep an empty name, so positions still equal ids.
    for (size_t i = 0; i < reg.items.size(); ++i)
        if (reg.items[i]) byId[i] = engine::reest::Reest::lookUpName(reg.items[i]->className);
    initAllSounds(byId);
}

void Sounder::initAllSounds(const std::vector<std::string>& namesById) {
    // Must come before the table is cleared: the music pairs hold plain pointers to its sounds.
    Music::forgetAll();
    for (auto& [id, c] : channels)
        platform::Audio::stop(c);
    channels.clear();
    names = namesById;
    if (names.empty()) names.resize(1);
    names[0].clear(); // id 0 is no sound
    sounds.clear();
    sounds.resize(names.size());
    tried.assign(names.size(), false);
    std::fill(std::begin(sndsFrames), std::end(sndsFrames), 0);
    curSndFrame = 0;
    curSndFrameForward = 1;
    lastSnd = -1;
    lastSndChan = 0;
    ready = true;
    // Every sound is decoded now, once, so nothing is loaded during play.
    for (const std::string& n : names)
        if (!n.empty()) platform::Audio::load(n);
    // Comes last because applying the volumes may start the scene's music, which fetches its
    // sounds from the new table.
    SoundVols::loadSettings();
}

// getSound attempts any load not yet tried, so the table must be set up first.
std::vector<std::string> Sounder::problems() {
    std::vector<std::string> out;
    for (size_t i = 1; i < names.size(); ++i)
        if (!names[i].empty() && !getSound(static_cast<int>(i)))
            out.push_back("sound " + std::to_string(i) + " \"" + names[i] + "\" has no playable resource");
    return out;
}

} // namespace engine::sound
