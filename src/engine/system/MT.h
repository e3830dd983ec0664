// The texture store: one texture set per texture registry entry, pivots, suites of which one
// member is resident, generated frames, and the rebuild after a render context loss.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/MTexture.h"
#include "platform/Pictures.h"

namespace engine::system {

class MT {
  public:
    // Slot id: the set of registry entry id, or none (no picture, or a suite member not loaded).
    static std::vector<TextureSetRef> textures;
    // Pivot offsets in picture units; midX NaN means no pivot.
    static std::vector<double> midX;
    static std::vector<double> midY;
    // The suite (prefix) of each entry, "" for none; decided once, kept for the run.
    static std::vector<std::string> supplantedSuites;
    static std::map<std::string, TextureSetRef> loadedForPrefix;
    static std::map<std::string, int32_t> loadedForPrefixIds;

    // Builds or rebuilds the whole store from the texture registry; run at every render context
    // creation. Texture objects that exist are refilled in place.
    static void initAll();
    // The set of entry id (ids beyond the table serve id 0), loading a suite member first when
    // it is not the resident one. May be none.
    static TextureSetRef getAnim(int32_t id);
    // (Re)builds one entry's set and pivot. Suite members are built only when forced.
    static void recreateTexture(int32_t id, bool forced = false);
    // Replaces frame `frame` of entry id with the bitmap; frame == the set's length appends.
    // Throws std::out_of_range when the entry has no set or the frame is past its end.
    static void overwriteTexture(int32_t id, const platform::Bitmap& bitmap, int32_t frame = 0);
    // Frees the GPU textures of every set.
    static void dismissAll();

    // Forgets everything (tests, a restart of the engine).
    static void reset();

  private:
    static bool initialised_;
};

} // namespace engine::system
