#pragma once
// The module catalogue (one parameter set per module type with a catalogue entry) and the
// generated module art: turret frames (texture 45), module frames (texture 51), rocket pictures
// (texture 50) and the decorated title letters (textures 56 to 67).
//
// Frames. A turret or module body that shows generated art claims the frame of its key (base
// image, level, seed) through a Player::ArtFrame it keeps: a cached frame is shared, a new key is
// painted into the first frame no claim holds, or into a new frame at the end of the set (the set
// grows by one). A frame without claims keeps its picture (a later request of the same key gets
// it back unpainted) until another key needs a frame.
//
//     Player::ArtFrame art;                        // a member of the module or turret
//     frame = art.module(base, seed, level);       // lets go of the old claim, claims the new one
//     art.release();                               // death, removal, another body picture
//
// resetAllFrames (init, a context repair) forgets every cache and every claim at once: claims
// made before it are stale and releasing them does nothing, so no old index counts as taken.
// After a render-context loss the store cuts the lengthened sets back; recreateTextures(true)
// repaints the rockets, forgets all frames, lets every holder ask again in any order
// (repairHolders: the module class's repairContext; the turrets' own refresh when unset) and
// repaints the title letters it made before.
//
// The generator: every generation seeds the shared generator for its own sequence and restores
// the caller's state afterwards, so drawing art in the middle of seeded work changes nothing
// for that work. init seeds the generator with a fresh SEED (platform random) on purpose.
//
// Errors: painting needs the texture store (a render context); without a set, or when a content
// picture is missing, the frame is still claimed and measured where possible, nothing is
// painted, and the reason goes to the log.
#include "ParametersSet.h"
#include "engine/system/State.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gameObjects {
class Module;
}

// Frames of one generated texture set: key to frame, frame to key, holders per frame.
struct PlayerFrameCache {
    std::map<std::string, int> keyToFrame;
    std::vector<std::string> frameToKey;    // "" for a frame without a key
    std::vector<int> holders;               // claims per frame
    int find(const std::string& key) const; // -1 when not cached
    // The first frame no claim holds, or one past the last.
    int freeFrame() const;
    // The frame's old key is forgotten; the key now names the frame.
    void record(int frame, const std::string& key);
    int size() const { return static_cast<int>(frameToKey.size()); }
};
class Player {
  public:
    // ---- class-wide state (reset for every new run)
    struct State {
        State() {} // lets the defaults below be used inside the class (engine/system/State.h)
        // The catalogue, by type id.
        std::map<int, std::unique_ptr<ParametersSet>> table;
        PlayerFrameCache turrets; // texture 45
        PlayerFrameCache modules; // texture 51
        // Per turret frame: muzzle distance and pivot offset of its picture.
        std::vector<double> allShootPoints, allMidPoints;
        int SEED = 0;                                  // drawn at each texture rebuild
        uint32_t letterState = 0;                      // the title letters' own sequence
        std::vector<std::pair<int, uint32_t>> letters; // letters made, with the state each began at
        bool partsFound = false;                       // init found every vector part
        int rocketsPainted = 0;                        // rocket levels painted by the last rebuild
    };
    static inline State st;
    static inline auto& table = st.table;
    static inline auto& allShootPoints = st.allShootPoints;
    static inline auto& allMidPoints = st.allMidPoints;
    static inline auto& SEED = st.SEED;
    // Claims of an earlier generation are stale. Kept across resets, so no claim made before a
    // reset comes back to life.
    static inline uint32_t generation = 1;
    static void reset() {
        st = {};
        ++generation;
    }
    VELLORUM_STATE(Player)

    // ---- the catalogue

    // Builds the thirteen catalogue entries with empty caches.
    static void initModilesTable();
    // Catalogue values for the module's type and level, or its own price rule.
    static void setModuleParameters(gameObjects::Module& m);
    static ParametersSet* entry(int type);

    // ---- generated art (PlayerArt.cpp)
    // The vector parts the art is made of (source-only pictures).
    static const std::vector<std::string>& vectorParts();
    // Rocket pictures exist for launcher levels 1 to ROCKET_LEVELS (two frames each); the game
    // gives no rocket launcher of a higher level (rewards stop at 20, boxes at 43).
    static constexpr int ROCKET_LEVELS = 43;
    // Frame of texture 50 showing a rocket of a launcher of that level: loaded, or in flight.
    static int rocketFrame(int launcherLevel, bool inFlight);

    // The catalogue, the vector parts, then recreateTextures(). At the main menu's first showing
    // and when the game's assets are reset.
    static void init();
    // Repaints the rocket pictures, draws SEED and forgets every frame; with repair (after a
    // render-context loss) every module and turret asks for its frame again and the title letters
    // are repainted.
    static void recreateTextures(bool repair = false);
    // Forgets both caches and every claim.
    static void resetAllFrames();
    // The module frame (texture 51) for the key, painted if needed. Claims nothing: holders use
    // ArtFrame, which calls this.
    static int getModuleFrame(int base, int seed, int level);
    // The turret frame (texture 45) for the key, painted if needed; likewise. Its muzzle
    // distance and pivot offset are allShootPoints[frame] and allMidPoints[frame].
    static int getGunTextureFrame(int base, int seed, int level);
    // One holder fewer; a claim of an earlier generation is ignored.
    static void releaseModuleFrame(int frame, uint32_t generation);
    static void releaseGunTextureFrame(int frame, uint32_t generation);
    static uint32_t frameGeneration() { return generation; }
    // Decorates the title letter of registry image `image` (frame 0).
    static void makeLetter(int image);
    // Repaints every letter made so far exactly as it was made (after a context loss).
    static void repaintTitle();

    // Run by recreateTextures(true) once every claim is stale: every live module and turret
    // asks for its frame again (the module class's repairContext). Unset: the turrets refresh.
    static inline std::function<void()> repairHolders;

    // One holder's claim on a generated frame (see the header). A plain value: release it
    // explicitly (the destructor does not, as pooled objects outlive the art state at exit).
    // A holder whose frame field still shows its old frame may ask again: the old claim is let
    // go first, so its own old frame counts as free.
    class ArtFrame {
      public:
        // Releases the previous claim, then claims the frame of the key.
        int module(int base, int seed, int level);
        int turret(int base, int seed, int level);
        void release();
        // The claimed frame, or -1 (none, or stale after resetAllFrames).
        int frame() const;

      private:
        enum class Kind { NONE, MODULE, TURRET };
        int claim(Kind kind, int frame);
        Kind kind_ = Kind::NONE;
        int frame_ = -1;
        uint32_t generation_ = 0;
    };
};
