// Sections: state and reset · scenes · steps and frames · dialogs · input routing.
#include "engine/MStage.h"

#include <algorithm>

#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngine.h"
#include "engine/MEngineLinks.h"
#include "engine/MScene.h"
#include "engine/MSlice9.h"
#include "engine/MTextField.h"
#include "engine/sound/Music.h"
#include "engine/system/Keys.h"
#include "engine/system/Log.h"
#include "engine/system/Reflect.h"
#include "engine/system/SureQuesion.h"
#include "engine/system/TouchPoint.h"
#include "platform/Platform.h"
#include "platform/RenderContext.h"

namespace engine {

// ---------------------------------------------------------------- state and reset

// The stage's members that call paths reach ("engine.MStage␞faderShoot", ...). The reference keeps
// the class record reachable for the whole run (the leak checker looks at exit).
system::ClassInfo* stageReflection = &system::reflect_detail::buildClass<MStage>(
    "engine.MStage", nullptr, false, [](system::ClassBuilder<MStage>& b) {
        using Self = MStage;
        // Call paths find members by these exact names. The two scene methods are overloaded, so
        // the casts below are needed to pick the versions taking a library name.
        b V_FIELD(SHOOTTIME) V_FIELD(modalHidding) V_FIELD(paused) V_FIELD(cursorPointer) V_FIELD(scrollX)
            V_FIELD(scrollY) V_FIELD(mouseDownX) V_FIELD(mouseDownY) V_FIELD(downedInThisScene)
                V_METHOD(closeCurrentScene) V_METHOD(closeAllScenes) V_METHOD(faderShoot) V_METHOD(faderEnd)
                    V_METHOD(hideQuestion) V_METHOD(modalDialogRemove) V_METHOD(pause)
                        V_METHOD(showWaitScreen) V_METHOD(exitQuestion) V_METHOD(openURL)
                            V_METHOD(closeAllScenesOfType)
                                .method("showItSceneNow",
                                        static_cast<void (*)(const std::string&)>(&MStage::showItSceneNow))
                                .method("showItSceneLater",
                                        static_cast<void (*)(const std::string&)>(&MStage::showItSceneLater));
    });

// Until this runs, and again after reset, each input handler returns at once.
void MStage::init() {
    listening = true;
}

// Works depth first. An object already in a free list is skipped, which matters when it is reached
// twice: during a transition the current scene can also be on showStack.
void MStage::forgetTree(MDisplayObject* object) {
    if (!object || object->isInFreeList()) return;
    if (MDisplayObjectContainer* c = object->asContainer()) {
        // The list is moved out first, so the loop does not depend on a container whose children
        // are being recycled.
        std::vector<MDisplayObject*> children = std::move(c->childrens);
        c->childrens.clear();
        for (MDisplayObject* child : children)
            forgetTree(child);
    }
    object->parent = nullptr;
    object->classInfo().recycle(object);
}

void MStage::reset() {
    // Everything held goes back to the free lists as it is, without hooks.
    if (modalDialog) forgetTree(modalDialog);
    if (currentFader) forgetTree(currentFader);
    for (MScene* s : showStack)
        forgetTree(s);
    if (currentScene) forgetTree(currentScene);
    if (trophyRoom && trophyRoom->recycleCount() == trophyRoomLife) forgetTree(trophyRoom);
    // Assigns into the same object, so the static references to its members stay valid.
    st = {};
}

void MStage::destroy(MDisplayObject* object) {
    if (object) object->remove();
}

bool MStage::currentSceneKeepsAwake() {
    return currentScene && currentScene->keepAvake;
}

// ---------------------------------------------------------------- scenes

void MStage::ensureTrophyRoom() {
    // The kept pointer can outlast the scene it was loaded for. The object may lie in a free list,
    // or have been taken out again for another use; the address is then the same, and only the
    // recycle count tells the difference.
    if (!trophyRoom || trophyRoom->isInFreeList() || trophyRoom->recycleCount() != trophyRoomLife) {
        trophyRoom = links::loadTrophyRoom();
        if (trophyRoom) trophyRoomLife = trophyRoom->recycleCount();
    }
    if (trophyRoom) trophyRoom->alpha = 1;
}

void MStage::showItSceneNow(const std::string& libName) {
    ensureTrophyRoom(); // before the new scene is built: it may award an achievement at once
    showItSceneNow(links::loadScene(libName));
}

// Puts the old scene under the new one and starts the transition, so closing the new scene later
// leads back. With A shown and B passed, the stack becomes A, B; swap takes B and leaves A alive
// because it is still stacked.
void MStage::showItSceneNow(MScene* scene) {
    ensureTrophyRoom();
    if (!scene) return;
    if (currentScene) {
        if (currentScene->isNoStackable)
            destroy(currentScene); // gone at once; the transition runs over its background colour
        else
            showStack.push_back(currentScene);
    } else {
        // This scene is not stacked, so swap destroys it when the new one takes over.
        currentScene = links::loadScene(""); // the empty black scene the first transition covers
    }
    showStack.push_back(scene);
    closeCurrentScene();
}

void MStage::showItSceneLater(const std::string& libName) {
    showItSceneLater(links::loadScene(libName));
}

void MStage::showItSceneLater(MScene* scene) {
    // Goes on top without starting a transition: the next closeCurrentScene shows the scene queued
    // last.
    if (scene) showStack.push_back(scene);
}

// Normally only starts a transition; the scenes change later, when faderShoot calls swap. The
// leaving scene's faderType picks the transition, with a default when it is empty.
void MStage::closeCurrentScene() {
    if (showStack.empty()) {
        system::log("can't close latest scene");
        return;
    }
    // A close requested from inside the swap, for example by a scene's onShow, changes scenes at
    // once under the transition already running instead of starting a second one.
    if (SHOOTTIME) {
        swap();
        return;
    }
    std::string faderName = "defaultFader";
    if (currentScene && !currentScene->faderType.empty()) faderName = currentScene->faderType;
    MDisplayObjectContainer* fader = links::loadObject(faderName);
    if (currentFader && currentFader != fader) {
        // A transition replaced before its end would never end: it goes now.
        MDisplayObjectContainer* old = currentFader;
        currentFader = nullptr;
        old->parent = nullptr;
        destroy(old);
    }
    if (!fader) return;
    // The parent is set by hand and the fader is not added to the scene's childrens: updateGlobal
    // and renderGlobal drive it. Whatever drops the fader must therefore clear the parent too.
    fader->parent = currentScene;
    currentFader = fader;
}

// Keeps the bottom scene as the one to show: with A, B, C stacked, C and B are destroyed and the
// transition leads to A.
void MStage::closeAllScenes() {
    while (showStack.size() > 1) {
        MScene* s = showStack.back();
        showStack.pop_back();
        destroy(s);
    }
    closeCurrentScene();
}

void MStage::closeAllScenesOfType(const std::string& qualifiedClassName) {
    system::ClassInfo* cls = system::ClassTable::find(qualifiedClassName);
    if (!cls) return;
    // Stops at the first scene of another class: from A, B, A, A only the upper two go. The
    // current scene is left alone, and no transition starts.
    while (!showStack.empty() && showStack.back()->isA(*cls)) {
        MScene* s = showStack.back();
        showStack.pop_back();
        destroy(s);
    }
}

void MStage::faderShoot() {
    if (!currentFader) return;
    // Marks the time of the swap so that closeCurrentScene, called from a scene's hooks, swaps
    // directly.
    SHOOTTIME = true;
    swap();
    SHOOTTIME = false;
}

void MStage::swap() {
    if (showStack.empty()) {
        system::log("can't close latest scene");
        return;
    }
    // The dialog lies over the leaving scene and has that scene as its parent, so it goes first.
    if (modalDialog) modalDialogRemove();
    MScene* leaving = currentScene;
    if (leaving) hideProcessing(leaving);
    // Tested before the pop below. A scene still stacked survives to be shown again, even when it
    // is itself the next one; after the pop it would be missing from the stack and be destroyed.
    if (leaving && std::find(showStack.begin(), showStack.end(), leaving) == showStack.end())
        destroy(leaving);
    currentScene = showStack.back();
    showStack.pop_back();
    showProcessing();
}

void MStage::faderEnd() {
    if (!currentFader) return;
    MDisplayObjectContainer* fader = currentFader;
    fader->parent = nullptr;
    // Cleared before destroy, so code run by the removal finds no transition. From here
    // sceneTakesInput can let the scene have input again.
    currentFader = nullptr;
    destroy(fader);
}

void MStage::hideProcessing(MScene* leaving) {
    // A static scene keeps its place in the music; others start it afresh next time.
    if (!leaving->isStatic) sound::Music::resetPosition(leaving->music_intro, leaving->music_loop);
    leaving->onHide();
    // Follows onHide, so that what the scene changes there is included.
    links::flushStores();
    MTextField::onSceneHide(); // text fields and panels forget the leaving scene
    MSlice9::onSceneHide();
    MButton::onSceneHide();
}

void MStage::showProcessing() {
    // The release of a press begun in the previous scene will not reach the new scene's onMouseUp.
    downedInThisScene = false;
    scrollX = scrollY = scrollX_now = scrollY_now = scrollX_prev = scrollY_prev = 0;
    mouseDownX = -10000; // a press made before the swap cannot click
    MScene* scene = currentScene;
    links::setUpVolumeButtons(*scene);
    scene->onShowRecursive();
    // Runs before onShow, so that hook finds global positions already computed.
    scene->recalcGlobalsRecursive();
    scene->onShow();
    MEngine::updateKeepAvake();
    // onShow may have closed this scene already. The nested swap has then started its successor's
    // music, which must not be replaced by this scene's.
    if (currentScene == scene) {
        sound::Music::setSceneMusVol(scene->getMusicVolume());
        sound::Music::playMusic(scene->music_intro, scene->music_loop);
    }
}

// ---------------------------------------------------------------- steps and frames

namespace {

// Steps to 0 without passing it: 1 by 0.3 gives 0.7, 0.4, 0.1, 0.
double towardZero(double v, double by) {
    if (v > by) return v - by;
    if (v < -by) return v + by;
    return 0;
}

} // namespace

void MStage::updateGlobal() {
    if (!system::Keys::is_click) {
        // After the release the scroll speed runs out by scrollFrequ per step.
        scrollX = towardZero(scrollX, scrollFrequ);
        scrollY = towardZero(scrollY, scrollFrequ);
    } else {
        // While pressed, each step covers half of the remaining distance, which smooths the drag:
        // a move of 8 gives 4, then 2, then 1.
        scrollX = (scrollX_now - scrollX_prev) / 2;
        scrollX_prev += scrollX;
        scrollY = (scrollY_now - scrollY_prev) / 2;
        scrollY_prev += scrollY;
    }
    // Asked before the button list is cleared on the next line.
    cursorPointer = MButton::buttonUnderMouse() != nullptr;
    MButton::clearAllButtonsList();
    // A dialog or an inactive engine halts the scene, but the transition below keeps stepping.
    if (MEngine::active && !modalDialog && currentScene) currentScene->updateInner();
    if (currentFader) currentFader->updateInner();
}

void MStage::renderGlobal() {
    platform::RenderContext* context = MEngine::renderContext();
    if (!context || context->disposed()) return;
    if (currentScene)
        context->clear(currentScene->bgR, currentScene->bgG, currentScene->bgB, 1);
    else
        context->clear(0, 0, 0, 1);
    // Later draws lie on top, so the transition covers the dialog as well as the scene.
    if (currentScene) currentScene->renderInner();
    if (modalDialog) modalDialog->renderInner();
    if (currentFader) currentFader->renderInner();
    context->present();
}

// ---------------------------------------------------------------- dialogs

void MStage::makeItModal(MDisplayObjectContainer* dialog) {
    // A press made before the dialog opened must not count as a click afterwards.
    mouseDownX = -10000;
    // Comes before the null test: even when the new dialog could not be loaded, the old one is
    // closed.
    if (modalDialog) modalDialogRemove();
    modalHidding = false;
    if (!dialog) return;
    modalDialog = dialog;
    dialog->parent = currentScene;
    MButton::onSceneHide();
    sound::Music::volSettingsChanged();
}

void MStage::modalDialogRemove() {
    paused = false;
    if (modalDialog) {
        MButton::onSceneHide();
        MDisplayObjectContainer* dialog = modalDialog;
        // Cleared before destroy, so a call back into this class during the removal sees no dialog
        // and cannot remove it twice.
        modalDialog = nullptr;
        dialog->parent = nullptr;
        destroy(dialog);
    }
    modalHidding = false;
    sound::Music::volSettingsChanged();
}

// Only starts the fade; modalDialogStep removes the dialog at its end. The modalHidding test lets
// the callback run once per dialog.
void MStage::hideQuestion() {
    if (!modalDialog || modalHidding) return;
    system::SureQuesion::retire(modalDialog);
    modalHidding = true;
    if (onModalDialogueHide) onModalDialogueHide();
}

void MStage::showQuestion(const std::string& title, const std::string& text, const std::string& yesLabel,
                          std::function<void()> onYes, const std::string& noLabel,
                          std::function<void()> onNo) {
    MDisplayObjectContainer* dialog = links::loadObject("sureQuestion");
    // Without the library object nothing changes, and a dialog already shown stays.
    if (!dialog) return;
    makeItModal(dialog);
    system::SureQuesion::init(dialog, title, text, yesLabel, std::move(onYes), noLabel, std::move(onNo));
}

void MStage::showWaitScreen() {
    makeItModal(links::loadObject("waitPanel"));
}

void MStage::pause() {
    // An open dialog blocks the pause label, while one that is already fading is replaced by it.
    if (modalDialog && !modalHidding) return;
    MDisplayObjectContainer* label = links::loadObject("pauseLabel");
    if (!label) return;
    makeItModal(label);
    // Set after makeItModal, which clears the flag when it removes a previous dialog.
    paused = true;
}

void MStage::exitQuestion() {
    showQuestion(
        links::translate("SUREEXIT_TITLE"), links::translate("SUREEXIT_TEXT"), "YES",
        [] {
            // The engine is looked up when the answer is given, not when the question is shown.
            if (MEngine::instance) MEngine::instance->onTerminateInner();
        },
        "NO", nullptr);
}

void MStage::modalDialogStep() {
    if (!modalDialog) return;
    modalDialog->updateInner();
    // Tested again because the update may have removed the dialog. From alpha 1 the fade takes
    // about ten steps.
    if (modalDialog && modalHidding) {
        modalDialog->alpha -= 0.1;
        if (!(modalDialog->alpha > 0)) modalDialogRemove();
    }
}

void MStage::openURL(const std::string& address) {
    try {
        if (platform::Platform* p = MEngine::platform()) p->openURL(address, "_blank");
    } catch (...) {
        // opening an address never disturbs the game
    }
}

// ---------------------------------------------------------------- input routing

namespace {

// Guards the scene's own pointer handlers; MButton is still told of mouse events during dialogs
// and transitions.
bool sceneTakesInput() {
    return !MStage::modalDialog && MStage::currentScene && !MStage::currentFader;
}

// Takes off the shift, then the scale: raw 250 with shift 50 and multiplier 2 gives 100.
double logicalX(double raw) {
    return (raw - MEngine::XSHIFT) / MEngine::sizeMultiplier;
}
double logicalY(double raw) {
    return (raw - MEngine::YSHIFT) / MEngine::sizeMultiplier;
}

} // namespace

void MStage::onMouseDown(double rawX, double rawY, bool real) {
    if (!listening) return;
    MEngine::updateMousePos(rawX, rawY);
    mouseDownX = MEngine::mouseX;
    mouseDownY = MEngine::mouseY;
    MButton::onMouseDown();
    // Asked after the buttons have run, since a button may just have opened a dialog or started a
    // transition, and the scene must then not get the press.
    if (sceneTakesInput()) {
        // Both ends start at the press point, so scrolling does not jump from the previous drag's
        // position.
        scrollX_now = scrollX_prev = MEngine::mouseX;
        scrollY_now = scrollY_prev = MEngine::mouseY;
        downedInThisScene = true;
        currentScene->onMouseDown(MEngine::mouseX, MEngine::mouseY);
    } else if (paused && real) {
        // A real press anywhere lifts the pause; one with real false leaves it in place.
        MEngine::active = true;
        modalDialogRemove();
        system::Keys::resetAll();
    }
}

void MStage::onMouseMove(double rawX, double rawY) {
    if (!listening) return;
    MEngine::updateMousePos(rawX, rawY);
    MButton::onMouseMove();
    if (sceneTakesInput()) {
        // Movement without a press does not scroll, but the scene still hears of it.
        if (system::Keys::is_click) {
            scrollX_now = MEngine::mouseX;
            scrollY_now = MEngine::mouseY;
        }
        currentScene->onMouseMove(MEngine::mouseX, MEngine::mouseY);
    }
}

void MStage::onMouseUp(double rawX, double rawY, bool) {
    if (!listening) return;
    MEngine::updateMousePos(rawX, rawY);
    MButton::onMouseUp();
    // The scene gets a release only for a press it received itself.
    if (sceneTakesInput() && downedInThisScene) {
        downedInThisScene = false;
        currentScene->onMouseUp(MEngine::mouseX, MEngine::mouseY);
    }
}

void MStage::onKeyDown(int code) {
    if (!listening) return;
    if (code == platform::key::Back) code = platform::key::Escape;
    // A dialog takes all keys and reacts only to Escape, or to Back, which was turned into Escape
    // above.
    if (modalDialog) {
        if (code == platform::key::Escape) system::SureQuesion::backPressed(modalDialog);
        return;
    }
    // With nothing stacked there is no scene to go back to, so Escape asks about leaving, even
    // during a transition. Otherwise the key goes to the scene.
    if (code == platform::key::Escape && showStack.empty()) {
        exitQuestion();
        return;
    }
    if (currentScene && !currentFader) {
        MScene* scene = currentScene;
        scene->onKeyDown(code);
        MButton::onKeyDown(code);
    }
}

void MStage::onTouchBegin(int id, double rawX, double rawY) {
    if (!listening) return;
    // The pointer position is updated first, so that buttonUnderMouse answers for this touch.
    // Unlike mouse events, touches are recorded without asking sceneTakesInput.
    MEngine::updateMousePos(rawX, rawY);
    system::TouchPoint::touchBegin(id, logicalX(rawX), logicalY(rawY), MButton::buttonUnderMouse());
}

void MStage::onTouchMove(int id, double rawX, double rawY) {
    if (!listening) return;
    MEngine::updateMousePos(rawX, rawY);
    system::TouchPoint::touchMove(id, logicalX(rawX), logicalY(rawY));
}

void MStage::onTouchEnd(int id) {
    if (!listening) return;
    system::TouchPoint::touchEnd(id);
}

} // namespace engine
