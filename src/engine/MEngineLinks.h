// The frame loop's and the stage's calls into the other subsystems, gathered in one place so that
// each subsystem adds its one call here. Every function is safe to call at any time.
#pragma once

#include <functional>
#include <string>

namespace engine {

class MDisplayObject;
class MDisplayObjectContainer;
class MScene;

namespace links {

// The engine's initialisation: the key and pointer flags start listening, the music learns how to
// ask for the engine's state.
void connect();

// --- first render-context set-up, in this order
void readTextTable(const std::string& text);
void readRegistries(const std::string& textures, const std::string& classes, const std::string& sounds);
void readReflections(const std::string& text);
void resolveRegistries();
void readLibraries(const std::string& scenes, const std::string& objects);
void createTextures(); // at every set-up
void setUpSoundTable();
void readFonts(const std::string& text);

// --- frames and the background
void soundFrameTick();
void musicDeactivate();
void musicActivate();

// --- scenes
MScene* loadScene(const std::string& name); // the library's scene of that name
bool hasScene(const std::string& name);     // loadScene would build a scene of that name (not an empty one)
MDisplayObjectContainer* loadObject(const std::string& name); // a constructed library object
// The library's scene "trophyRoom", constructed; null when the library has no such scene.
MScene* loadTrophyRoom();
void musicResetPosition(MScene& scene);
void musicRecomputeVolume();
void musicPlayScene(MScene& scene); // the scene's volume factor, then its intro and loop
void setUpVolumeButtons(MScene& scene);
void dropPerSceneState(); // text fields and panels forget the leaving scene
std::string translate(const std::string& key);

// --- input: key and pointer flags, touch points, buttons
void keysDown(int code);
void keysUp(int code);
void keysPointer(bool pressed);
bool keysIsClick();
void keysResetAll();
void touchBegin(int id, double x, double y); // owner: the button under the pointer
void touchMove(int id, double x, double y);
void touchEnd(int id);
void touchClear();
void buttonsMouseDown();
void buttonsMouseMove();
void buttonsMouseUp();
void buttonsKeyDown(int code);
bool buttonUnderMouse();
void buttonsClearList();
void buttonsSceneHide();
// The question dialog's buttons: leave the hover look and stop taking clicks.
void buttonOutAndDisable(MDisplayObject* button);
// Clicks a button as a click by the pointer would (callback, call path, sound).
void buttonClick(MDisplayObject* button);
// Button look-ups and set-up used by the question dialog.
void setButtonCallback(MDisplayObject* button, std::function<void()> callback);
// False when the button has no caption to show the text.
bool setButtonLabel(MDisplayObject* button, const std::string& translatableText);
void setText(MDisplayObject* textField, const std::string& text);
void disableButton(MDisplayObject* button);

// --- stores
void flushStores();

} // namespace links
} // namespace engine

namespace engine::links {

// Where scenes and library objects come from: the object library unless a test puts its own
// builders here (a builder returns a constructed tree; an unknown name may throw).
std::function<MScene*(const std::string&)>& sceneSource();
std::function<MDisplayObjectContainer*(const std::string&)>& objectSource();

} // namespace engine::links
