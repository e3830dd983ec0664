// Where the stage gets its scenes and library objects (the object library, or a test's own
// builders), the scenes' volume buttons, and the hooks through which lower parts of the engine
// ask higher ones (the music asks whether the engine is active and which scene plays). Every
// function is safe to call at any time.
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

// --- the font table: read it (a font that does not read is refused and reported, the others
// serve) and let the text fields take the fonts; an empty text leaves the game without text
void readFonts(const std::string& text);

// --- scenes and library objects
MScene* loadScene(const std::string& name); // the library's scene of that name
bool hasScene(const std::string& name);     // loadScene would build a scene of that name (not an empty one)
MDisplayObjectContainer* loadObject(const std::string& name); // a constructed library object
// The library's scene "trophyRoom", constructed; null when the library has no such scene.
MScene* loadTrophyRoom();

// --- a scene being shown
void setUpVolumeButtons(MScene& scene);        // its music and effects buttons show and step the volumes
std::string translate(const std::string& key); // the key itself before a text table is read

// --- stores
void flushStores(); // when the stores are open

} // namespace links
} // namespace engine

namespace engine::links {

// Where scenes and library objects come from: the object library unless a test puts its own
// builders here (a builder returns a constructed tree; an unknown name may throw).
std::function<MScene*(const std::string&)>& sceneSource();
std::function<MDisplayObjectContainer*(const std::string&)>& objectSource();

} // namespace engine::links
