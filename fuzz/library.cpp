// The object and scene library files and the reflection file: reading, writing back (what is
// written reads back to the same file), and building every prototype read as the game builds
// it from its library (fields set by name, timelines and tile maps handed to their classes,
// children linked, references followed), then destroying it again.
//
// An input whose root element is "classes" is a reflection file: the shipped object library is
// read with it. Any other input is a prototype file read with the shipped reflection records.
#include "FuzzSupport.h"

#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "engine/MDisplayObject.h"
#include "engine/reest/Reests.h"
#include "engine/system/MLocale.h"
#include "platform/Assets.h"

#include <pugixml.hpp>

using engine::Lib;
using engine::LibFiles;
using engine::PrototypeMap;
using engine::ReflectionRecord;

namespace {

std::string shippedObjects;
std::map<int, ReflectionRecord> shippedReflections;

bool isReflectionFile(const std::string& text) {
    pugi::xml_document doc;
    return doc.load_string(text.c_str()) && std::string(doc.document_element().name()) == "classes";
}

void buildAll(const PrototypeMap& map) {
    // References inside the file find their targets among its own prototypes.
    PrototypeMap saved = std::move(Lib::objects);
    Lib::objects = map;
    for (const std::string& name : map.names()) {
        try {
            engine::MDisplayObject* o = Lib::build(*map.find(name));
            Lib::disposeObjectAndChildrens(o);
        } catch (const engine::LibError&) {
            // a class that does not resolve, a reference to nothing: refused with a message
        }
    }
    Lib::innerConstructors.clear();
    Lib::objects = std::move(saved);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const engine::Lib::StartUp data = engine::DataFiles::startUp(platform::assets::defaultDir(), false);
    Lib::readDataTexts(data);
    shippedObjects = data.objects;
    shippedReflections = Lib::reflections;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::text(data, size);
    std::map<int, ReflectionRecord> reflections = shippedReflections;
    std::string prototypes = text;
    if (isReflectionFile(text)) {
        reflections.clear();
        try {
            LibFiles::readReflections(text, reflections);
        } catch (const engine::LibError&) {
            return 0;
        }
        prototypes = shippedObjects;
    }
    PrototypeMap map;
    try {
        LibFiles::readPrototypes(prototypes, "objects", reflections, map);
    } catch (const engine::LibError&) {
        return 0;
    }
    // Written, read and written again: the same file.
    const std::string once = LibFiles::write("objects", map);
    PrototypeMap again;
    LibFiles::readPrototypes(once, "objects", reflections, again);
    const std::string twice = LibFiles::write("objects", again);
    FUZZ_CHECK(once == twice, "the written library reads back differently:\n" + once + "\n----\n" + twice);
    // Building uses the game's own reflection records, as the game does.
    if (reflections.size() == shippedReflections.size()) buildAll(map);
    return 0;
}
