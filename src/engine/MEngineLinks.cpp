#include "engine/MEngineLinks.h"

#include <stdexcept>

#include "engine/MDisplayObjectContainer.h"
#include "engine/MScene.h"
#include "engine/MSlice9.h"
#include "engine/MTextField.h"
#include "engine/system/Log.h"
#include "engine/system/Reflect.h"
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

// --- first render-context set-up
void readTextTable(const std::string&) {}
void readRegistries(const std::string&, const std::string&, const std::string&) {}
void readReflections(const std::string&) {}
void resolveRegistries() {}
void readLibraries(const std::string&, const std::string&) {}
void createTextures() {}
void setUpSoundTable() {}
void readFonts(const std::string& text) {
    try {
        system::text::MFont::fromXML(text);
    } catch (const std::exception& e) {
        system::log(std::string("Font table error: ") + e.what()); // texts stay blank; the game goes on
    }
    MTextField::resetFonts();
}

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
void dropPerSceneState() {
    MTextField::onSceneHide();
    MSlice9::onSceneHide();
}
std::string translate(const std::string& key) { return key; }

// --- input
void keysDown(int) {}
void keysUp(int) {}
void keysPointer(bool) {}
bool keysIsClick() { return false; }
void keysResetAll() {}
void touchBegin(int, double, double) {}
void touchMove(int, double, double) {}
void touchEnd(int) {}
void touchClear() {}
void buttonsMouseDown() {}
void buttonsMouseMove() {}
void buttonsMouseUp() {}
void buttonsKeyDown(int) {}
bool buttonUnderMouse() { return false; }
void buttonsClearList() {}
void buttonsSceneHide() {}
void buttonOutAndDisable(MDisplayObject*) {}
void buttonClick(MDisplayObject*) {}
void setButtonCallback(MDisplayObject*, std::function<void()>) {}
void setButtonLabel(MDisplayObject*, const std::string&) {}
void setText(MDisplayObject* textField, const std::string& text) {
    if (auto* f = dynamic_cast<MTextField*>(textField)) f->setText(text);
}
void disableButton(MDisplayObject*) {}

// --- stores
void flushStores() {}

}  // namespace engine::links
