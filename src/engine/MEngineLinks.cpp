#include "engine/MEngineLinks.h"

#include <stdexcept>

#include "engine/MDisplayObjectContainer.h"
#include "engine/MScene.h"
#include "engine/system/MLocale.h"
#include "engine/system/Reflect.h"
#include "engine/system/Settings.h"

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
std::string translate(const std::string& key) {
    return system::MLocale::inited() ? system::MLocale::g(key) : key;
}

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
void buttonOutAndDisable(MDisplayObject* button) {
    invokeIfThere(button, "onOut");
    invokeIfThere(button, "disable");
}
void buttonClick(MDisplayObject* button) { invokeIfThere(button, "executeOnClick"); }
void setButtonCallback(MDisplayObject*, std::function<void()>) {}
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
