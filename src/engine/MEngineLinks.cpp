#include "engine/MEngineLinks.h"

#include <stdexcept>

#include "engine/MButton.h"
#include "engine/system/TouchPoint.h"

#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MSlice9.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/sound/Music.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Keys.h"
#include "engine/system/MLocale.h"
#include "engine/system/MT.h"
#include "engine/system/Reflect.h"
#include "engine/system/Settings.h"
#include "engine/system/text/MFont.h"
#include "engine/Lib.h"
#include "engine/reest/Reests.h"
#include "platform/Platform.h"
#include "engine/system/Log.h"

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

}  // namespace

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
void readTextTable(const std::string& text) {
    if (platform::Platform* p = MEngine::platform()) system::MLocale::deviceLanguage = p->language();
    system::MLocale::init(text);
}
void readRegistries(const std::string& textures, const std::string& classes, const std::string& sounds) {
    reest::Reests::greest.fromXML(textures);
    reest::Reests::oreest.fromXML(classes);
    reest::Reests::sreest.fromXML(sounds);
}
void readReflections(const std::string& text) { Lib::reflectionsFromXML(text); }
void resolveRegistries() { Lib::resolveRegistries(); }
void readLibraries(const std::string& scenes, const std::string& objects) { Lib::fromXML(scenes, objects); }
void createTextures() { system::MT::initAll(); }
void setUpSoundTable() { sound::Sounder::initAllSounds(); }
void readFonts(const std::string& text) {
    // A missing font file was reported when it was read; the game then runs without text.
    if (text.empty()) return;
    try {
        system::text::MFont::fromXML(text);
    } catch (const std::exception& e) {
        system::log(std::string("Font table error: ") + e.what()); // texts stay blank; the game goes on
    }
    MTextField::resetFonts();
}

// --- frames and the background
void soundFrameTick() { sound::Sounder::onFrame(); }
void musicDeactivate() { sound::Music::deactivate(); }
void musicActivate() { sound::Music::activate(); }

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
    if (auto& loader = MDisplayObjectContainer::libraryLoader()) {
        MDisplayObject* object = loader(name);
        if (MDisplayObjectContainer* c = object ? object->asContainer() : nullptr) return c;
        if (object) object->remove();
    }
    throw std::runtime_error("Library no contain object: " + name);
}

void ensureTrophyRoom() {}
void musicResetPosition(MScene& scene) { sound::Music::resetPosition(scene.music_intro, scene.music_loop); }
void musicRecomputeVolume() { sound::Music::volSettingsChanged(); }
void musicPlayScene(MScene& scene) {
    sound::Music::setSceneMusVol(scene.getMusicVolume());
    sound::Music::playMusic(scene.music_intro, scene.music_loop);
}
void setUpVolumeButtons(MScene&) {}
void dropPerSceneState() {
    MTextField::onSceneHide();
    MSlice9::onSceneHide();
}
std::string translate(const std::string& key) {
    return system::MLocale::inited() ? system::MLocale::g(key) : key;
}

// --- input
void keysDown(int code) { MEngine::keyPresed = system::Keys::keyDown(code); }
void keysUp(int code) { system::Keys::keyUp(code); }
void keysPointer(bool pressed) {
    if (pressed)
        system::Keys::pointerDown();
    else
        system::Keys::pointerUp();
}
bool keysIsClick() { return system::Keys::is_click; }
void keysResetAll() { system::Keys::resetAll(); }
void touchBegin(int id, double x, double y) { system::TouchPoint::touchBegin(id, x, y, MButton::buttonUnderMouse()); }
void touchMove(int id, double x, double y) { system::TouchPoint::touchMove(id, x, y); }
void touchEnd(int id) { system::TouchPoint::touchEnd(id); }
void touchClear() { system::TouchPoint::clear(); }
void buttonsMouseDown() { MButton::onMouseDown(); }
void buttonsMouseMove() { MButton::onMouseMove(); }
void buttonsMouseUp() { MButton::onMouseUp(); }
void buttonsKeyDown(int code) { MButton::onKeyDown(code); }
bool buttonUnderMouse() { return MButton::buttonUnderMouse() != nullptr; }
void buttonsClearList() { MButton::clearAllButtonsList(); }
void buttonsSceneHide() { MButton::onSceneHide(); }
void buttonOutAndDisable(MDisplayObject* button) {
    invokeIfThere(button, "onOut");
    invokeIfThere(button, "disable");
}
void buttonClick(MDisplayObject* button) { invokeIfThere(button, "executeOnClick"); }
void setButtonCallback(MDisplayObject* button, std::function<void()> callback) {
    if (auto* b = dynamic_cast<MButton*>(button)) b->callback = std::move(callback);
}
void setButtonLabel(MDisplayObject* button, const std::string& translatableText) {
    if (!button || !button->classInfo().findField("label")) return;
    system::Value label = button->classInfo().getField(button, "label");
    if (auto* field = label.as<MDisplayObject>()) setText(field, translatableText);
}
void setText(MDisplayObject* textField, const std::string& text) {
    if (!textField) return;
    const system::FieldInfo* f = textField->classInfo().findField("text");
    if (f && !f->readOnly && f->set) f->set(textField, system::Value(text));
}
void disableButton(MDisplayObject* button) { invokeIfThere(button, "disable"); }

// --- stores
void flushStores() {
    if (system::Settings::isOpen()) system::Settings::flush();
}

}  // namespace engine::links
