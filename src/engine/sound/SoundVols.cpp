/*
 * Holds the volume and switch values that Music and Sounder read, and carries changes to the
 * store. The music setters notify Music after storing, because it reads the new values back from
 * here. Effects need no such call: Sounder::snd reads them at each start.
 */
#include "engine/sound/SoundVols.h"

#include "engine/sound/Music.h"
#include "engine/system/Settings.h"

namespace engine::sound {

using engine::system::Settings;

void SoundVols::setMusicVol(double volume, bool save) {
    musVol = volume;
    if (save) saveSettings();
    Music::volSettingsChanged();
}

void SoundVols::setFXVol(double volume, bool save) {
    fxVol = volume;
    if (save) saveSettings();
}

void SoundVols::enableMusic(bool on, bool save) {
    musON = on;
    if (save) saveSettings();
    Music::volSettingsChanged();
}

void SoundVols::enableFX(bool on, bool save) {
    fxON = on;
    if (save) saveSettings();
}

void SoundVols::loadSettings() {
    // A volume outside 0..1 (an edited or damaged store) would show a frame the volume button
    // does not have: it is clamped.
    setFXVol(Settings::readNumberInRange("FXVOL", 1, 0, 1), false);
    setMusicVol(Settings::readNumberInRange("MUSVOL", 1, 0, 1), false);
    enableFX(Settings::readBool("FXENABLED", true), false);
    enableMusic(Settings::readBool("MUSENABLED", true), false);
}

void SoundVols::saveSettings() {
    // The last written values start at NOT_SAVED and loading leaves them alone, so the first save
    // writes all four settings.
    if (musVol != lastMusVol) {
        Settings::write("MUSVOL", musVol);
        lastMusVol = musVol;
    }
    if (fxVol != lastFxVol) {
        Settings::write("FXVOL", fxVol);
        lastFxVol = fxVol;
    }
    // The switches are compared as 0 or 1 so that NOT_SAVED can mark them as unwritten too.
    const double mus = musON ? 1 : 0, fx = fxON ? 1 : 0;
    if (lastMusON == NOT_SAVED || lastMusON != mus) {
        Settings::write("MUSENABLED", musON);
        lastMusON = mus;
    }
    if (lastFxON == NOT_SAVED || lastFxON != fx) {
        Settings::write("FXENABLED", fxON);
        lastFxON = fx;
    }
}

} // namespace engine::sound
