/*
 * Stateless helpers that move a value toward a target, linearly or around a circle, and that
 * format times and amounts or size powers of two.
 */
#include "engine/system/Helpers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace engine::system {

double stepTo(double v, double target, double step) {
    // Landing exactly on the target when it is within one step keeps repeated calls from
    // overshooting and swinging around it.
    if (std::fabs(v - target) <= step) return target;
    return v < target ? v + step : v - step;
}

// Shifts the angle by one full turn when the target is more than half a turn away, then steps
// linearly. From 3 toward -3 with step 0.1, the angle becomes about -3.283 and the result about
// -3.183.
double stepToR(double angle, double target, double step) {
    constexpr double PI = std::numbers::pi;
    if (target - angle > PI)
        angle += 2 * PI;
    else if (target - angle < -PI)
        angle -= 2 * PI;
    return stepTo(angle, target, step);
}

namespace {
std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
} // namespace

std::string formatTime(int n) {
    int minutes = n / 60;
    int hours = minutes / 60;
    minutes %= 60;
    int seconds = n % 60;
    std::string out = std::to_string(hours);
    out += ':';
    out += twoDigits(minutes);
    out += ':';
    out += twoDigits(seconds);
    return out;
}

std::string formatPoints(int n, const std::string& prefix) {
    if (n == 0) return "- - -";
    // Widened before taking the magnitude, since the lowest int has no positive int counterpart.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(n)));
    std::string grouped;
    // The first group takes the one to three digits left over by the groups of three: 1234567 has
    // lead 1 and gives "$1,234,567".
    int lead = static_cast<int>(digits.size()) % 3;
    if (lead == 0) lead = 3;
    grouped = digits.substr(0, static_cast<std::size_t>(lead));
    for (std::size_t i = static_cast<std::size_t>(lead); i < digits.size(); i += 3) {
        grouped += ',';
        grouped.append(digits, i, 3);
    }
    std::string out = n < 0 ? "-" : "";
    out += prefix;
    out += grouped;
    return out;
}

int getNextPowerOfTwo(int n) {
    if (n <= 1) return 1;
    // Without this bound, the doubling below would overflow int before reaching n.
    if (n > (1 << 30)) throw std::out_of_range("getNextPowerOfTwo: " + std::to_string(n) + " is too large");
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

} // namespace engine::system
