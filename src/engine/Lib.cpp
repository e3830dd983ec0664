// Sections: helpers · reading and building · saving, cloning, disposing · the library itself ·
// reflection records · start-up and reset.
#include "engine/Lib.h"
#include "engine/TextureCreator.h"

#include "engine/MDisplayObject.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MReference.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/reest/Reests.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/Reflect.h"
#include "platform/Audio.h"
#include "platform/Pictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace engine {

using system::ClassInfo;
using system::ClassTable;
using system::Reflected;
using system::Value;

// ---------------------------------------------------------------- helpers

namespace {

// The map is made on the first call, so a handler can be registered even from another file's
// static initialiser. It lies outside Lib::st, so Lib::reset keeps the handlers.
std::map<const ClassInfo*, Lib::Attachment>& timelineHandlers() {
    static std::map<const ClassInfo*, Lib::Attachment> h;
    return h;
}
std::map<const ClassInfo*, Lib::Attachment>& tileMapHandlers() {
    static std::map<const ClassInfo*, Lib::Attachment> h;
    return h;
}

// Walks from the class up through its bases and stops at the first one that has a handler. A
// handler set for a derived class therefore replaces its base's; the two do not both run.
const Lib::Attachment* handlerFor(std::map<const ClassInfo*, Lib::Attachment>& handlers, const ClassInfo* c) {
    for (; c; c = c->base()) {
        auto it = handlers.find(c);
        if (it != handlers.end()) return &it->second;
    }
    return nullptr;
}

// The class a registry id names, ready to create.
ClassInfo& classOfId(int classID) {
    const reest::GreestRecord* r = reest::Reests::oreest.getItemByID(classID);
    if (!r) throw LibError("no object class has the id " + std::to_string(classID));
    // The registry holds the class as an untyped pointer, the one resolveRegistries got from
    // ClassTable::find, so the cast must go back to ClassInfo. When the pointer is null, the class
    // is looked up by name instead.
    ClassInfo* c = const_cast<ClassInfo*>(static_cast<const ClassInfo*>(r->c));
    if (!c) c = ClassTable::find(reest::Reest::lookUpName(r->className));
    if (!c || !c->canCreate())
        throw LibError("the class " + r->className + " (id " + std::to_string(classID) +
                       ") does not resolve");
    return *c;
}

Value toValue(const FieldValue& v) {
    if (const double* d = std::get_if<double>(&v)) return Value(*d);
    if (const std::string* s = std::get_if<std::string>(&v)) return Value(*s);
    if (const bool* b = std::get_if<bool>(&v)) return Value(*b);
    // std::get throws for anything but a Rectangle, so a further alternative of FieldValue would
    // need its own test above.
    return Value(std::get<Rectangle>(v));
}

// A live field value in the form of its reflection type.
FieldValue fromValue(const Value& v, int type) {
    // A value that does not fit the stored type is converted, not refused. For a number field the
    // text "12px" gives 12 and true gives 1; a text without a leading number gives NaN, which
    // TextForm::write later leaves out like a zero.
    if (type == ReflectionField::RECTANGLE) return v.isRect() ? v.asRect() : Rectangle{};
    if (type == ReflectionField::BOOL) {
        if (v.isBool()) return v.asBool();
        if (v.isNumber()) return v.asNumber() != 0 && !std::isnan(v.asNumber());
        if (v.isText()) return v.asText() == "true";
        return false;
    }
    if (ReflectionField::isText(type)) {
        if (v.isText()) return v.asText();
        if (v.isNone()) return std::string();
        return v.toString();
    }
    if (v.isNumber()) return v.asNumber();
    if (v.isBool()) return v.asBool() ? 1.0 : 0.0;
    if (v.isText()) return TextForm::leadingNumber(v.asText());
    return 0.0;
}

// Takes the newest entry first. build queues a reference inside another's target before the outer
// one, so the outer container is emptied first and the inner one after it. An entry is popped
// before its move runs, so a failing move is logged once and the rest still go on.
void runQueuedMoves() {
    while (!Lib::innerConstructors.empty()) {
        Lib::QueuedMove move = Lib::innerConstructors.back();
        Lib::innerConstructors.pop_back();
        MDisplayObjectContainer* c = move.container;
        // A container that was recycled since build queued it is dropped: if it was queued with
        // count 5 and now has 6, the pointer leads to another object's life.
        if (c->isInFreeList() || c->recycleCount() != move.recycles) continue;
        try {
            c->childsToParent();
        } catch (const std::exception& e) {
            system::log(std::string("Library: children of a reference not moved: ") + e.what());
        }
    }
}

} // namespace

// ---------------------------------------------------------------- reading and building

