// The library of prototypes every scene and object of the game is built from.
//
// Two files hold named prototypes (scenes and objects); the reflection file says
// which fields of each class are stored. Building takes objects from the
// per-class free lists, sets the stored fields by name, hands timelines and tile
// maps to their classes, builds the children, links named children into their
// parent's slots, replaces reference nodes and runs the constructors.
#pragma once

#include "engine/LibRecords.h"
#include "engine/system/State.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

namespace system {
class ClassInfo;
class Reflected;
} // namespace system

class MDisplayObject;
class MDisplayObjectContainer;
class MScene;

class Lib {
  public:
    // Containers brought in by "noContainer" references, whose children move to
    // their parent when the scene being loaded is complete. Each remembers the
    // container's recycle count: a container destroyed and handed out again in the
    // meantime is another object and is left alone.
    struct QueuedMove {
        MDisplayObjectContainer* container;
        std::uint32_t recycles;
    };
    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        PrototypeMap scenes;
        PrototypeMap objects;
        std::map<std::string, MScene*> staticScenes;
        std::map<int, ReflectionRecord> reflections;
        std::vector<QueuedMove> innerConstructors;
        std::vector<std::string> building;
        bool needInit = true;
    };
    static inline State st;

    static inline auto& scenes = st.scenes;
    static inline auto& objects = st.objects;
    static inline auto& staticScenes = st.staticScenes;
    static inline auto& reflections = st.reflections;
    static inline auto& innerConstructors = st.innerConstructors;
    // Object prototypes being built right now, outermost first: a reference that
    // comes back to one of them is a loop.
    static inline auto& building = st.building;
    static inline auto& needInit = st.needInit;

    // How a class takes the timeline ("tl") or tile map ("tm") text of its
    // prototypes, and gives it back when an object is taken back. `apply` gets
    // null when the prototype has none. Found by the object's class or its bases.
    struct Attachment {
        std::function<void(system::Reflected*, const std::string* text)> apply;
        std::function<std::optional<std::string>(system::Reflected*)> take;
    };
    static void setTimelineHandler(const system::ClassInfo& cls, Attachment a);
    static void setTileMapHandler(const system::ClassInfo& cls, Attachment a);

    static void reflectionsFromXML(const std::string& xmlText);
    // Reads both prototype files; only the first call has an effect.
    static void fromXML(const std::string& scenesXml, const std::string& objectsXml);

    // Throws LibError "Library no contain object: \"NAME\"" for a name that is
    // neither a prototype nor a registered class, and LibError "Library reference
    // loop: ..." for references that come back to a prototype being built.
    static MDisplayObject* loadObject(const std::string& name);
    template <class T> static T* loadObjectAs(const std::string& name) {
        return dynamic_cast<T*>(loadObject(name));
    }
    static MScene* loadScene(const std::string& name);

    static void saveObject(MDisplayObject* obj, const std::string& name);
    static void saveScene(MScene* scene, const std::string& name);
    static MDisplayObject* clone(MDisplayObject* obj);

    static void disposeObjectAndChildrens(MDisplayObject* obj);
    static void clearStaticScenes();
    static void clear();
    static bool hasObject(const std::string& name);
    static bool hasScene(const std::string& name);
    static std::vector<std::string> getObjectsList(const std::string& prefix);
    static void deleteObject(const std::string& name);
    static void deleteScene(const std::string& name);
    static void changeObjectClass(const std::string& protoName, const std::string& className);
    static void changeSceneClass(const std::string& protoName, const std::string& className);

    static std::string getClassName(const system::Reflected* obj);
    static const ReflectionRecord* getReflection(const system::Reflected* obj);
    static const ReflectionRecord* getReflectionByID(int classID);
    static const ReflectionRecord* getReflectionByClassName(const std::string& className);

    static std::string toObjectsXML();
    static std::string toScenesXML();

    // Builds an object from a record without running constructors.
    static MDisplayObject* build(const PrototypeRecord& record);
    // Takes a live object back into a record.
    static PrototypeRecord takeBack(MDisplayObject* obj);

    // Reads the eight data files' texts into the text table, the registries, the
    // reflection records and the libraries, in start-up order. The class table,
    // the pictures and the sounds resolve through the given functions (any may
    // be empty: names then stay unresolved).
    struct StartUp {
        std::string texts, textures, classes, sounds, reflections, scenes, objects;
    };
    static void readDataTexts(const StartUp& data);
    // The resolving step alone: pictures (measuring rectangles the file leaves
    // out) through the picture library, classes through the class table, sounds
    // by their files in the sounds folder.
    static void resolveRegistries();

    // Forgets everything (tests, a restart of the engine). Static scenes are not destroyed.
    static void reset();
    VELLORUM_STATE(Lib)
};

} // namespace engine
