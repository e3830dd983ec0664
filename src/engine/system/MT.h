// The texture store: one texture set per texture registry entry, pivots, suites of which one
// member is resident, generated frames, and the rebuild after a render context loss.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/MTexture.h"
#include "engine/system/State.h"
#include "platform/Pictures.h"

namespace engine::system {

class MT {
  public:
    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        std::vector<TextureSetRef> textures;
        std::vector<double> midX;
        std::vector<double> midY;
        std::vector<std::string> supplantedSuites;
        std::map<std::string, TextureSetRef> loadedForPrefix;
        std::map<std::string, int32_t> loadedForPrefixIds;
        bool initialised_ = false;
    };
    static inline State st;

    // Slot id: the set of registry entry id, or none (no picture, or a suite member not loaded).
    static inline auto& textures = st.textures;
    // Pivot offsets in picture units; midX NaN means no pivot.
    static inline auto& midX = st.midX;
    static inline auto& midY = st.midY;
    // The suite (prefix) of each entry, "" for none; decided once, kept for the run.
    static inline auto& supplantedSuites = st.supplantedSuites;
    static inline auto& loadedForPrefix = st.loadedForPrefix;
    static inline auto& loadedForPrefixIds = st.loadedForPrefixIds;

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
    static void reset() {
        dismissAll();
        st = {};
    }
    VELLORUM_STATE(MT)

  private:
    static inline auto& initialised_ = st.initialised_;
};

} // namespace engine::system
