#pragma once
// A shooting module's turret: a sprite that follows its module, turns toward the module's
// target at most `rotationSpeed` per step, recoils, shows fire at the muzzle and asks the
// module to fire when it points at the target. Rocket launchers carry the loaded rocket
// ("rocketHolder") between shots.
//
// Made by the module's view build from the class "gameObjects.Gun": the module sets `module`,
// `type` and `level`, then calls `updtaeView`. The picture is a generated turret frame of image
// 45 (Player's turret art), asked for by base image, seed and level; the frame's muzzle distance
// and pivot come with it. The turret holds its frame while it exists.
//
// Errors: none; library objects it needs ("rocketHolder") throw what the library throws.
#include "LiveRef.h"
#include "Player.h"
#include "engine/MSprite.h"

#include "engine/system/State.h"

#include <cstdint>
#include <vector>

class Unit;

namespace gameObjects {

class Gun : public engine::MSprite {
    VELLORUM_CLASS(Gun)

    // Registry pictures and sounds.
    static constexpr int32_t IMG_TURRETS = 45;     // generated turret frames
    static constexpr int32_t IMG_MUZZLE_FIRE = 87; // by bullet type
    static constexpr double DEFAULT_ROTATION_SPEED = 0.07;

    struct State {
        State() {}             // needed: g++ refuses the defaults of a nested struct otherwise
        bool lockAll = false;  // building screens and the reward panel freeze every turret
        std::vector<Gun*> all; // every turret that exists
    };
    static inline State st;
    static inline bool& lockAll = st.lockAll;
    static inline std::vector<Gun*>& all = st.all;
    static void reset() { st = {}; }
    VELLORUM_STATE(Gun)

    int32_t type = 0;  // the module's type
    int32_t level = 0; // and level
    LiveRef<Unit> module;
    double shootPoint = 0;                         // pivot to muzzle along the barrel
    engine::MSprite* rocket = nullptr;             // the loaded rocket of a launcher
    double rotationSpeed = DEFAULT_ROTATION_SPEED; // largest turn per step
    double midXspeed = 0, midXt = 0;               // recoil spring: pivot speed and neutral pivot
    engine::MSprite* fire = nullptr;               // muzzle fire
    double backforce = 0;                          // recoil kick of a shot
    double rTo = -1.5707963267948966;              // rotation it turns toward
    int32_t artBase = 0, artSeed = 0;              // inputs of the generated picture
    Player::ArtFrame art;                          // its claim on the generated frame

    // Builds the turret for its module (called by the module's view build).
    void updtaeView();
    // Re-requests the turret's picture (after a render context loss).
    void updateFrameView();
    // Turn from the turret's global rotation to its module's target, in -π..π; 0 without one.
    double angleToTarget();
    // Fires when it points at the target; called by the module when it is ready and has one.
    void shoot();

    void newPreConstruction() override;
    void constructor() override;
    void destructor() override;
    void update() override;
};

} // namespace gameObjects
