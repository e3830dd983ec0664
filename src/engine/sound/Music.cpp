#include "engine/sound/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/MScene.h"
#include "engine/sound/SoundVols.h"
#include "engine/sound/Sounder.h"
#include "platform/Platform.h"

namespace engine::sound {

std::function<bool()> Music::isEngineActive;
std::function<bool()> Music::isDialogShown;
std::function<std::optional<std::pair<int, int>>()> Music::currentScenePair;

namespace {
// A scene's music volume goes to the music player the moment it changes, also
// while the scene is still being built.
const bool sceneVolumeHooked = [] {
    // Runs during static initialisation; the bool is there to trigger it.
    MScene::musicVolumeListener() = [](MScene&, double v) { Music::setSceneMusVol(v); };
    return true;
}();
} // namespace

Music::Music(int introId, int loopId)
    : introId(introId), loopId(loopId), intro(Sounder::getSound(introId)), loop(Sounder::getSound(loopId)) {}

std::string Music::key(int introId, int loopId) {
    return std::to_string(introId) + "|" + std::to_string(loopId);
}

Music* Music::find(int introId, int loopId) {
    auto it = pairs.find(key(introId, loopId));
    return it == pairs.end() ? nullptr : it->second.get();
}

Music& Music::pair(int introId, int loopId) {
    auto& slot = pairs[key(introId, loopId)];
    if (!slot) slot = std::make_unique<Music>(introId, loopId);
    return *slot;
}

void Music::playMusic(int introId, int loopId) {
    Music& m = pair(introId, loopId);
    // Asking for the current piece again skips the stop, so a running channel carries on.
    if (currentMusic && currentMusic != &m) stop();
    m.start();
}

void Music::start() {
    stoper = false;
    rewindWhenSilent = false; // played on: the next scene uses the same pair
    if (!SoundVols::musON) return;
    targetVol = SoundVols::musVol * sceneMusVol;
    if (intro || currentMusic == this)
        volume = targetVol;
    else
        volume = 0.01;
    currentMusic = this;
    if (!playing) {
        // A piece that has played to its end stays silent until it is rewound.
        if (positionInFinish) return;
        release();
        startChannel();
        if (!channel) return;
        playing = true;
    }
    apply();
    move();
}

void Music::startChannel() {
    // A position remembered at the very end of a sound (its end not delivered
    // yet) resumes where that end leads: the loop's start.
    if (const Sound* now = positionInLoop || !intro ? loop : intro;
        now && loop && position >= now->lengthMs()) {
        position = 0;
        positionInLoop = true;
    }
    if (positionInLoop || !intro) {
        positionInLoop = true;
        channel = loop ? loop->play(position, volume) : 0;
    } else {
        channel = intro->play(position, volume);
    }
    watch();
}

// Watches the channel's end; the loop is queued behind whatever plays, so the
// hand-over from the intro and every repeat of the loop leave no gap.
void Music::watch() {
    if (!channel) return;
    platform::Audio::setEndHandler(channel, [this](Channel c) { onEnd(c); });
    if (loop) platform::Audio::setFollowUp(channel, loop->data);
}

void Music::onEnd(Channel c) {
    Channel next = platform::Audio::takeFollowUp(c);
    if (c != channel) { // a channel released since
        platform::Audio::stop(next);
        return;
    }
    channel = 0;
    position = 0;
    playing = false;
    if (!stoper) {
        if (loop) {
            positionInLoop = true;
            if (next) {
                channel = next; // already playing the loop from its start
                platform::Audio::setVolume(channel, volume);
                watch();
            } else {
                startChannel();
            }
            if (channel) playing = true;
        } else {
            stopMoving();
            positionInLoop = false;
            positionInFinish = true;
            release();
        }
    } else {
        platform::Audio::stop(next);
        positionInLoop = loop != nullptr;
        release();
        if (rewindWhenSilent) rewind();
    }
}

void Music::stop() {
    Music* m = currentMusic;
    if (m) {
        m->stoper = true;
        if (m->volume != 0 && !m->positionInFinish) {
            m->move();
        } else {
            m->release();
            if (m->rewindWhenSilent) m->rewind();
        }
    }
    currentMusic = nullptr;
}

// The stage rewinds the pair of every scene it leaves. At that moment the pair is still playing
// (the next scene's music has not started yet): it is rewound when it has faded out, unless the
// next scene plays the same pair on without a break.
void Music::resetPosition(int introId, int loopId) {
    Music* m = find(introId, loopId);
    if (!m) return;
    if (m->playing)
        m->rewindWhenSilent = true;
    else
        m->rewind();
}

void Music::rewind() {
    rewindWhenSilent = false;
    position = 0;
    positionInLoop = false;
    positionInFinish = false;
    volume = SoundVols::musVol;
}

void Music::setSceneMusVol(double factor) {
    sceneMusVol = factor;
    volSettingsChanged();
}

void Music::volSettingsChanged() {
    if (Music* m = currentMusic) {
        if (SoundVols::musON) {
            if (m->playing) {
                m->targetVol = sceneMusVol * SoundVols::musVol;
                m->move();
            } else {
                // Current but without a channel, for instance after music was switched off:
                // playMusic starts it again from its remembered position.
                playMusic(m->introId, m->loopId);
            }
        } else if (m->playing) {
            // With music off fadeStep heads for 0 whatever targetVol says.
            m->move();
        }
        return;
    }
    if (currentScenePair) {
        if (auto p = currentScenePair()) playMusic(p->first, p->second);
    }
}

void Music::deactivate() {
    Music* m = currentMusic;
    if (!m || !m->channel) return;
    // Read before release, which clears the channel. currentMusic stays set so that activate can
    // resume it.
    m->position = platform::Audio::position(m->channel);
    char line[64];
    std::snprintf(line, sizeof line, "pos: %.1f", m->position);
    platform::debugLog(line);
    m->release();
}

void Music::activate() {
    Music* m = currentMusic;
    if (m && !m->positionInFinish) playMusic(m->introId, m->loopId);
}

double Music::currentPos() {
    return currentMusic && currentMusic->channel ? platform::Audio::position(currentMusic->channel) : 0;
}

void Music::tick() {
    tickPhase += 0.4;
    if (tickPhase > 1) {
        tickPhase -= 1;
        // A step may leave the list, so the steps walk a copy (kept, to need no new memory).
        static std::vector<Music*> now;
        now = moving;
        for (Music* m : now)
            m->fadeStep();
    }
}

void Music::fadeStep() {
    const bool active = !isEngineActive || isEngineActive();
    double target = !stoper && active && SoundVols::musON ? targetVol : 0;
    if (isDialogShown && isDialogShown()) target *= 0.33;
    if (std::fabs(volume - target) <= 0.06) {
        volume = target;
        stopMoving();
        if (volume < 0.03) {
            if (channel) position = platform::Audio::position(channel);
            release();
            if (stoper && rewindWhenSilent) rewind();
        }
    } else {
        volume += volume < target ? 0.05 : -0.05;
    }
    apply();
}

void Music::release() {
    if (channel) platform::Audio::stop(channel);
    // With the channel at 0, a late end event of the old one no longer matches in onEnd.
    channel = 0;
    playing = false;
}

void Music::move() {
    // Listed once at most, or a pair would fade several steps per tick.
    if (std::find(moving.begin(), moving.end(), this) == moving.end()) moving.push_back(this);
}

void Music::stopMoving() {
    std::erase(moving, this);
}

void Music::apply() {
    if (channel) platform::Audio::setVolume(channel, volume);
}

void Music::forgetAll() {
    for (auto& [k, m] : pairs)
        m->release();
    pairs.clear();
    moving.clear();
    currentMusic = nullptr;
    tickPhase = 0;
}

} // namespace engine::sound
