/*
 * Splits a level's power into alien groups and feeds them into play as progress grows. init seeds
 * the shared generator, gives a few announced waves 28% of the remaining power apiece and leaves
 * the rest to the trickle. spawnProcess starts the front wave when none is running, refills it up
 * to the enemy cap, and lets the trickle release one alien when its position is reached. Both
 * spawning paths load their own generator state first and store it back afterwards.
 */
#include "Wave.h"

#include "Galaxy.h"
#include "Random.h"
#include "engine/system/Arith.h"
#include "engine/system/MLocale.h"

#include <algorithm>
#include <cmath>
#include <limits>

Wave::State Wave::st;
std::vector<Wave>& Wave::waves = st.waves;
Wave& Wave::current = st.current;
bool& Wave::hasCurrent = st.hasCurrent;
Wave& Wave::global = st.global;
int& Wave::announceNumber = st.announceNumber;
Wave::Host*& Wave::host = st.host;

void Wave::reset() {
    st = {};
}

// Rounding half up can take more than is left, so left and later counts may go negative: w = 10
// with a draw of 0.9 gives big = round(0.56) = 1 and left = -6.
void Wave::make(int w, double p) {
    pos = p;
    big = middle = small = 0;
    state = 0;
    double left = w;
    if (Galaxy::bigPresent) {
        big = arith::toInt(arith::roundHalfUp(Random::rnd() * left / 16));
        left -= 16.0 * big;
    }
    if (Galaxy::midPresent) {
        middle = arith::toInt(arith::roundHalfUp(Random::rnd() * left / 4));
        left -= 4.0 * middle;
    }
    if (Galaxy::smallPresent) {
        small = arith::toInt(arith::roundHalfUp(Random::rnd() * left));
        left -= small;
    }
    // The remainder goes to the smallest size present, rounded up: 10 left with just big ones adds
    // ceil(10 / 16) = 1.
    if (Galaxy::smallPresent)
        small += arith::toInt(std::ceil(left));
    else if (Galaxy::midPresent)
        middle += arith::toInt(std::ceil(left / 4));
    else
        big += arith::toInt(std::ceil(left / 16));
    for (int& s : side)
        s = Random::g();
}

void Wave::init(int levelSeed) {
    Random::seed(static_cast<double>(levelSeed) + 44);
    announceNumber = 1;
    waves.clear();
    const int n = arith::toInt(2 + Random::rnd() * 2);
    int P = arith::toInt(Galaxy::galaxyPower);
    const double f = 1.0 / (n + 1);
    for (int k = n; k >= 1; --k) {
        // P = 100 with three waves gives 28, 20 and 14, leaving 38 for the trickle.
        const int w = arith::toInt(P * 0.28);
        P -= w;
        const double p = Galaxy::galaxySize * (k * f + 0.1 * Random::rnd());
        Wave wave;
        wave.make(w, p);
        waves.push_back(wave);
    }
    global.make(P, 0);
    global.pos = Galaxy::galaxySize / 10;
    hasCurrent = false;
    std::stable_sort(waves.begin(), waves.end(), [](const Wave& a, const Wave& b) { return a.pos < b.pos; });
}

void Wave::spawnOne() {
    if (isEmpty()) return;
    // A roll for a used-up size is drawn again; the isEmpty test above guarantees that some roll
    // can succeed.
    for (;;) {
        const int v = Random::g() & 255;
        if (v < 150 && small > 0) {
            small -= 1;
            if (host) host->spawnAlienAtSide(SMALL);
            return;
        }
        if (v < 230 && middle > 0) {
            middle -= 1;
            if (host) host->spawnAlienAtSide(MIDDLE);
            return;
        }
        if (big > 0) {
            big -= 1;
            if (host) host->spawnAlienAtSide(BIG);
            return;
        }
    }
}

void Wave::spawn() {
    Random::seed(state);
    while ((host ? host->enemiesAlive() : 0) < ENEMY_CAP && !isEmpty())
        spawnOne();
    state = Random::r;
}

void Wave::release() {
    // The trickle waits while the cave holds the cap of enemies; its own sequence is untouched.
    if (host && host->enemiesAlive() >= ENEMY_CAP) return;
    Random::seed(state);
    // Negative counts are none, also for the spacing of the releases.
    const double remaining = std::max(0, big) + std::max(0, middle) + std::max(0, small);
    // With 30 aliens and a distance of 900 left, the step is 30 times a factor from 0 to 3.
    if (remaining > 0) pos += (Galaxy::galaxySize - pos) / remaining * (Random::rnd() * 3);
    spawnOne();
    // Puts an emptied trickle out of reach of progress, so release is not called for it again.
    if (isEmpty()) pos = std::numeric_limits<double>::max();
    state = Random::r;
}

void Wave::spawnProcess(double progress) {
    if (!hasCurrent && !waves.empty() && progress >= waves.front().pos) {
        if (host) host->announce(engine::system::MLocale::g("WAVE") + " " + std::to_string(announceNumber));
        announceNumber += 1;
        current = waves.front();
        waves.erase(waves.begin());
        hasCurrent = true;
    }
    if (hasCurrent) {
        if (host) host->lockScreen(35);
        current.spawn();
        if (current.isEmpty()) hasCurrent = false;
    }
    if (global.pos <= progress) global.release();
}
