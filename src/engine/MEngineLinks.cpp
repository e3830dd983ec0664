#include "engine/MEngineLinks.h"

#include "engine/MButton.h"
#include "engine/MEngine.h"
#include "engine/system/Keys.h"
#include "engine/system/TouchPoint.h"

#include <stdexcept>

#include "engine/MDisplayObjectContainer.h"
#include "engine/MScene.h"
#include "engine/system/Reflect.h"

namespace engine::links {

std::function<MScene*(const std::string&)>& sceneSource() {
    static std::function<MScene*(const std::string&)> source;
    return source;
}

std::function<MDisplayObjectContainer*(const std::string&)>& objectSource() {
    static std::function<MDisplayObjectContainer*(const std::string&)> source;
    return source;
}

// --- first render-context set-up
void readTextTable(const std::string&) {}
void readRegistries(const std::string&, const std::string&, const std::string&) {}
void readReflections(const std::string&) {}
void resolveRegistries() {}
void readLibraries(const std::string&, const std::string&) {}
void createTextures() {}
void setUpSoundTable() {}
void readFonts(const std::string&) {}

// --- frames and the background
void soundFrameTick() {}
void musicDeactivate() {}
void musicActivate() {}

// --- scenes
MScene* loadScene(const std::string& name) {
    if (sceneSource()) return sceneSource()(name);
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
void musicResetPosition(MScene&) {}
void musicRecomputeVolume() {}
void musicPlayScene(MScene&) {}
void setUpVolumeButtons(MScene&) {}
void dropPerSceneState() {}
std::string translate(const std::string& key) { return key; }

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
void buttonOutAndDisable(MDisplayObject*) {}
void buttonClick(MDisplayObject*) {}
void setButtonCallback(MDisplayObject* button, std::function<void()> callback) {
    if (auto* b = dynamic_cast<MButton*>(button)) b->callback = std::move(callback);
}
void setButtonLabel(MDisplayObject*, const std::string&) {}
void setText(MDisplayObject*, const std::string&) {}
void disableButton(MDisplayObject*) {}

// --- stores
void flushStores() {}

}  // namespace engine::links