void Lib::setTimelineHandler(const ClassInfo& cls, Attachment a) {
    // One handler per class: registering again for the same class replaces the former one.
    timelineHandlers()[&cls] = std::move(a);
}
void Lib::setTileMapHandler(const ClassInfo& cls, Attachment a) {
    tileMapHandlers()[&cls] = std::move(a);
}

void Lib::reflectionsFromXML(const std::string& xmlText) {
    LibFiles::readReflections(xmlText, reflections);
}

// The reflection records must be in place before this call, since they decide which attributes of
// a node are read and as what type.
void Lib::fromXML(const std::string& scenesXml, const std::string& objectsXml) {
    if (!needInit) return;
    LibFiles::readPrototypes(scenesXml, "scenes", reflections, scenes);
    LibFiles::readPrototypes(objectsXml, "objects", reflections, objects);
    // Cleared after both files were read, so a parse error leaves the library open to another try.
    // Lib::clear does not set it again; reset does.
    needInit = false;
    MDisplayObjectContainer::libraryLoader() = [](const std::string& name) { return Lib::loadObject(name); };
}

// Builds one node and, by recursion, all below it. The caller has to run constructorInner on the
// result; only the targets of references have had theirs run here, because they come through
// loadObject.
MDisplayObject* Lib::build(const PrototypeRecord& record) {
    ClassInfo& cls = classOfId(record.classID);
    Reflected* made = cls.create();
    MDisplayObject* obj = dynamic_cast<MDisplayObject*>(made);
    if (!obj) {
        // The object came from the class's create, so it goes back through recycle and is not
        // deleted.
        cls.recycle(made);
        throw LibError("the class " + cls.name() + " is not a display class");
    }
    // Must come before the fields: the stored values are set on top of whatever this call leaves
    // in the object.
    obj->newPreConstruction();
    for (const auto& [name, value] : record.fields) {
        try {
            // A field the class refuses is logged and skipped, so one bad field does not cost the
            // whole object.
            cls.setField(obj, name, toValue(value));
        } catch (const std::exception&) {
            system::log("field acess error: " + name);
        }
    }
    if (MReference* ref = dynamic_cast<MReference*>(obj)) {
        std::string target = ref->libReference;
        MDisplayObject* loaded;
        try {
            loaded = loadObject(target);
        } catch (...) {
            MDisplayObject::disposeObjectAndChildrens(ref);
            throw;
        }
        loaded->x = ref->x;
        loaded->y = ref->y;
        loaded->r = ref->r;
        loaded->scale = ref->scale;
        loaded->name = ref->name;
        // Read before the reference is disposed, as the object may be handed out again after that.
        bool noContainer = ref->noContainer;
        MDisplayObject::disposeObjectAndChildrens(ref);
        if (noContainer)
            if (MDisplayObjectContainer* c = loaded->asContainer())
                innerConstructors.push_back({c, c->recycleCount()});
        return loaded;
    }
    // The handler is called without a timeline too, with null, so that it can tell "none" from a
    // text.
    if (const Attachment* h = handlerFor(timelineHandlers(), &cls))
        h->apply(obj, record.timeline ? &*record.timeline : nullptr);
    if (record.tileMap)
        if (const Attachment* h = handlerFor(tileMapHandlers(), &cls)) h->apply(obj, &*record.tileMap);
    if (record.children)
        if (MDisplayObjectContainer* c = obj->asContainer())
            for (const PrototypeRecord& childRecord : *record.children) {
                // The child is complete with its own subtree before it is added, and
                // linkNameToParent comes after addChild because it needs the parent to be set.
                MDisplayObject* child = build(childRecord);
                c->addChild(child);
                child->linkNameToParent();
            }
    return obj;
}

// A prototype wins over a registered class of the same name; the class is made directly only if no
// prototype is found.
MDisplayObject* Lib::loadObject(const std::string& name) {
    MDisplayObject* obj;
    if (const PrototypeRecord* rec = objects.find(name)) {
        // References that lead back to a prototype being built would build for ever.
        if (std::find(building.begin(), building.end(), name) != building.end()) {
            std::string chain;
            // The chain starts at the first use of the name, so outer prototypes that are not in
            // the loop stay out of the message. With x, a, b being built and b referring to a, it
            // reads "a" -> "b" -> "a".
            for (auto it = std::find(building.begin(), building.end(), name); it != building.end(); ++it)
                chain += "\"" + *it + "\" -> ";
            throw LibError("Library reference loop: " + chain + "\"" + name + "\"");
        }
        building.push_back(name);
        try {
            obj = build(*rec);
        } catch (...) {
            // Without this pop, the next load of the same name would be reported as a loop.
            building.pop_back();
            throw;
        }
        building.pop_back();
    } else {
        if (!reest::Reests::oreest.IDs.count(name))
            throw LibError("Library no contain object: \"" + name + "\"");
        ClassInfo& cls = classOfId(reest::Reests::oreest.getIdByClassName(name));
        Reflected* made = cls.create();
        obj = dynamic_cast<MDisplayObject*>(made);
        if (!obj) {
            cls.recycle(made);
            throw LibError("the class " + cls.name() + " is not a display class");
        }
        obj->newPreConstruction();
        obj->name.clear();
    }
    // Runs after the name has left the building list, so a constructor may load the same prototype
    // again without this counting as a loop.
    obj->constructorInner();
    return obj;
}

