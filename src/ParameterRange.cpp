/*
 * Grows one number level by level, through step() or priceStep(), and rewinds it with reset().
 */
#include "ParameterRange.h"

#include "engine/system/Arith.h"

#include <algorithm>

ParameterRange::ParameterRange(double s, double w, double k)
    : startLevel(arith::toInt(s)), fortune(w / 2), fortuneAsMade(w / 2), currentValue(startLevel),
      stepMin(1 + 0.209 * k), stepRange(0.2 * k) {}

void ParameterRange::step() {
    if (stepAbs > 0) currentValue += stepAbs;
    currentValue *= (stepMin + stepRange);
    if (currentValue <= minVal) {
        currentValue = minVal;
        fortune = -100;
    }
}

void ParameterRange::priceStep(int l) {
    // Levels 1 and 2 both add two thirds of the start value: a start of 300 gains 200 each time,
    // then 300 at level 3.
    currentValue += startLevel * static_cast<double>(std::max(l, 2)) / 3;
}

void ParameterRange::reset() {
    currentValue = startLevel;
    fortune = fortuneAsMade;
}
