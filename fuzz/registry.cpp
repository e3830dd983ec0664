// The registry files (textures, object classes, sounds): reading, the look-ups, resolving the
// classes through the class table and measuring the rectangles of pictures the file leaves out.
#include "FuzzSupport.h"

#include "engine/reest/Reest.h"
#include "engine/system/Reflect.h"

#include <cmath>
#include <functional>

using engine::reest::Reest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reest r;
    try {
        r.fromXML(fuzz::text(data, size));
    } catch (const engine::reest::RegistryError&) {
        return 0;
    }
    // Every registered name finds its record, and the ids stay below the next one to give.
    for (const auto& [name, id] : r.IDs) {
        FUZZ_CHECK(id >= 0 && id < r.latestID, name + " has id " + std::to_string(id));
        const engine::reest::GreestRecord* byId = r.getItemByID(id);
        FUZZ_CHECK(byId != nullptr, "no record at the id of " + name);
        FUZZ_CHECK(&r.getItemByClassName(name) == byId, name);
    }
    FUZZ_CHECK(r.getItemByID(-1) == nullptr && r.getItemByID(int(r.items.size())) == nullptr, "id range");
    // Classes by name, as the object-class registry resolves them.
    Reest classes = r;
    classes.initClassesData(
        [](const std::string& name) -> const void* { return engine::system::ClassTable::find(name); });
    std::vector<bool> fromFile;
    for (const auto& item : r.items)
        fromFile.push_back(item && item->rect);
    // Pictures: a made-up bounding box per name (any size, NaN and infinities among them), so
    // that measuring meets every kind of picture.
    r.initTextureRectangleData([](const std::string& name) -> std::optional<engine::reest::ResolvedPicture> {
        const std::size_t h = std::hash<std::string>{}(name);
        if (h % 7 == 0) return std::nullopt;
        static const double sizes[] = {0, 1, 99.5, 4096, 1e9, -5, NAN, INFINITY, 1e300, -1e300};
        engine::reest::ResolvedPicture p;
        p.source = &name; // any non-null handle
        p.bounds = {sizes[h % 10] * -0.5, sizes[(h / 10) % 10] * -0.5, sizes[h % 10], sizes[(h / 10) % 10]};
        return p;
    });
    // A measured rectangle is a power of two a side (the file's own may be anything).
    for (std::size_t i = 0; i < r.items.size(); ++i) {
        const auto& item = r.items[i];
        if (item && item->rect && item->c && !fromFile[i])
            FUZZ_CHECK(item->rect->width >= 1 && item->rect->height >= 1, item->className);
    }
    return 0;
}
