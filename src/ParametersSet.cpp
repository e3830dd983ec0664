/*
 * Computes the values of a module type at a level by replaying its seeded growth from the start
 * values. The setters register ranges, values() rewinds them, runs one pass for each level above 1
 * and caches the floored results, and getValues() copies those into a module. The setters have to
 * run before values(), since a cached level is not computed again.
 */
#include "ParametersSet.h"

#include "Random.h"
#include "engine/system/Arith.h"
#include "gameObjects/Module.h"

#include <cmath>
#include <stdexcept>

namespace {
// A catalogue number: beyond the 32-bit range it stays at the nearest bound instead of wrapping
// (a wrapped hit-point count or capacity would turn negative).
int saturated(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
} // namespace

// The slot owns the range and the list holds a plain pointer to it. The order of the setter calls
// becomes the walk order in values(), so changing it changes which range each draw decides on.
ParametersSet& ParametersSet::set(std::unique_ptr<ParameterRange>& slot, ParameterRange r) {
    if (slot) throw std::logic_error("ParametersSet: parameter set twice");
    slot = std::make_unique<ParameterRange>(r);
    all.push_back(slot.get());
    return *this;
}

ParametersSet& ParametersSet::setHP(double s, double w, double k) {
    return set(HP, ParameterRange(s, w, k));
}
ParametersSet& ParametersSet::setDamage(double s, double w, double k) {
    return set(damage, ParameterRange(s, w, k));
}
ParametersSet& ParametersSet::setFuel(double s, double w, double k) {
    return set(fuel, ParameterRange(s, w, k));
}
ParametersSet& ParametersSet::setCapacity(double s, double w, double k) {
    return set(capacity, ParameterRange(s, w, k));
}

ParametersSet& ParametersSet::setRange(double s, double w, double step) {
    // With k = 0 the growth factor is exactly 1, so a step only adds stepAbs: 300 with a step of
    // 30 becomes 330, then 360.
    ParameterRange r(s, w, 0);
    r.stepAbs = step;
    return set(range, r);
}

ParametersSet& ParametersSet::setBulletsCount(double s, double w, double step) {
    ParameterRange r(s, w, 0);
    r.stepAbs = step;
    return set(bulletsCount, r);
}

ParametersSet& ParametersSet::setDelay(double s, double w, double k) {
    ParameterRange r(s, w, k);
    // Inverting both terms makes the delay shrink. For k = 1 the factor is 1 / 1.209 + 1 / 1.2 -
    // 1, about 0.66, so 100 drops to about 66; the minimum stops it at 8.
    r.stepMin = 1 / r.stepMin;
    r.stepRange = 1 / (1 + r.stepRange) - 1;
    r.minVal = 8;
    return set(delay, r);
}

ParametersSet& ParametersSet::setPrice(double s, double w, double step) {
    (void)step; // the price grows by the price rule only
    if (price) throw std::logic_error("ParametersSet: price set twice");
    price = std::make_unique<ParameterRange>(s, w, 0);
    return *this;
}

ParametersSet::Values ParametersSet::values(int level) {
    auto hit = cache.find(level);
    if (hit != cache.end()) return hit->second;
    // The computation has its own sequence; whatever draws around it is not disturbed.
    Random::Keep keep;
    Random::seed(static_cast<double>(type) * 12567);
    // The ranges still hold the results of the last level computed, so they are rewound before the
    // replay.
    if (price) price->reset();
    for (ParameterRange* r : all)
        r->reset();
    const size_t n = all.size();
    size_t at = 0;
    for (int l = 1; l <= level - 1; ++l) {
        int steps = 0;
        // Each level gives out two growth steps. The walk wraps around, so one range can take
        // both.
        while (n > 0 && steps < 2) {
            ParameterRange* r = all[at];
            at = (at + 1) % n;
            if (r->fortune >= Random::rnd()) {
                r->step();
                ++steps;
            }
        }
        // The walk of the next pass starts again from the first range.
        at = 0;
        // The price is not in the walked list and uses no draw, so it leaves the growth of the
        // other parameters unchanged.
        if (price) price->priceStep(l);
    }
    auto floorOf = [](const std::unique_ptr<ParameterRange>& r) {
        return r ? saturated(std::floor(r->currentValue)) : 0;
    };
    Values v;
    v.HP = floorOf(HP);
    v.damage = floorOf(damage);
    v.range = floorOf(range);
    v.fuel = floorOf(fuel);
    v.capacity = floorOf(capacity);
    v.delay = floorOf(delay);
    v.price = floorOf(price);
    v.bulletsCount = floorOf(bulletsCount);
    cache[level] = v;
    return v;
}

void ParametersSet::getValues(gameObjects::Module& m) {
    const Values v = values(m.level);
    m.HP = v.HP;
    m.damage = v.damage;
    m.range = v.range;
    m.fuel = v.fuel;
    m.capacity = v.capacity;
    m.delay = v.delay;
    m.price = v.price;
    m.bulletsCount = v.bulletsCount;
}
