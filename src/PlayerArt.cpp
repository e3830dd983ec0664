// Player's generated art: the frame caches, turret and module frames, rockets, title letters and
// the repair after a render-context loss.
#include "Galaxy.h"
#include "ModuleArt.h"
#include "Player.h"
#include "Random.h"
#include "engine/DataCheck.h"
#include "engine/MEngine.h"
#include "engine/system/Log.h"
#include "engine/system/MT.h"
#include "gameObjects/Gun.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

void logArt(const std::string& what, const std::exception& e) {
    engine::system::log("module art: " + what + " not painted: " + e.what());
}

// Only lengthens: new places hold 0, existing values stay, and afterwards v[frame] is a valid
// index.
void grow(std::vector<double>& v, int frame) {
    if (static_cast<int>(v.size()) <= frame) v.resize(static_cast<size_t>(frame) + 1, 0);
}

} // namespace

// ---- frame caches

int PlayerFrameCache::find(const std::string& key) const {
    auto it = keyToFrame.find(key);
    return it == keyToFrame.end() ? -1 : it->second;
}

// Takes the lowest unclaimed index, even when that frame still has a cached picture. Holders 1, 0,
// 2 give frame 1; holders 1, 1 give 2, which is one past the end and makes record lengthen the
// set.
int PlayerFrameCache::freeFrame() const {
    for (int f = 0; f < size(); ++f)
        if (holders[static_cast<size_t>(f)] <= 0) return f;
    return size();
}

// Leaves the claim count alone: a new frame starts at 0 holders, and the claim that follows adds
// the first one.
void PlayerFrameCache::record(int frame, const std::string& key) {
    if (frame >= size()) {
        frameToKey.resize(static_cast<size_t>(frame) + 1);
        holders.resize(static_cast<size_t>(frame) + 1, 0);
    }
    std::string& old = frameToKey[static_cast<size_t>(frame)];
    // Without this the old key would still lead to a frame that now shows another picture. It must
    // come before the assignment below, because old refers to the stored string itself.
    if (!old.empty()) keyToFrame.erase(old);
    old = key;
    keyToFrame[key] = frame;
}

void Player::resetAllFrames() {
    st.turrets = PlayerFrameCache{};
    st.modules = PlayerFrameCache{};
    st.allShootPoints.clear();
    st.allMidPoints.clear();
    // The new caches reuse the same indices from 0, so an old claim on frame 0 would otherwise
    // lower the count of a new holder of frame 0.
    ++generation;
}

namespace {

// A stale claim, the index -1 and an index past the set all change nothing, and the count cannot
// fall below 0.
void releaseClaim(PlayerFrameCache& cache, int frame, uint32_t claimed, uint32_t current) {
    if (claimed != current || frame < 0 || frame >= cache.size()) return;
    int& n = cache.holders[static_cast<size_t>(frame)];
    if (n > 0) --n;
}

} // namespace

void Player::releaseModuleFrame(int frame, uint32_t claimed) {
    releaseClaim(st.modules, frame, claimed, generation);
}

void Player::releaseGunTextureFrame(int frame, uint32_t claimed) {
    releaseClaim(st.turrets, frame, claimed, generation);
}

// The frame must already be recorded in the cache of this kind, as the frame getters do, since
// holders is indexed without a check. The generation is stored with the claim so that a later
// reset can be noticed.
int Player::ArtFrame::claim(Kind kind, int frame) {
    ++(kind == Kind::MODULE ? st.modules : st.turrets).holders[static_cast<size_t>(frame)];
    frame_ = frame;
    generation_ = generation;
    kind_ = kind;
    return frame;
}

int Player::ArtFrame::module(int base, int seed, int level) {
    // Releasing first lets a sole holder repaint its own frame: with frame 0 claimed once, a new
    // level finds frame 0 free instead of lengthening the set. If the key is unchanged, its cached
    // frame is found again and not repainted.
    release();
    return claim(Kind::MODULE, getModuleFrame(base, seed, level));
}

int Player::ArtFrame::turret(int base, int seed, int level) {
    release();
    return claim(Kind::TURRET, getGunTextureFrame(base, seed, level));
}

