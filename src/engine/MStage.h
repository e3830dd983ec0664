// The stage: the current scene, the stack of scenes waiting to be shown, the transition that runs
// while one scene replaces another, and at most one modal dialog over the current scene. Once per
// logic step it updates the scene and the transition; once per rendered frame it clears the screen
// and draws scene, dialog and transition. It routes pointer, touch and key notifications to the
// buttons and the current scene, and offers the question dialog, the exit question, the pause
// label and the wait panel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/system/State.h"

namespace engine {

class MDisplayObject;
class MDisplayObjectContainer;
class MScene;

class MStage {
  public:
    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        MScene* currentScene = nullptr;
        std::vector<MScene*> showStack; // the last one on top
        MDisplayObjectContainer* currentFader = nullptr;
        bool SHOOTTIME = false;
        MDisplayObjectContainer* modalDialog = nullptr;
        bool modalHidding = false;
        bool paused = false;
        std::function<void()> onExitCallback;
        std::function<void()> onModalDialogueHide;
        bool cursorPointer = false;
        double scrollX = 0;
        double scrollY = 0;
        double scrollX_now = 0;
        double scrollY_now = 0;
        double scrollX_prev = 0;
        double scrollY_prev = 0;
        double scrollFrequ = 0.3;
        double mouseDownX = 0;
        double mouseDownY = 0;
        bool downedInThisScene = false;
        MScene* trophyRoom = nullptr;
        bool listening = false;
        std::uint32_t trophyRoomLife = 0; // the kept room's recycle count when it was loaded
    };
    static inline State st;

    static inline auto& currentScene = st.currentScene;
    static inline auto& showStack = st.showStack;
    static inline auto& currentFader = st.currentFader;
    static inline auto& SHOOTTIME = st.SHOOTTIME;
    static inline auto& modalDialog = st.modalDialog;
    static inline auto& modalHidding = st.modalHidding;
    static inline auto& paused = st.paused;
    static inline auto& onExitCallback = st.onExitCallback;
    static inline auto& onModalDialogueHide = st.onModalDialogueHide;
    static inline auto& cursorPointer = st.cursorPointer;
    static inline auto& scrollX = st.scrollX;
    static inline auto& scrollY = st.scrollY;
    static inline auto& scrollX_now = st.scrollX_now;
    static inline auto& scrollY_now = st.scrollY_now;
    static inline auto& scrollX_prev = st.scrollX_prev;
    static inline auto& scrollY_prev = st.scrollY_prev;
    static inline auto& scrollFrequ = st.scrollFrequ;
    static inline auto& mouseDownX = st.mouseDownX;
    static inline auto& mouseDownY = st.mouseDownY;
    static inline auto& downedInThisScene = st.downedInThisScene;
    // The trophy room scene, loaded once and kept (null while the library has none). Every
    // showItSceneNow makes sure of it first, so that all achievements are registered before any
    // scene can award one.
    static inline auto& trophyRoom = st.trophyRoom;

    // Starts the input routing (the engine calls it at its initialisation).
    static void init();
    // Forgets every scene, dialog and transition without running their hooks (a fresh engine);
    // their objects go back to the free lists.
    static void reset();
    VELLORUM_STATE(MStage)
    // Puts an object and its subtree into the free lists without any hook.
    static void forgetTree(MDisplayObject* object);

    // --- scenes
    static void showItSceneNow(MScene* scene);
    static void showItSceneNow(const std::string& libName);
    static void showItSceneLater(MScene* scene);
    static void showItSceneLater(const std::string& libName);
    static void closeCurrentScene();
    static void closeAllScenes();
    // Pops and destroys stacked scenes from the top while the top one is of the class (qualified
    // name, e.g. "gameObjects.scenes.MapScene") or a subclass of it.
    static void closeAllScenesOfType(const std::string& qualifiedClassName);
    static void faderShoot();
    static void faderEnd();

    // --- dialogs
    static void showQuestion(const std::string& title, const std::string& text, const std::string& yesLabel,
                             std::function<void()> onYes = nullptr, const std::string& noLabel = "",
                             std::function<void()> onNo = nullptr);
    static void hideQuestion();
    static void makeItModal(MDisplayObjectContainer* dialog);
    static void modalDialogRemove();
    static void pause();
    static void showWaitScreen();
    static void exitQuestion();
    // The frame loop's dialog step: update a shown dialog, fade out a hiding one.
    static void modalDialogStep();

    static void openURL(const std::string& address);

    // --- the frame loop's parts
    static void updateGlobal();
    static void renderGlobal();

    // --- input routing (device pixels; `real` is false for the engine's own release at
    // deactivation, which is not a platform notification)
    static void onMouseDown(double rawX, double rawY, bool real = true);
    static void onMouseMove(double rawX, double rawY);
    static void onMouseUp(double rawX, double rawY, bool real = true);
    static void onKeyDown(int code);
    static void onTouchBegin(int id, double rawX, double rawY);
    static void onTouchMove(int id, double rawX, double rawY);
    static void onTouchEnd(int id);

    // The current scene's keep-awake wish (false without a scene).
    static bool currentSceneKeepsAwake();

    // Loads the trophy room if it is not there yet and sets its alpha to 1.
    static void ensureTrophyRoom();

  private:
    static inline auto& listening = st.listening;
    static inline auto& trophyRoomLife = st.trophyRoomLife;
    static void swap();
    static void hideProcessing(MScene* leaving);
    static void showProcessing();
    static void destroy(MDisplayObject* object);
};

} // namespace engine
