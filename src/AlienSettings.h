#pragma once
// The stat record of one alien size, generated per level from the seeded
// generator. The three records of the current level and the level-wide alien
// values live here as statics until the alien class takes them over.
#include "engine/system/State.h"

class AlienSettings {
  public:
    int size = 0;
    int HP = 0;
    int damage = 1;
    int range = 80;
    int delay = 180;
    double speed = 0.2;
    double attackSpeed = 0.4;
    double wavePower = 0.07;
    double waveFrequ = 0.1;
    bool isCamicadze = false;
    bool isShoot = false;
    int attackPoint = 0;

    // Generates the record for a size (1, 8 or 64), level number and base HP.
    void init(int size, int level, int baseHP);

    // ---- process-wide state (reset for every new run, engine/system/State.h). The struct holds
    // records of this class, so it is completed below the class and the aliases are bound in
    // the .cpp.
    struct State;
    static State st;
    static AlienSettings& settingsSmall;
    static AlienSettings& settingsMiddle;
    static AlienSettings& settingsBig;
    static double& globalTargetSpeed1;
    static double& globalTargetSpeed2;
    static int& resSapwnQuantity;
    static void reset();
    VELLORUM_STATE(AlienSettings)
};

struct AlienSettings::State {
    AlienSettings settingsSmall;
    AlienSettings settingsMiddle;
    AlienSettings settingsBig;
    double globalTargetSpeed1 = 0;
    double globalTargetSpeed2 = 0;
    int resSapwnQuantity = 0;
};
