#include "Random.h"

#include "engine/system/Arith.h"

int32_t Random::step(double x) {
    double v = x * 1500130885.0;
    v = v + 1645853339.0;
    // v is integral and, for any 32-bit input, well inside the 64-bit range, so
    // the modulo-2^32 store is the low word of its 64-bit value (as arith::toInt).
    const int32_t w =
        static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v))));
    return w >> 6; // arithmetic shift: C++20 defines it for negative values
}

void Random::seed(double s) {
    r = arith::toUint(s);
}

int32_t Random::g() {
    r = static_cast<uint32_t>(step(static_cast<double>(r)));
    return static_cast<int32_t>(r / 7493u); // the real quotient truncated: same as integer division
}

double Random::rnd() {
    return arith::rem(static_cast<double>(g()), 200.0) / 199.0;
}

uint32_t Random::hash(int32_t i) {
    int32_t v = step(static_cast<double>(i));
    return arith::toUint(static_cast<double>(v) / 7493.0);
}
