#include "engine/MEngineLinks.h"

#include <stdexcept>

#include "engine/MButton.h"
#include "engine/system/TouchPoint.h"

#include "engine/Lib.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MSlice9.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/sound/Music.h"
#include "engine/sound/SoundVols.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Arith.h"
#include "engine/system/Keys.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/MT.h"
#include "engine/system/Reflect.h"
#include "engine/system/Settings.h"
#include "engine/system/text/MFont.h"
#include "platform/Audio.h"
#include "platform/Platform.h"

namespace engine::links {

namespace {

// Runs a method of no argument by name when the object's class has one.
bool invokeIfThere(MDisplayObject* object, const char* method) {
    if (!object) return false;
    const system::MethodInfo* m = object->classInfo().findMethod(method);
    if (!m || m->arity != 0 || m->isStatic) return false;
    m->invoke(object, nullptr);
    return true;
}

} // namespace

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

// --- first render-context set-up
// An engine started without data (the engine's own tests) has no texts to read:
// each step then leaves its part empty, as it was before any data.
void readTextTable(const std::string& text) {
    if (text.empty()) return;
    if (platform::Platform* p = MEngine::platform()) system::MLocale::deviceLanguage = p->language();
    system::MLocale::init(text);
}
void readRegistries(const std::string& textures, const std::string& classes, const std::string& sounds) {
    if (!textures.empty()) reest::Reests::greest.fromXML(textures);
    if (!classes.empty()) reest::Reests::oreest.fromXML(classes);
    if (!sounds.empty()) reest::Reests::sreest.fromXML(sounds);
}
void readReflections(const std::string& text) {
    if (!text.empty()) Lib::reflectionsFromXML(text);
}
void resolveRegistries() {
    Lib::resolveRegistries();
}
void readLibraries(const std::string& scenes, const std::string& objects) {
    if (!scenes.empty() || !objects.empty())
        Lib::fromXML(scenes.empty() ? "<scenes/>" : scenes, objects.empty() ? "<objects/>" : objects);
}
void createTextures() {
    system::MT::initAll();
}
void setUpSoundTable() {
    sound::Sounder::initAllSounds();
}
void readFonts(const std::string& text) {
    // A missing font file was reported when it was read; the game then runs without text.
    if (text.empty()) return;
    try {
        system::text::MFont::fromXML(text);
    } catch (const std::exception& e) {
        system::problem(std::string("Font table error: ") + e.what()); // texts stay blank; the game goes on
    }
    MTextField::resetFonts();
}

// --- frames and the background
void soundFrameTick() {
    // Without a device the loopback mixer only moves when asked: one display frame of sound.
    if (platform::Audio::mode() == platform::Audio::Mode::Loopback) {
        static std::vector<float> frame(platform::Audio::LOOPBACK_RATE / MEngine::fps);
        platform::Audio::render(frame.data(), static_cast<int>(frame.size()));
    }
    sound::Sounder::onFrame();
}
void musicDeactivate() {
    sound::Music::deactivate();
}
void musicActivate() {
    sound::Music::activate();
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
void musicResetPosition(MScene& scene) {
    sound::Music::resetPosition(scene.music_intro, scene.music_loop);
}
void musicRecomputeVolume() {
    sound::Music::volSettingsChanged();
}
void musicPlayScene(MScene& scene) {
    sound::Music::setSceneMusVol(scene.getMusicVolume());
    sound::Music::playMusic(scene.music_intro, scene.music_loop);
}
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
void dropPerSceneState() {
    MTextField::onSceneHide();
    MSlice9::onSceneHide();
}
std::string translate(const std::string& key) {
    return system::MLocale::inited() ? system::MLocale::g(key) : key;
}

// --- input
void keysDown(int code) {
    MEngine::keyPresed = system::Keys::keyDown(code);
}
void keysUp(int code) {
    system::Keys::keyUp(code);
}
void keysPointer(bool pressed) {
    if (pressed)
        system::Keys::pointerDown();
    else
        system::Keys::pointerUp();
}
bool keysIsClick() {
    return system::Keys::is_click;
}
void keysResetAll() {
    system::Keys::resetAll();
}
void touchBegin(int id, double x, double y) {
    system::TouchPoint::touchBegin(id, x, y, MButton::buttonUnderMouse());
}
void touchMove(int id, double x, double y) {
    system::TouchPoint::touchMove(id, x, y);
}
void touchEnd(int id) {
    system::TouchPoint::touchEnd(id);
}
void touchClear() {
    system::TouchPoint::clear();
}
void buttonsMouseDown() {
    MButton::onMouseDown();
}
void buttonsMouseMove() {
    MButton::onMouseMove();
}
void buttonsMouseUp() {
    MButton::onMouseUp();
}
void buttonsKeyDown(int code) {
    MButton::onKeyDown(code);
}
bool buttonUnderMouse() {
    return MButton::buttonUnderMouse() != nullptr;
}
void buttonsClearList() {
    MButton::clearAllButtonsList();
}
void buttonsSceneHide() {
    MButton::onSceneHide();
}
void buttonOutAndDisable(MDisplayObject* button) {
    invokeIfThere(button, "onOut");
    invokeIfThere(button, "disable");
}
void buttonClick(MDisplayObject* button) {
    invokeIfThere(button, "executeOnClick");
}
void setButtonCallback(MDisplayObject* button, std::function<void()> callback) {
    if (auto* b = dynamic_cast<MButton*>(button)) b->callback = std::move(callback);
}
namespace {
// Text fields show texts; any other object with a stored "text" field gets the text there.
void showText(MDisplayObject* object, const std::string& text, bool translatable) {
    if (!object) return;
    if (auto* f = dynamic_cast<MTextField*>(object)) {
        if (translatable)
            f->setTranslatableText(text);
        else
            f->setText(text);
        return;
    }
    const system::FieldInfo* field = object->classInfo().findField("text");
    if (field && !field->readOnly && field->set) field->set(object, system::Value(text));
}
} // namespace

bool setButtonLabel(MDisplayObject* button, const std::string& translatableText) {
    if (!button || !button->classInfo().findField("label")) return false;
    system::Value label = button->classInfo().getField(button, "label");
    MDisplayObject* caption = label.as<MDisplayObject>();
    if (!caption) return false;
    showText(caption, translatableText, true);
    return true;
}
void setText(MDisplayObject* textField, const std::string& text) {
    showText(textField, text, false);
}
void disableButton(MDisplayObject* button) {
    invokeIfThere(button, "disable");
}

// --- stores
void flushStores() {
    if (system::Settings::isOpen()) system::Settings::flush();
}

} // namespace engine::links
