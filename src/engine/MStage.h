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

namespace engine {

class MDisplayObject;
class MDisplayObjectContainer;
class MScene;

class MStage {
  public:
    static MScene* currentScene;
    static std::vector<MScene*> showStack; // the last one on top
    static MDisplayObjectContainer* currentFader;
    static bool SHOOTTIME;
    static MDisplayObjectContainer* modalDialog;
    static bool modalHidding;
    static bool paused;
    static std::function<void()> onExitCallback;
    static std::function<void()> onModalDialogueHide;
    static bool cursorPointer;
    static double scrollX, scrollY;
    static double scrollX_now, scrollY_now, scrollX_prev, scrollY_prev;
    static double scrollFrequ;
    static double mouseDownX, mouseDownY;
    static bool downedInThisScene;
    // The trophy room scene, loaded once and kept (null while the library has none). Every
    // showItSceneNow makes sure of it first, so that all achievements are registered before any
    // scene can award one.
    static MScene* trophyRoom;

    // Starts the input routing (the engine calls it at its initialisation).
    static void init();
    // Forgets every scene, dialog and transition without running their hooks (a fresh engine);
    // their objects go back to the free lists.
    static void reset();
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
    static bool listening;
    static std::uint32_t trophyRoomLife; // the kept room's recycle count when it was loaded
    static void swap();
    static void hideProcessing(MScene* leaving);
    static void showProcessing();
    static void destroy(MDisplayObject* object);
};

} // namespace engine