// Gives an empty scene instead of null when the name is unknown or its prototype is not an MScene.
// A cached static scene is returned as it stands, without running its constructors again.
MScene* Lib::loadScene(const std::string& name) {
    auto cached = staticScenes.find(name);
    if (cached != staticScenes.end()) return cached->second;
    MScene* scene = nullptr;
    if (const PrototypeRecord* rec = scenes.find(name)) {
        MDisplayObject* built = build(*rec);
        scene = dynamic_cast<MScene*>(built);
        if (!scene) MDisplayObject::disposeObjectAndChildrens(built);
    }
    if (!scene) {
        scene = ClassTable::make<MScene>();
        scene->name = "scene template";
        scene->isStatic = false;
        scene->isNoStackable = false;
    }
    // A name with a colon is neither stored in nameInLib nor cached, so such a scene is built anew
    // on each load even when it is static.
    bool plainName = name.find(':') == std::string::npos;
    scene->nameInLib = plainName ? name : std::string();
    // Cached before the constructors run: a constructor that asks for the same static scene gets
    // this one and does not start building a second.
    if (scene->isStatic && plainName) staticScenes[name] = scene;
    // The moves come before constructorInner, so the scene's constructors find the children under
    // their final parents.
    runQueuedMoves();
    scene->constructorInner();
    return scene;
}

// ---------------------------------------------------------------- saving, cloning, disposing

PrototypeRecord Lib::takeBack(MDisplayObject* obj) {
    // The record holds just what the reflection record lists, plus timeline, tile map and
    // children. A child without a reflection record makes the whole call throw, and saveObject and
    // saveScene then leave the library unchanged. A former reference is stored as the full object
    // it was replaced by.
    const ReflectionRecord* refl = getReflection(obj);
    if (!refl)
        throw LibError("an object of class " + obj->className() +
                       " cannot be taken back: it has no reflection record");
    ClassInfo& cls = obj->classInfo();
    PrototypeRecord rec;
    rec.classID = refl->classID;
    for (const auto& [name, type] : refl->fields) {
        try {
            rec.fields[name] = fromValue(cls.getField(obj, name), type);
        } catch (const std::exception&) {
            system::log("field acess error: " + name);
        }
    }
    if (const Attachment* h = handlerFor(timelineHandlers(), &cls)) rec.timeline = h->take(obj);
    if (const Attachment* h = handlerFor(tileMapHandlers(), &cls)) rec.tileMap = h->take(obj);
    if (MDisplayObjectContainer* c = obj->asContainer()) {
        // Set even for a container without children, whereas a node read from a file without child
        // nodes leaves it unset. Both build and write the same.
        rec.children.emplace();
        for (MDisplayObject* child : c->childrens)
            rec.children->push_back(takeBack(child));
    }
    return rec;
}

void Lib::saveObject(MDisplayObject* obj, const std::string& name) {
    objects.put(name, takeBack(obj));
}
void Lib::saveScene(MScene* scene, const std::string& name) {
    scenes.put(name, takeBack(scene));
}

// Copies by way of a temporary prototype, so state that takeBack does not store is not carried
// over, and the copy's constructors run. The temporary name is removed on failure too.
MDisplayObject* Lib::clone(MDisplayObject* obj) {
    static const std::string CLONE = "EDITOR:clone";
    saveObject(obj, CLONE);
    MDisplayObject* copy = nullptr;
    try {
        copy = loadObject(CLONE);
    } catch (...) {
        deleteObject(CLONE);
        throw;
    }
    deleteObject(CLONE);
    // Set again after loading, so the copy lies where the original does even if a constructor
    // moved it.
    copy->x = obj->x;
    copy->y = obj->y;
    return copy;
}

void Lib::disposeObjectAndChildrens(MDisplayObject* obj) {
    MDisplayObject::disposeObjectAndChildrens(obj);
}

// ---------------------------------------------------------------- the library itself

void Lib::clearStaticScenes() {
    // The map is emptied before the first scene is disposed, so code run by the disposing cannot
    // disturb this loop or be handed a scene about to go.
    std::map<std::string, MScene*> old = std::move(staticScenes);
    staticScenes.clear();
    for (auto& [name, scene] : old) {
        scene->isStatic = false;
        MDisplayObject::disposeObjectAndChildrens(scene);
    }
}

