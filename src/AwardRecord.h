#pragma once
// The module kinds a won level can offer, and the seeded choice among them.
//
// A won level offers two modules: both are drawn from the shared generator seeded with the
// level seed, the second never of the first's kind, so a level always offers the same pair for
// the same unlocked list. Errors: none (an unlocked list of unknown kinds only counts as is).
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

    // The pair a won level (X, Y) offers: seeds the generator with the level seed, then draws
    // the first offer and the second (never of the first's kind). Nothing else may draw in
    // between: the win panel takes both before it builds any module view.
    struct Offers {
        std::optional<Offer> first, second;
    };
    static Offers offersFor(int X, int Y, const Unlocked& unlocked);
};
