/*
 * Rolls the stats of one alien size from the level and a base HP. init sets base values, spends a
 * number of random upgrades on them, then slows large sizes down. All draws come from the shared
 * generator, so a record also depends on what was drawn before the call.
 */
#include "AlienSettings.h"

#include "Random.h"
#include "engine/system/Arith.h"

#include <algorithm>
#include <cmath>

AlienSettings::State AlienSettings::st;
AlienSettings& AlienSettings::settingsSmall = st.settingsSmall;
AlienSettings& AlienSettings::settingsMiddle = st.settingsMiddle;
AlienSettings& AlienSettings::settingsBig = st.settingsBig;
double& AlienSettings::globalTargetSpeed1 = st.globalTargetSpeed1;
double& AlienSettings::globalTargetSpeed2 = st.globalTargetSpeed2;
int& AlienSettings::resSapwnQuantity = st.resSapwnQuantity;

void AlienSettings::reset() {
    // Assigning in place keeps the references bound to members of st valid.
    st = {};
}

void AlienSettings::init(int sizeIn, int level, int baseHP) {
    size = sizeIn;
    const double k = std::max(1.0, std::sqrt(static_cast<double>(size)) / 2.0);
    wavePower = 0.05 + Random::rnd() * 0.3;
    waveFrequ = 0.02 + Random::rnd() * 0.2;
    damage = 1;
    speed = 0.05;
    attackSpeed = 0.05;
    double d = 180;
    isCamicadze = false;
    isShoot = false;
    HP = arith::toInt(baseHP * std::max(1.0, size / 2.0));
    range = 50;
    // Size 1 takes no draw here; its single draw before the upgrades is the one below.
    if (size > 1 && (Random::g() & 1) == 1) {
        range = 80;
        isShoot = true;
    }
    if (size == 1) {
        isCamicadze = (Random::g() & 1) == 0;
    } else if (size == 64) {
        range += 30;
        damage = arith::toInt(7 + level / 4.0);
    }
    // Level 10 and size 64 give 2 + 8 = 10 upgrades.
    const int n = arith::toInt(level / 5.0 + std::sqrt(static_cast<double>(size)));
    for (int i = 0; i < n; ++i) {
        for (;;) {
            const int v = arith::toInt(arith::rem(Random::g(), 5));
            if (v == 0) {
                damage += 1;
            } else if (v == 1) {
                if (range >= 250) continue; // capped: this round is drawn again
                range += 10;
            } else if (v == 2) {
                speed += 0.02;
            } else if (v == 3) {
                d *= 0.95;
            } else {
                attackSpeed += 0.1;
            }
            break;
        }
    }
    if (isCamicadze) damage *= 2;
    delay = arith::toInt(d);
    attackSpeed += speed;
    speed /= k;
    attackSpeed /= k;
    // The floors come after the division: at size 64 an unimproved speed of 0.05 / 4 = 0.0125
    // becomes 0.02.
    speed = std::max(0.02, speed);
    attackSpeed = std::max(0.04, attackSpeed);
    waveFrequ /= k;
}
