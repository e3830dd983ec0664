#include "engine/MEngineLinks.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/sound/Music.h"
#include "engine/sound/SoundVols.h"
#include "engine/system/Arith.h"
#include "engine/system/Keys.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/MT.h"
#include "engine/system/Reflect.h"
#include "engine/system/Settings.h"
#include "engine/system/text/MFont.h"

namespace engine::links {

std::function<MScene*(const std::string&)>& sceneSource() {
    static std::function<MScene*(const std::string&)> source;
    return source;
}

std::function<MDisplayObjectContainer*(const std::string&)>& objectSource() {
    static std::function<MDisplayObjectContainer*(const std::string&)> source;
    return source;
}

void connect() {
    system::Keys::init();
    sound::Music::isEngineActive = [] { return MEngine::active; };
    sound::Music::isDialogShown = [] { return MStage::modalDialog != nullptr; };
    sound::Music::currentScenePair = []() -> std::optional<std::pair<int, int>> {
        if (!MStage::currentScene) return std::nullopt;
        return std::make_pair(MStage::currentScene->music_intro, MStage::currentScene->music_loop);
    };
    MScene::musicVolumeListener() = [](MScene&, double factor) { sound::Music::setSceneMusVol(factor); };
}

// --- the font table (the first set-up, and tools that draw texts)
void readFonts(const std::string& text) {
    // A missing font file was reported when it was read; the game then runs without text.
    if (text.empty()) return;
    try {
        for (const std::string& problem : system::text::MFont::fromXML(text))
            system::problem("Font table: " + problem); // that font is refused, the others work
    } catch (const std::exception& e) {
        system::problem(std::string("Font table error: ") + e.what()); // texts stay blank; the game goes on
    }
    MTextField::resetFonts();
}

// --- scenes
MScene* loadScene(const std::string& name) {
    if (sceneSource()) return sceneSource()(name);
    if (!Lib::needInit) return Lib::loadScene(name);
    // Without a library every name gives an empty scene, as a name missing from it does.
    MScene* scene = system::ClassTable::make<MScene>();
    scene->nameInLib = name;
    scene->constructorInner();
    return scene;
}

MDisplayObjectContainer* loadObject(const std::string& name) {
    if (objectSource()) return objectSource()(name);
    auto& loader = MDisplayObjectContainer::libraryLoader();
    if (!loader) throw LibError("Library no contain object: \"" + name + "\"");
    MDisplayObject* object = loader(name);
    if (MDisplayObjectContainer* c = object ? object->asContainer() : nullptr) return c;
    if (!object) throw LibError("Library no contain object: \"" + name + "\"");
    const std::string cls = object->className();
    object->remove();
    throw LibError("Library object \"" + name + "\" is a " + cls +
                   ", not a container (the stage needs a container for it)");
}

bool hasScene(const std::string& name) {
    return sceneSource() || (!Lib::needInit && Lib::hasScene(name));
}

MScene* loadTrophyRoom() {
    static const std::string NAME = "trophyRoom";
    if (sceneSource()) return sceneSource()(NAME);
    if (Lib::needInit || !Lib::hasScene(NAME)) return nullptr;
    return Lib::loadScene(NAME);
}

// --- the scenes' volume buttons
namespace {

// Frames of the button's picture, from the texture store (the sprite may not have fetched its
// set yet when a scene is being shown).
int framesOf(MButton* button) {
    TextureSetRef set = system::MT::getAnim(button->animation);
    return set ? static_cast<int>(set->size()) : 0;
}

// One press moves a volume button to its next frame: frame k of n shows the volume k/(n-1); past
// the last frame the sound goes off at frame 0. A button with a single frame only switches.
void stepVolume(MButton* button, bool music) {
    using sound::SoundVols;
    const int n = framesOf(button);
    if (n < 2) {
        if (music)
            SoundVols::enableMusic(!SoundVols::musON);
        else
            SoundVols::enableFX(!SoundVols::fxON);
        return;
    }
    int next = button->frame + 1;
    if (next >= n) {
        next = 0;
        if (music)
            SoundVols::enableMusic(false);
        else
            SoundVols::enableFX(false);
    } else {
        const double volume = static_cast<double>(next) / (n - 1);
        if (music) {
            SoundVols::setMusicVol(volume);
            SoundVols::enableMusic(true);
        } else {
            SoundVols::setFXVol(volume);
            SoundVols::enableFX(true);
        }
    }
    button->frame = next;
}

void setUpVolumeButton(MButton* button, bool music) {
    if (!button) return;
    using sound::SoundVols;
    const bool on = music ? SoundVols::musON : SoundVols::fxON;
    const double volume = music ? SoundVols::musVol : SoundVols::fxVol;
    const int n = framesOf(button);
    button->frame = on && n > 1 ? arith::toInt((n - 1) * volume) : 0;
    button->callback = [button, music] { stepVolume(button, music); };
}

} // namespace

void setUpVolumeButtons(MScene& scene) {
    setUpVolumeButton(scene.musicButton, true);
    setUpVolumeButton(scene.fxButton, false);
}

std::string translate(const std::string& key) {
    return system::MLocale::inited() ? system::MLocale::g(key) : key;
}

// --- stores
void flushStores() {
    if (system::Settings::isOpen()) system::Settings::flush();
}

} // namespace engine::links