// Static scenes already built stay cached, and loadScene still returns them; the reflection
// records stay as well.
void Lib::clear() {
    scenes.clear();
    objects.clear();
}

bool Lib::hasObject(const std::string& name) {
    return objects.has(name);
}
bool Lib::hasScene(const std::string& name) {
    return scenes.has(name);
}

std::vector<std::string> Lib::getObjectsList(const std::string& prefix) {
    std::vector<std::string> out;
    // An empty prefix matches all names.
    for (const std::string& n : objects.names())
        if (n.compare(0, prefix.size(), prefix) == 0) out.push_back(n);
    return out;
}

void Lib::deleteObject(const std::string& name) {
    objects.erase(name);
}
void Lib::deleteScene(const std::string& name) {
    scenes.erase(name);
}

static void changeClass(PrototypeMap& map, const std::string& protoName, const std::string& className) {
    PrototypeRecord* rec = map.find(protoName);
    if (!rec) throw LibError("Library no contain object: \"" + protoName + "\"");
    if (!reest::Reests::oreest.IDs.count(className))
        throw LibError("no object class is registered as \"" + className + "\"");
    // Changes the class alone. The fields keep the set read for the old class, and build logs and
    // skips those the new class refuses. Both checks come first, so a failed call changes nothing.
    rec->classID = reest::Reests::oreest.getIdByClassName(className);
}

void Lib::changeObjectClass(const std::string& p, const std::string& c) {
    changeClass(objects, p, c);
}
void Lib::changeSceneClass(const std::string& p, const std::string& c) {
    changeClass(scenes, p, c);
}

// ---------------------------------------------------------------- reflection records

std::string Lib::getClassName(const Reflected* obj) {
    return obj ? obj->className() : std::string();
}

const ReflectionRecord* Lib::getReflectionByID(int classID) {
    auto it = reflections.find(classID);
    return it == reflections.end() ? nullptr : &it->second;
}

const ReflectionRecord* Lib::getReflectionByClassName(const std::string& className) {
    auto& ids = reest::Reests::oreest.IDs;
    auto it = ids.find(className);
    return it == ids.end() ? nullptr : getReflectionByID(it->second);
}

// Looks up the exact class and does not try its bases, unlike the timeline and tile map handlers.
const ReflectionRecord* Lib::getReflection(const Reflected* obj) {
    return obj ? getReflectionByClassName(obj->className()) : nullptr;
}

std::string Lib::toObjectsXML() {
    return LibFiles::write("objects", objects);
}
std::string Lib::toScenesXML() {
    return LibFiles::write("scenes", scenes);
}

// ---------------------------------------------------------------- start-up and reset

void Lib::readDataTexts(const StartUp& data) {
    using reest::Reests;
    system::MLocale::init(data.texts);
    Reests::greest.fromXML(data.textures);
    Reests::oreest.fromXML(data.classes);
    Reests::sreest.fromXML(data.sounds);
    // The order matters: resolving needs the filled registries, and reading the prototypes needs
    // the reflection records.
    reflectionsFromXML(data.reflections);
    resolveRegistries();
    fromXML(data.scenes, data.objects);
}

void Lib::resolveRegistries() {
    using reest::Reests;
    // Pictures are kept alive here for the whole run; the registry holds them by handle.
    static std::vector<platform::PictureRef> pictures;
    platform::Picture::preload(Reests::greest.pictureNames());
    Reests::greest.initTextureRectangleData(
        [](const std::string& name) -> std::optional<reest::ResolvedPicture> {
            platform::PictureRef p;
            try {
                p = platform::Picture::create(name);
            } catch (const std::exception& e) {
                // The empty result leaves this picture unresolved, and start-up goes on with the
                // others.
                system::problem("picture " + name + " is unusable: " + e.what());
            }
            if (!p) return std::nullopt;
            pictures.push_back(p);
            reest::ResolvedPicture out;
            out.source = p.get();
            out.measure = TextureCreator::measureFor(p.get());
            return out;
        });
    Reests::oreest.initClassesData(
        [](const std::string& name) -> const void* { return ClassTable::find(name); });
    static std::set<std::string> soundFiles;
    Reests::sreest.initClassesData([](const std::string& name) -> const void* {
        if (platform::Audio::soundFile(name).empty()) return nullptr;
        // The sound's handle is the address of its name in the set. A std::set does not move its
        // elements when it grows, and a repeated name yields the same address.
        return &*soundFiles.insert(name).first;
    });
}

void Lib::reset() {
    // The static scenes go back to the free lists without hooks, as the stage's scenes do.
    for (auto& [name, scene] : staticScenes)
        MStage::forgetTree(scene);
    // Assigned in place, so the references such as scenes and objects, which are bound to the
    // members of st, remain valid. The scenes must be forgotten before this, as it drops the map
    // that lists them.
    st = {};
}

} // namespace engine
