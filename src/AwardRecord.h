#pragma once
// The module kinds a won level can offer, and the seeded choice among them.
#include <optional>
#include <utility>
#include <vector>

class AwardRecord {
  public:
    int type = 0;
    int maxLevel = 0;
    int firstLevel = 0;
    double fortune = 1;
    int currentUnlockedLVL = 0;
    double currentFortuneNum = 0;

    struct Offer {
        int type = 0;
        int level = 0;
    };
    using Unlocked = std::vector<std::pair<int, int>>; // (type, level) pairs

    // The records in their fixed order.
    static std::vector<AwardRecord>& records();

    // Picks a kind and level for level number L, never the excluded kind.
    static std::optional<Offer> getRandomTypeAndLevel(int L, int excluded, const Unlocked& unlocked);
};
