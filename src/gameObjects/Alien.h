#pragma once
// The flying aliens of a level: the small, middle and big sizes of the planet's species. They
// weave through the cave towards a point that circles the ship (the global target), pick the
// nearest module in range, then bite it (lunging at it, kamikazes dying with the bite) or shoot
// it with the planet's bullet, and burst into explosions, debris and crystals. When the level
// is won they lose control: they drift, shake and swell until they burst.
//
// The library objects are "alien_L", "alien_M" and "alien_B" (the last rebuilt per level with
// arms). The gameplay scene's spawnAlien copies a stat record into a fresh alien and makes it an
// enemy (applySettings).
//
// Errors: none in play. A library object an alien creates (explosions, the bite flash, the
// scream, crystals) that the library does not hold throws the library's error from the step.
#include "AlienSettings.h"
#include "Unit.h"
#include "engine/system/State.h"

class AlienSettings;

namespace gameObjects {

// The level-wide alien state.
struct AlienState {
    bool loseControll = false; // the level is won: aliens drift, shake and swell
    double globalTargetX = 0, globalTargetY = 0;
    double globalTargetPhase = 0, globalTargetPhase2 = 0;
};

class Alien : public Unit {
    VELLORUM_CLASS(Alien)

    static inline AlienState st;
    static inline bool& loseControll = st.loseControll;
    static inline double& globalTargetX = st.globalTargetX;
    static inline double& globalTargetY = st.globalTargetY;
    static inline double& globalTargetPhase = st.globalTargetPhase;
    static inline double& globalTargetPhase2 = st.globalTargetPhase2;
    // The level's numbers, kept with the stat records.
    static inline int& resSapwnQuantity = AlienSettings::resSapwnQuantity;
    static inline double& globalTargetSpeed1 = AlienSettings::globalTargetSpeed1;
    static inline double& globalTargetSpeed2 = AlienSettings::globalTargetSpeed2;
    static inline AlienSettings& settingsSmall = AlienSettings::settingsSmall;
    static inline AlienSettings& settingsMiddle = AlienSettings::settingsMiddle;
    static inline AlienSettings& settingsBig = AlienSettings::settingsBig;
    static void reset() { st = {}; }
    VELLORUM_STATE(Alien)

    // Hit points at which a dead alien starts its short dying countdown.
    static constexpr int32_t DYING = -100;

    // ---- fields (copied from the stat record when spawned)
    double wawePower = 0;           // amplitude of the weaving, radians
    double waweFrequence = 0;       // weaving phase step per frame
    double speed = 0;               // cruising acceleration
    double attackSpeed = 0;         // lunging acceleration
    bool isCamicadze = false;       // dies when it bites
    double attackPoint = 0;         // mouth reach from the centre
    int32_t orderX = 0, orderY = 0; // own offset from the global target, -64..63
    double wavePhase = 0;
    bool lunging = false;
    double attackDistance = 0; // where it stops approaching its target

    // ---- class operations
    // Moves the global target around the ship; once per frame before anything else.
    static void processGobalTarget();
    // The level is won: aliens lose control; bullets flying at modules lose their target.
    static void killAll();
    // A new level: aliens fight again.
    static void regainControl() { loseControll = false; }

    // The stat record's numbers, then the start as an enemy (the gameplay scene's spawn).
    void applySettings(const AlienSettings& record);

    // ---- hooks
    void newPreConstruction() override;
    void constructor() override;
    void init(bool isEnemy) override;
    void damageIt(int32_t d, double sX, double sY) override;
    void onDie() override;
    void updateLogic() override;

    // The big alien's scream: small aliens around are pushed away.
    void scream();
    // The global point of the mouth.
    double mouthX() const;
    double mouthY() const;
    bool isDying() const { return currentHP <= DYING; }

  private:
    void swell();
    void bite(Unit& t);
};

} // namespace gameObjects
