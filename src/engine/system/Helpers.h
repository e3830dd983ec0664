#pragma once
// Small numeric and text helpers shared across the game.
#include <string>

namespace engine::system {

// The value moved toward the target by at most the step.
double stepTo(double v, double target, double step);
// stepTo the short way round the circle; the result is not wrapped into 0..2π.
double stepToR(double angle, double target, double step);
// Hours (no leading zeros), minutes and seconds: 3725 gives "1:02:05".
std::string formatTime(int seconds);
// Digits in groups of three after the prefix; 0 gives "- - -"; negatives get "-" first.
std::string formatPoints(int n, const std::string& prefix = "$");
// The smallest power of two not below n; 1 for n <= 1. Throws std::out_of_range above 2^30.
int getNextPowerOfTwo(int n);

} // namespace engine::system
