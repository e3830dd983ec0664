// The music and effects volumes and switches, kept in the game store.
#pragma once

#include "engine/system/State.h"

namespace engine::sound {

class SoundVols {
  public:
    static constexpr double NOT_SAVED = -20021; // last saved value before anything was written

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        double fxVol = 1;
        bool fxON = true;
        double musVol = 0.75;
        bool musON = true;
        double lastMusVol = NOT_SAVED;
        double lastFxVol = NOT_SAVED;
        double lastMusON = NOT_SAVED;
        double lastFxON = NOT_SAVED;
    };
    static inline State st;

    static inline auto& fxVol = st.fxVol;
    static inline auto& fxON = st.fxON;
    static inline auto& musVol = st.musVol;
    static inline auto& musON = st.musON;
    static inline auto& lastMusVol = st.lastMusVol;
    static inline auto& lastFxVol = st.lastFxVol;
    static inline auto& lastMusON = st.lastMusON;
    static inline auto& lastFxON = st.lastFxON;

    // Every setter stores its value, then saves when asked; the music setters
    // then re-apply the music (Music::volSettingsChanged).
    static void setMusicVol(double volume, bool save = true);
    static void setFXVol(double volume, bool save = true);
    static void enableMusic(bool on, bool save = true);
    static void enableFX(bool on, bool save = true);

    // Reads "FXVOL", "MUSVOL", "FXENABLED", "MUSENABLED" (defaults 1, 1, on, on)
    // and applies them without saving.
    static void loadSettings();
    // Writes the volumes that changed since last written, and the switches when
    // nothing was written yet or they changed.
    static void saveSettings();

    // Back to the values before start-up (tests).
    static void reset() { st = {}; }
    VELLORUM_STATE(SoundVols)
};

} // namespace engine::sound