void Player::ArtFrame::release() {
    if (kind_ == Kind::MODULE) releaseModuleFrame(frame_, generation_);
    if (kind_ == Kind::TURRET) releaseGunTextureFrame(frame_, generation_);
    // Clearing the kind makes a second release do nothing, so one claim is never counted down
    // twice.
    kind_ = Kind::NONE;
    frame_ = -1;
}

int Player::ArtFrame::frame() const {
    return kind_ != Kind::NONE && generation_ == generation ? frame_ : -1;
}

// ---- module and turret frames

int Player::getModuleFrame(int base, int seed, int level) {
    const std::string key = ModuleArt::key(base, level, seed);
    int frame = st.modules.find(key);
    if (frame < 0) {
        // Painting may draw from the shared generator; Keep puts the caller's state back at the
        // end of this block, also after an exception.
        Random::Keep keep;
        frame = st.modules.freeFrame();
        // Recorded before painting, so a picture that fails keeps its frame and is not tried and
        // logged again on each request for the same key.
        st.modules.record(frame, key);
        try {
            const ModuleArt::Painting p = ModuleArt::moduleFrame(base, seed, level);
            Galaxy::aplyColorsToTexture(ModuleArt::MODULE_FRAMES, p.f, p.border, frame, -1, p.list());
        } catch (const std::exception& e) {
            logArt("module frame " + key, e);
        }
    }
    return frame;
}

int Player::getGunTextureFrame(int base, int seed, int level) {
    const std::string key = ModuleArt::key(base, level, seed);
    int frame = st.turrets.find(key);
    if (frame < 0) {
        Random::Keep keep;
        frame = st.turrets.freeFrame();
        st.turrets.record(frame, key);
        grow(st.allShootPoints, frame);
        grow(st.allMidPoints, frame);
        // A reused frame still carries the measures of its former gun. Zeroing them first means a
        // failure in turretFrame leaves 0 rather than another gun's values.
        st.allShootPoints[static_cast<size_t>(frame)] = 0;
        st.allMidPoints[static_cast<size_t>(frame)] = 0;
        try {
            const ModuleArt::Painting p = ModuleArt::turretFrame(base, seed, level);
            // Stored before the painting call, so the measures hold even if writing the texture
            // throws.
            st.allShootPoints[static_cast<size_t>(frame)] = p.gun.muzzle;
            st.allMidPoints[static_cast<size_t>(frame)] = p.gun.pivotOffset;
            Galaxy::aplyColorsToTexture(ModuleArt::TURRET_FRAMES, p.f, p.border, frame, -1, p.list(), false,
                                        p.W, p.H);
        } catch (const std::exception& e) {
            logArt("turret frame " + key, e);
        }
    }
    return frame;
}

// ---- rockets, init and repair

const std::vector<std::string>& Player::vectorParts() {
    // A local static is built on first use, which matters because partsListed below already calls
    // this during static initialization.
    static const std::vector<std::string> parts{"_module_base2",  "_module_fire",    "_hp_back_bg",
                                                "_ship_detail_s", "_rocket_details", "_alien_details1"};
    return parts;
}

namespace {
// The data check looks for the vector parts in the content.
const bool partsListed = [] {
    for (const std::string& name : Player::vectorParts())
        engine::DataCheck::requirePicture({name});
    return true;
}();
} // namespace

int Player::rocketFrame(int launcherLevel, bool inFlight) {
    // Level 1 gives frames 0 and 1, level 43 gives 84 and 85; levels outside the range use the
    // nearest end, so 0 acts as 1 and 50 as 43.
    const int level = std::clamp(launcherLevel, 1, ROCKET_LEVELS);
    return 2 * (level - 1) + (inFlight ? 1 : 0);
}

void Player::init() {
    initModilesTable();
    st.partsFound = true;
    // The loop goes on after a missing or unusable picture, so each one is logged, and the
    // textures are still rebuilt afterwards.
    for (const std::string& name : vectorParts()) {
        try {
            if (!Galaxy::getClassByName(name)) {
                st.partsFound = false;
                engine::system::log("module art: content has no picture " + name);
            }
        } catch (const std::exception& e) {
            st.partsFound = false;
            engine::system::log("module art: picture " + name + " is unusable: " + e.what());
        }
    }
    recreateTextures();
}

