// Music: one intro-and-loop pair at a time. The intro plays once, then the loop
// for ever; volumes move in fade steps, the music is lowered under a modal
// dialog, and a pair remembers where it stopped and resumes there.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/sound/Sound.h"
#include "engine/system/State.h"

namespace engine::sound {

class Music {
  public:
    Music(int introId, int loopId);

    const int introId, loopId;
    const Sound* intro = nullptr;
    const Sound* loop = nullptr;
    double position = 0;           // ms to resume from
    bool positionInLoop = false;   // the position is in the loop (else in the intro)
    bool positionInFinish = false; // played to its end (intro without loop)
    Channel channel = 0;
    double targetVol = 0;
    double volume = 0;
    bool playing = false;
    bool stoper = false; // being stopped (fading to silence)
    // Rewound while it was still playing (the stage left its scene): it goes back to its start
    // once it has faded to silence, unless the next scene plays it on.
    bool rewindWhenSilent = false;

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        std::map<std::string, std::unique_ptr<Music>> pairs; // key "intro|loop"
        double sceneMusVol = 1;
        Music* currentMusic = nullptr;
        std::vector<Music*> moving; // pairs whose volume is moving
        double tickPhase = 0;
    };
    static inline State st;

    static inline auto& pairs = st.pairs;
    static inline auto& sceneMusVol = st.sceneMusVol;
    static inline auto& currentMusic = st.currentMusic;
    static inline auto& moving = st.moving;
    static inline auto& tickPhase = st.tickPhase;

    // What the music asks of the rest of the engine (set by the frame loop and
    // the stage): whether the application is active, whether a modal dialog is
    // shown, and the current scene's intro and loop (none without a scene).
    static std::function<bool()> isEngineActive;
    static std::function<bool()> isDialogShown;
    static std::function<std::optional<std::pair<int, int>>()> currentScenePair;

    static void playMusic(int introId, int loopId);
    static void stop();
    static void resetPosition(int introId, int loopId);
    static void setSceneMusVol(double factor);
    static void volSettingsChanged();
    static void deactivate();
    static void activate();
    static double currentPos();
    // The music part of the display-frame tick (Sounder::onFrame).
    static void tick();
    // Stops every channel and forgets all pairs (a new sound table).
    static void forgetAll();
    // A new run: forgetAll, and every value back to its default.
    static void reset() {
        forgetAll();
        st = {};
    }
    VELLORUM_STATE(Music)

    static std::string key(int introId, int loopId);
    static Music* find(int introId, int loopId);

  private:
    static Music& pair(int introId, int loopId);
    void start();
    void startChannel();
    void watch();
    void fadeStep();
    void onEnd(Channel c);
    void release();
    void rewind();
    void move();
    void stopMoving();
    void apply();
};

} // namespace engine::sound
