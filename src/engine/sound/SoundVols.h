// The music and effects volumes and switches, kept in the game store.
#pragma once

namespace engine::sound {

class SoundVols {
  public:
    static constexpr double NOT_SAVED = -20021; // last saved value before anything was written

    static double fxVol;
    static bool fxON;
    static double musVol;
    static bool musON;
    static double lastMusVol, lastFxVol, lastMusON, lastFxON;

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
    static void reset();
};

} // namespace engine::sound