void Player::recreateTextures(bool repair) {
    {
        // The inner block ends this Keep before SEED is applied; in the function's scope its
        // destructor would undo the Random::seed(SEED) below.
        Random::Keep keep;
        // A fixed seed starts the rocket painting from the same state at each rebuild, independent
        // of SEED.
        Random::seed(7);
        st.rocketsPainted = 0;
        for (int i = 0; i < ROCKET_LEVELS; ++i) {
            try {
                const auto [loaded, flying] = ModuleArt::rocketFrames(i);
                // Index i stands for launcher level i + 1, and the pair 2 * i and 2 * i + 1 must
                // match rocketFrame.
                Galaxy::aplyColorsToTexture(ModuleArt::ROCKETS, loaded.f, loaded.border, 2 * i, -1,
                                            loaded.list(), false, -1, -1, loaded.shadow);
                Galaxy::aplyColorsToTexture(ModuleArt::ROCKETS, flying.f, flying.border, 2 * i + 1, -1,
                                            flying.list());
                // Counted only when both frames are written: a failure at i = 5 leaves 5, meaning
                // levels 1 to 5 are complete.
                ++st.rocketsPainted;
            } catch (const std::exception& e) {
                logArt("rocket " + std::to_string(i), e);
                break; // the set cannot grow past a frame that was not written
            }
        }
    }
    platform::Platform* p = engine::MEngine::platform();
    // Without a platform SEED becomes 0.
    SEED = static_cast<int>(std::trunc((p ? p->random() : 0.0) * 100000));
    Random::seed(SEED);
    // A repair keeps the letter list and the sequence position, because repaintTitle replays them.
    if (!repair) {
        st.letterState = static_cast<uint32_t>(SEED);
        st.letters.clear();
    }
    resetAllFrames();
    if (repair) {
        // Every claim is stale now, so no old index counts as taken: the sets refill from
        // frame 0 in the order of the new requests, whatever order the holders ask in.
        if (repairHolders) {
            repairHolders();
        } else {
            // Loops over a copy, so a change to Gun::all during a refresh does not disturb the
            // iteration.
            const std::vector<gameObjects::Gun*> turrets = gameObjects::Gun::all;
            for (gameObjects::Gun* g : turrets)
                if (g && g->animation == ModuleArt::TURRET_FRAMES) g->updateFrameView();
        }
        repaintTitle();
    }
}

// ---- title letters

void Player::makeLetter(int image) {
    Random::Keep keep;
    // Letters draw from their own running sequence: each starts where the previous one stopped,
    // whatever else used the generator in between.
    Random::r = st.letterState;
    // An image decorated again keeps one record, moved to the end with its new starting state, so
    // a repaint shows its latest look.
    std::erase_if(st.letters, [image](const auto& made) { return made.first == image; });
    st.letters.emplace_back(image, st.letterState);
    try {
        const ModuleArt::Painting p = ModuleArt::letterFrame(image);
        Galaxy::aplyColorsToTexture(image, p.f, p.border, 0, -1, p.list());
    } catch (const std::exception& e) {
        logArt("title letter " + std::to_string(image), e);
    }
    // Must happen before Keep's destructor puts the caller's state back. It also runs after a
    // failed painting, saving whatever state was reached.
    st.letterState = Random::r;
}

void Player::repaintTitle() {
    // The list is taken out first because makeLetter appends to st.letters, which would otherwise
    // change under the loop; the calls refill it in the same order.
    const std::vector<std::pair<int, uint32_t>> made = std::move(st.letters);
    const uint32_t next = st.letterState;
    st.letters.clear();
    for (const auto& [image, state] : made) {
        // Each letter gets its recorded state rather than the end state of the one before, since a
        // letter made twice leaves a gap in the sequence.
        st.letterState = state;
        makeLetter(image);
    }
    // Letters made later continue as if no repaint had taken place.
    st.letterState = next;
}
