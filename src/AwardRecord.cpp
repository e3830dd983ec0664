/*
 * Chooses the two modules offered for a won level. offersFor seeds the shared generator and calls
 * getRandomTypeAndLevel twice on the same stream; each call scores the records open at that level,
 * sorts them and draws with a bias to the front. Scores are written into the shared table itself,
 * so the next call overwrites them.
 */
#include "AwardRecord.h"

#include "Galaxy.h"
#include "Random.h"
#include "engine/system/Arith.h"

#include <algorithm>

std::vector<AwardRecord>& AwardRecord::records() {
    static std::vector<AwardRecord> table = {
        {5, 10, 0, 0.5, 0, 0}, {25, 3, 7, 0.11, 0, 0}, {15, 20, -2, 1, 0, 0},   {10, 20, -2, 1, 0, 0},
        {30, 20, -2, 1, 0, 0}, {20, 10, -2, 1, 0, 0},  {40, 10, 40, 0.3, 0, 0}, {55, 2, 9, 0.1, 0, 0},
        {57, 3, 7, 0.1, 0, 0}, {56, 1, 11, 0.1, 0, 0},
    };
    return table;
}

std::optional<AwardRecord::Offer> AwardRecord::getRandomTypeAndLevel(int L, int excluded,
                                                                     const Unlocked& unlocked) {
    std::vector<AwardRecord*> candidates;
    for (AwardRecord& rec : records()) {
        if (rec.firstLevel > L) continue;
        rec.currentUnlockedLVL = 0;
        for (const auto& [type, level] : unlocked)
            if (type == rec.type) rec.currentUnlockedLVL = std::max(rec.currentUnlockedLVL, level);
        // Lower scores sort first: with nothing unlocked, type 10 gets about 0.1 / 1 = 0.1 and
        // type 25 about 0.333 / 0.11 = 3.03.
        rec.currentFortuneNum =
            (std::max(1, rec.currentUnlockedLVL) / static_cast<double>(std::min(10, rec.maxLevel)) +
             Random::rnd() * 0.0001) /
            rec.fortune;
        if (rec.currentUnlockedLVL < rec.maxLevel) candidates.push_back(&rec);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const AwardRecord* a, const AwardRecord* b) {
        return a->currentFortuneNum < b->currentFortuneNum;
    });
    while (!candidates.empty()) {
        const int n = static_cast<int>(candidates.size());
        const double u = arith::rem(Random::g(), n) / static_cast<double>(n);
        // Squaring favours the front: with five candidates, remainders 0 to 4 give indices 0, 0,
        // 1, 2 and 3.
        const int i = arith::toInt(arith::roundHalfUp(u * u * n));
        AwardRecord* rec = candidates[static_cast<size_t>(i)];
        // Erased before the check, so an excluded kind cannot come up again and the loop ends.
        candidates.erase(candidates.begin() + i);
        if (rec->type != excluded) return Offer{rec->type, rec->currentUnlockedLVL + 1};
    }
    return std::nullopt;
}

AwardRecord::Offers AwardRecord::offersFor(int X, int Y, const Unlocked& unlocked) {
    Random::seed(Galaxy::xyToSeed(X, Y));
    const int L = Galaxy::xyToLevelNum(X, Y);
    Offers out;
    out.first = getRandomTypeAndLevel(L, -1, unlocked);
    out.second = getRandomTypeAndLevel(L, out.first ? out.first->type : -1, unlocked);
    return out;
}
