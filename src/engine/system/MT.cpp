/*
 * Keeps one texture set per registry entry and builds them from vector pictures. Entries whose
 * class name starts with a registered prefix form a suite, and getAnim loads its members on
 * demand, disposing of the resident one first. initAll rebuilds the rest together with each
 * suite's resident member. textures, midX and midY are indexed by entry id and sized by initAll,
 * which must run before the other calls can find an entry.
 */
#include "engine/system/MT.h"

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/text/MFont.h"
#include "platform/Platform.h"

namespace engine::system {

namespace {

// Fonts find their sheet through the store: member 0 of the font's entry.
const bool fontsHooked = [] {
    // Runs during static initialisation for its side effect. Going through getAnim means that a
    // font sheet belonging to a suite is loaded when asked for.
    text::MFont::textureLookup = [](int32_t id) -> MTexture* {
        TextureSetRef set = MT::getAnim(id);
        return set && !set->empty() ? set->front() : nullptr;
    };
    return true;
}();

const std::vector<std::string>& prefixes() {
    return reest::Reests::greest.prefixes;
}

} // namespace

// Frees textures but keeps the set references, which initAll reuses. A resident suite set is held
// in both containers and is therefore passed twice.
void MT::dismissAll() {
    for (const TextureSetRef& set : textures)
        TextureCreator::disposeTexture(set);
    for (auto& [prefix, set] : loadedForPrefix)
        TextureCreator::disposeTexture(set);
}

void MT::initAll() {
    dismissAll();
    TextureCreator::forgetCacheStamp();
    const size_t n = reest::Reests::greest.items.size();
    // Existing sets are carried over by id so that recreateTexture can hand them back for
    // refilling; ids new to the registry start with none.
    std::vector<TextureSetRef> old = std::move(textures);
    textures.assign(n, nullptr);
    for (size_t i = 0; i < n && i < old.size(); ++i)
        textures[i] = old[i];
    midX.assign(n, std::numeric_limits<double>::quiet_NaN());
    midY.assign(n, 0);
    if (!initialised_) {
        initialised_ = true;
        supplantedSuites.clear();
        loadedForPrefix.clear();
        loadedForPrefixIds.clear();
    }
    if (supplantedSuites.size() < n) supplantedSuites.resize(n);
    for (size_t id = 0; id < n; ++id)
        recreateTexture(int32_t(id));
    // Suite members were skipped by the unforced loop, so the resident ones are rebuilt here. The
    // copy keeps the walk independent of recreateTexture's writes to loadedForPrefixIds.
    const std::map<std::string, int32_t> resident = loadedForPrefixIds;
    for (const auto& [prefix, id] : resident)
        recreateTexture(id, true);
}

// Settles the entry's suite, builds its set unless it is an unforced suite member, and refreshes
// its pivot either way. Ids out of range or without a record are ignored.
void MT::recreateTexture(int32_t id, bool forced) {
    if (id < 0 || size_t(id) >= textures.size()) return;
    const reest::GreestRecord* rec = reest::Reests::greest.getItemByID(id);
    if (!rec) return;
    std::string& suite = supplantedSuites[size_t(id)];
    if (!prefixes().empty() && suite.empty()) {
        for (const std::string& p : prefixes()) {
            // The first matching prefix wins: with "ab" before "abc", class "abcd" joins "ab".
            if (!p.empty() && rec->className.rfind(p, 0) == 0) {
                suite = p;
                break;
            }
        }
    }
    if (!(!prefixes().empty() && !suite.empty() && !forced)) {
        TextureSetRef set;
        if (rec->c && rec->rect)
            set = TextureCreator::getTextureSetFromVectorMovie(textures[size_t(id)], rec->c, *rec->rect);
        textures[size_t(id)] = set;
        // Records this member as the resident one, which is what getAnim compares against.
        if (!suite.empty()) {
            loadedForPrefix[suite] = set;
            loadedForPrefixIds[suite] = id;
        }
    }
    // A pivot of exactly 0, 0 is stored as no pivot, marked by NaN in midX.
    if (rec->midX == 0 && rec->midY == 0) {
        midX[size_t(id)] = std::numeric_limits<double>::quiet_NaN();
        midY[size_t(id)] = 0;
    } else {
        midX[size_t(id)] = rec->midX;
        midY[size_t(id)] = rec->midY;
    }
}

TextureSetRef MT::getAnim(int32_t id) {
    if (textures.empty()) return nullptr;
    if (id < 0 || size_t(id) >= textures.size()) id = 0;
    const std::string& suite =
        supplantedSuites.size() > size_t(id) ? supplantedSuites[size_t(id)] : std::string();
    if (!suite.empty()) {
        auto it = loadedForPrefix.find(suite);
        const TextureSetRef resident = it == loadedForPrefix.end() ? nullptr : it->second;
        // With A resident, asking for B finds a different set, frees A's textures and builds B.
        // A's slot keeps its emptied set, so asking for A again also differs from the resident and
        // triggers a rebuild.
        if (!resident || resident != textures[size_t(id)]) {
            TextureCreator::disposeTexture(resident);
            recreateTexture(id, true);
        }
    }
    return textures[size_t(id)];
}

void MT::overwriteTexture(int32_t id, const platform::Bitmap& bitmap, int32_t frame) {
    if (id < 0 || size_t(id) >= textures.size() || !textures[size_t(id)])
        throw std::out_of_range("overwriteTexture: texture " + std::to_string(id) + " has no set");
    TextureSet& set = *textures[size_t(id)];
    // For a set of three frames, 0 to 2 replace, 3 appends and 4 throws.
    if (frame < 0 || size_t(frame) > set.size())
        throw std::out_of_range("overwriteTexture: frame " + std::to_string(frame) + " of texture " +
                                std::to_string(id) + " is past the set's end (" + std::to_string(set.size()) +
                                ")");
    if (size_t(frame) == set.size()) {
        platform::debugLog("Expand textures set");
        set.push_back(MTexture::create());
    }
    TextureCreator::fromBitmapData(set[size_t(frame)], bitmap);
}

} // namespace engine::system
