/*
 * Holds the state of one screen and resets it for reuse. Pre-construction restores the scene's
 * settings, the constructor restores its placement, and each update runs the scene's own logic
 * before its children. A change of music volume is passed on through one listener shared by all
 * scenes.
 */
#include "engine/MScene.h"

#include "engine/MButton.h"

namespace engine {

VELLORUM_REFLECT(engine::MScene, "engine.MScene", engine::MDisplayObjectContainer,
                 V_FIELD(bgR) V_FIELD(bgG) V_FIELD(bgB) V_FIELD(isStatic) V_FIELD(isNoStackable)
                     V_FIELD(faderType) V_FIELD(music_intro) V_FIELD(music_loop) V_FIELD(nameInLib)
                         V_SLOT(musicButton) V_SLOT(fxButton) V_FIELD(keepAvake) V_FIELD(isScrollable)
                             .prop(
                                 "music_volume", [](Self& s) { return s.getMusicVolume(); },
                                 [](Self& s, double v) { s.setMusicVolume(v); }))

std::function<void(MScene&, double)>& MScene::musicVolumeListener() {
    static std::function<void(MScene&, double)> l;
    return l;
}

void MScene::setMusicVolume(double v) {
    if (v == music_volume_) return;
    music_volume_ = v;
    // The new value is stored first, so a listener that reads the scene back sees it. Without a
    // listener the change is only stored.
    if (auto& l = musicVolumeListener()) l(*this, v);
}

void MScene::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    bgR = bgG = bgB = 0;
    isStatic = false;
    isNoStackable = false;
    faderType.clear();
    music_intro = music_loop = 0;
    // Written directly, not through setMusicVolume, so resetting a scene does not notify the
    // listener.
    music_volume_ = 1;
    nameInLib.clear();
    musicButton = fxButton = nullptr;
    keepAvake = false;
    isScrollable = false;
}

void MScene::constructor() {
    x = y = r = 0;
    scale = 1;
    scaleX = scaleY = 1;
    midX = midY = 0;
    alpha = 1;
    visible = true;
}

void MScene::updateInner() {
    update();
    updateChildsAndGlobalVars();
}

} // namespace engine
