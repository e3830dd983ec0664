// The draw plans of the generated art, against cases worked out from the rules with an
// independent computation of the generator: variants, the reseed of high levels, the middle row's
// span, the passes and their pairs, mirrored copies, and the rocket pictures.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ModuleArt.h"
#include "Player.h"
#include "Random.h"
#include "platform/Pictures.h"

namespace {

// Stands for an empty optional in the tables: value_or(NONE) turns a missing value into this
// number, so two absent values compare equal. It lies far outside the numbers the tables expect,
// so a real value can't be taken for it.
constexpr int NONE = -1000000;
constexpr double NONE_REAL = -1000000;

// One expected pass. Of the pairs asked for, placed counts those that fit before the measured
// right edge: the rifle's second pass asks for 3 from 39.2 on, and 2 fit before 48. Each placed
// pair makes 2 parts, or 4 when mirrored. The frame is variant % detail frames + 1, such as 570914
// % 7 + 1 = 2.
struct PassCase {
    int v, pairs, placed, variant, frame;
    double s0, x0, dx;
    size_t parts;
};
// Only the last part of the last pass is compared in full. A draw added or left out anywhere
// before it shifts the sequence, so this one part vouches for the order of the draws.
struct PartCase {
    double x, scaleX, scaleY, rotation;
    bool copy;
};
// Plain numbers in place of a drawn picture, so that a plan can be computed without loading any
// art. get() copies them into a new ModuleArt::Inputs, which therefore may outlive the case.
struct InputsCase {
    std::vector<int> childFrameCounts;
    int detailFrameCount, w, h, firstOpaque, lastOpaque;
    ModuleArt::Inputs get() const {
        ModuleArt::Inputs in;
        in.childFrameCounts = childFrameCounts;
        in.detailFrameCount = detailFrameCount;
        in.w = w;
        in.h = h;
        in.firstOpaque = firstOpaque;
        in.lastOpaque = lastOpaque;
        return in;
    }
};
// Follows from the opaque columns: left is firstOpaque + 1 and right is lastOpaque - 1, so 22 and
// 49 give 23, 48 and a span of 25, with the muzzle at 48 - 64 / 2 = 16. A mirrored part ends at w
// / 2 and halves the span: 14 and 49 give 15, 32 and (48 - 15) / 2 = 16.5, and it has no muzzle.
struct MeasureCase {
    double left, right, span;
    std::optional<double> muzzle;
};
// The body scale is 1 + growth * level and the passes are level + 1, so the rifle of level 3 has
// 1.18 and 4. Both are capped: at level 12 the scale stays at 1 + 0.06 * 11 = 1.66 and the passes
// at 11.
struct GunCase {
    const char* name;
    int base, seededWith, level;
    double growth;
    bool mirrored;
    InputsCase inputs;
    std::vector<int> childFrames;
    int reseed, passes;
    double bodyScale;
    MeasureCase measure;
    std::vector<PassCase> passList;
    PartCase lastPart;
};

// g++ 12 at -O3 reports the vectors of a long nested initializer list as maybe uninitialized on its
// unwinding path (a false positive); the table reads better than the workarounds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
std::vector<GunCase> gunCases() {
    // Other tests take rows 1 and 2 by index, so add new rows at the end. In a pass each further
    // pair shrinks to 0.9 in height and its step shrinks with it. The alien gun's last pass shows
    // this: the height is 0.9484 * 0.9 = 0.8535 and the position 25.7186 + 6.4975 * 0.8535 =
    // 31.2643.
    return {
        {"rifle level 3",
         37,
         53,
         3,
         0.06,
         false,
         {{1, 3, 3}, 7, 64, 64, 22, 49},
         {1, 2, 2},
         NONE,
         4,
         1.18,
         {23.0, 48.0, 25.0, 16.0},
         {{9, 1, 1, 570914, 2, 0.9813366834170855, 28.65326633165829, 4.236180904522613, 2},
          {47, 3, 2, 1692, 6, 1.1250231155778896, 39.20603015075377, 7.341708542713568, 4},
          {11, 1, 1, 44, 3, 1.0240261306532663, 44.984924623115575, 8.155778894472363, 2},
          {26, 1, 1, 3102, 2, 1.131270351758794, 23.376884422110553, 4.085427135678392, 2}},
         {23.376884422110553, 1.131270351758794, 1.131270351758794, -20.77889447236181, false}},
        {"shield level 5, mirrored",
         52,
         38,
         5,
         0.07,
         true,
         {{2, 1, 3}, 7, 64, 64, 14, 49},
         {2, 1, 1},
         NONE,
         6,
         1.35,
         {15.0, 32.0, 16.5, std::nullopt},
         {{NONE, 1, 1, 573159, 7, 1.0651608040201006, 25.032663316582912, 6.678391959798995, 4},
          {NONE, 1, 1, 573093, 4, 1.0178442211055276, 24.78391959798995, 5.261306532663317, 4},
          {NONE, 1, 1, 4137, 1, 1.0339748743718593, 15.0, 7.914572864321608, 4},
          {NONE, 1, 1, 570479, 1, 1.127532663316583, 16.907035175879397, 5.834170854271356, 4},
          {NONE, 1, 1, 2832, 5, 1.0748391959798995, 26.19346733668342, 7.944723618090452, 4},
          {NONE, 1, 1, 1936, 5, 1.0070904522613067, 28.680904522613066, 7.733668341708542, 4}},
         {35.31909547738694, -1.0070904522613067, 1.0070904522613067, 14.246231155778894, true}},
        {"laser level 12, reseeded",
         39,
         7960,
         12,
         0.06,
         false,
         {{1, 3, 3}, 7, 64, 64, 20, 61},
         {1, 1, 3},
         2111,
         11,
         1.66,
         {21.0, 60.0, 39.0, 28.0},
         {{12, 1, 1, 3694, 6, 1.0495175879396985, 29.231155778894472, 3.422110552763819, 2},
          {28, 1, 1, 571913, 7, 1.0381407035175878, 55.88442211055276, 6.075376884422111, 2},
          {6, 1, 1, 570704, 2, 1.207656281407035, 28.839195979899497, 3.9045226130653266, 2},
          {36, 2, 2, 569613, 3, 1.0461045226130652, 21.587939698492463, 3.6633165829145726, 4},
          {21, 1, 1, 498, 2, 1.2292723618090453, 28.055276381909547, 7.341708542713568, 2},
          {15, 1, 1, 3149, 7, 1.2338231155778894, 54.904522613065325, 7.160804020100502, 2},
          {35, 2, 2, 570187, 3, 1.2201708542713565, 29.035175879396984, 6.015075376884422, 4},
          {19, 1, 1, 1983, 3, 1.2144824120603015, 37.07035175879397, 8.758793969849247, 2},
          {19, 1, 1, 4307, 3, 1.0313145728643216, 24.527638190954775, 4.92964824120603, 2},
          {24, 1, 1, 570362, 3, 1.2235839195979898, 49.41708542713568, 3.9949748743718594, 2},
          {27, 1, 1, 573150, 5, 1.0756844221105526, 38.63819095477387, 8.547738693467338, 2}},
         {38.63819095477387, 1.0756844221105526, 1.0756844221105526, -9.623115577889447, false}},
        {"laser level 20, reseeded",
         39,
         7960,
         20,
         0.06,
         false,
         {{1, 3, 3}, 7, 64, 64, 20, 61},
         {1, 1, 3},
         2247,
         11,
         1.66,
         {21.0, 60.0, 39.0, 28.0},
         {{7, 1, 1, 569226, 1, 1.2269969849246232, 30.21105527638191, 4.175879396984925, 2},
          {47, 3, 2, 2937, 5, 1.0290391959798995, 54.120603015075375, 5.4120603015075375, 4},
          {46, 3, 2, 569555, 1, 1.1132281407035174, 46.47738693467337, 8.577889447236181, 4},
          {5, 1, 1, 4290, 7, 1.2008301507537689, 49.0251256281407, 3.78391959798995, 2},
          {34, 2, 2, 1664, 6, 1.2383738693467334, 37.07035175879397, 8.095477386934673, 4},
          {30, 2, 1, 4004, 1, 1.1189165829145729, 55.492462311557794, 6.708542713567839, 2},
          {27, 1, 1, 572474, 1, 1.1359819095477386, 59.02010050251256, 5.954773869346734, 2},
          {22, 1, 1, 2115, 2, 1.0688582914572864, 51.96482412060301, 4.447236180904523, 2},
          {9, 1, 1, 572026, 1, 1.1462211055276381, 24.527638190954775, 6.316582914572864, 2},
          {13, 1, 1, 571884, 6, 1.1928663316582913, 52.35678391959799, 8.78894472361809, 2},
          {36, 2, 1, 2711, 3, 1.0893366834170852, 59.41206030150754, 3.6331658291457285, 2}},
         {59.41206030150754, 1.0893366834170852, 1.0893366834170852, -10.326633165829145, false}},
        {"alien gun level 2",
         41,
         8113,
         2,
         0.06,
         false,
         {{1, 3, 3}, 5, 64, 64, 23, 63},
         {1, 2, 1},
         NONE,
         3,
         1.12,
         {24.0, 62.0, 38.0, 30.0},
         {{4, 1, 1, 571984, 5, 1.0461266331658292, 60.66331658291457, 8.758793969849247, 2},
          {24, 1, 1, 3666, 2, 0.9288040201005026, 56.2713567839196, 7.371859296482413, 2},
          {39, 2, 2, 570127, 3, 0.9483577889447237, 25.718592964824122, 6.49748743718593, 4}},
         {31.264341502487312, 0.9483577889447237, 0.8535220100502513, -5.0452261306532655, false}},
        {"fuel level 1, no children",
         54,
         54331,
         1,
         0.07,
         true,
         {{}, 1, 32, 16, 3, 28},
         {},
         NONE,
         2,
         1.07,
         {4.0, 16.0, 11.5, std::nullopt},
         {{NONE, 1, 1, 571110, 1, 1.007375879396985, 7.293969849246231, 8.27638190954774, 4},
          {NONE, 1, 1, 702, 1, 1.0797316582914573, 5.21356783919598, 8.668341708542712, 4}},
         {26.78643216080402, -1.0797316582914573, 1.0797316582914573, 19.77386934673367, true}},
    };
}
#pragma GCC diagnostic pop

// The generator is seeded anew for each row, so the rows depend neither on each other nor on their
// order. Nothing may draw between the seeding and generateGun(), or every expected number shifts.
TEST(ArtPlan, TurretAndModulePlansFollowTheRules) {
    for (const GunCase& c : gunCases()) {
        SCOPED_TRACE(c.name);
        Random::seed(c.seededWith);
        const ModuleArt::Inputs in = c.inputs.get();
        // With &in the frame counts and opaque columns come from the table, so nothing has to be
        // drawn and measured first.
        const ModuleArt::Gun g =
            ModuleArt::generateGun(c.base, c.level, c.growth, c.mirrored, "_ship_detail_s", &in);
        const ModuleArt::Plan& p = g.plan;
        EXPECT_EQ(g.picture, nullptr) << "given inputs build no picture";
        EXPECT_EQ(p.childFrames, c.childFrames);
        EXPECT_EQ(p.reseed.value_or(NONE), c.reseed);
        EXPECT_EQ(p.passes, c.passes);
        EXPECT_DOUBLE_EQ(p.bodyScale, c.bodyScale);
        EXPECT_DOUBLE_EQ(p.measure.left, c.measure.left);
        EXPECT_DOUBLE_EQ(p.measure.right, c.measure.right);
        EXPECT_DOUBLE_EQ(p.measure.span, c.measure.span);
        EXPECT_DOUBLE_EQ(p.measure.muzzle.value_or(NONE_REAL), c.measure.muzzle.value_or(NONE_REAL));
        // The loop below indexes both lists, so a difference in length has to stop the test here.
        ASSERT_EQ(p.passList.size(), c.passList.size());
        for (size_t i = 0; i < c.passList.size(); ++i) {
            const ModuleArt::Pass& got = p.passList[i];
            const PassCase& want = c.passList[i];
            SCOPED_TRACE("pass " + std::to_string(i));
            EXPECT_EQ(got.v.value_or(NONE), want.v);
            EXPECT_EQ(got.pairs, want.pairs);
            EXPECT_EQ(got.placed, want.placed);
            EXPECT_EQ(got.variant, want.variant);
            EXPECT_EQ(got.frame, want.frame);
            EXPECT_DOUBLE_EQ(got.s0, want.s0);
            EXPECT_DOUBLE_EQ(got.x0, want.x0);
            EXPECT_DOUBLE_EQ(got.dx, want.dx);
            ASSERT_EQ(got.parts.size(), want.parts);
            for (const ModuleArt::Part& part : got.parts)
                EXPECT_EQ(part.frame, want.frame);
        }
        // Safe to take after the size checks above, as every row has at least one pass with parts.
        const ModuleArt::Part& last = p.passList.back().parts.back();
        EXPECT_DOUBLE_EQ(last.x, c.lastPart.x);
        EXPECT_DOUBLE_EQ(last.scaleX, c.lastPart.scaleX);
        EXPECT_DOUBLE_EQ(last.scaleY, c.lastPart.scaleY);
        EXPECT_DOUBLE_EQ(last.rotation, c.lastPart.rotation);
        EXPECT_EQ(last.copy, c.lastPart.copy);
    }
}

// Uses the mirrored shield. The four parts of a pass are the pair A and B on the left, then their
// copies in the same order on the right.
TEST(ArtPlan, MirroredPartsComeInMirroredFours) {
    const std::vector<GunCase> cases = gunCases();
    const GunCase& c = cases[1];
    Random::seed(c.seededWith);
    const ModuleArt::Inputs in = c.inputs.get();
    const ModuleArt::Plan p =
        ModuleArt::generateGun(c.base, c.level, c.growth, true, "_ship_detail_s", &in).plan;
    for (const ModuleArt::Pass& pass : p.passList) {
        EXPECT_FALSE(pass.v) << "a mirrored pass draws no v";
        ASSERT_EQ(pass.parts.size(), 4u);
        const auto &A = pass.parts[0], &B = pass.parts[1], &A2 = pass.parts[2], &B2 = pass.parts[3];
        // The body is 64 wide, so a part at 25 has its copy at 39. The copy is flipped by its
        // negative scaleX, and its turn has to change sign as well to be a true mirror image.
        EXPECT_DOUBLE_EQ(A2.x, c.inputs.w - A.x);
        EXPECT_DOUBLE_EQ(A2.scaleX, -A.scaleX);
        EXPECT_DOUBLE_EQ(A2.rotation, -A.rotation);
        EXPECT_DOUBLE_EQ(B2.rotation, -B.rotation);
        EXPECT_DOUBLE_EQ(A.scaleY, -B.scaleY) << "A below the body is flipped";
        EXPECT_TRUE(A2.copy && B2.copy && !A.copy && !B.copy);
    }
}

// Both plans start from the same seed and inputs, so any difference between them comes from the
// level alone. Without the reseed, levels past the cap would all get the same details.
TEST(ArtPlan, HighLevelsGetElevenPassesWithDetailsOfTheirOwnLevel) {
    const ModuleArt::Inputs in = gunCases()[2].inputs.get();
    auto planAt = [&in](int level) {
        Random::seed(7960);
        return ModuleArt::generateGun(39, level, 0.06, false, "_ship_detail_s", &in).plan;
    };
    const ModuleArt::Plan twelve = planAt(12), twenty = planAt(20);
    EXPECT_EQ(twelve.passes, 11);
    EXPECT_EQ(twenty.passes, 11);
    EXPECT_EQ(twelve.bodyScale, twenty.bodyScale) << "growth stops at level 11";
    ASSERT_TRUE(twelve.reseed && twenty.reseed);
    // Taking the level's share away leaves the same draw in both: 2111 - 17 * 12 = 1907 and 2247 -
    // 17 * 20 = 1907.
    EXPECT_EQ(*twenty.reseed - *twelve.reseed, 17 * 8) << "the same draw plus 17 per level";
    EXPECT_NE(twelve.passList[0].variant, twenty.passList[0].variant);
}

struct RocketCase {
    int level;
    double bodyScale;
    int passes, reseed;
    double spanStart, span;
    // The frame is variant % 4 + 1, so 1851 gives 4 and 570660 gives 1.
    struct Pass {
        int variant, frame;
        double s, rotation, x;
    };
    // Holds the first passes only, three at most; level 9 has 5 passes and level 12 has 11.
    std::vector<Pass> first;
};

// Levels 0, 3 and 9 have level / 2 + 1 passes, rounded down, and no reseed. Levels 12 and 13 have
// 11 and differ by their reseed alone in what they start from.
std::vector<RocketCase> rocketCases() {
    return {
        {0,
         1.0,
         1,
         NONE,
         26.0,
         13.0,
         {{572844, 1, 0.8582914572864322, 4.472361809045226, 33.70854271356784}}},
        {3,
         1.24,
         2,
         NONE,
         24.560000000000002,
         16.119999999999997,
         {{1851, 4, 1.0143517587939699, 2.864321608040201, 40.51798994974874},
          {570660, 1, 0.8909748743718593, 3.6683417085427132, 29.339296482412063}}},
        {9,
         1.72,
         5,
         NONE,
         21.68,
         22.36,
         {{2424, 1, 0.8432160804020101, 4.974874371859296, 22.24180904522613},
          {571476, 1, 1.0869547738693468, 1.8090452261306533, 42.35457286432161},
          {569809, 2, 0.8570452261306534, 1.8592964824120604, 35.94994974874372}}},
        {12,
         1.88,
         11,
         1322,
         20.72,
         24.439999999999998,
         {{571595, 4, 1.0531859296482413, 3.6180904522613067, 22.56221105527638},
          {2535, 4, 0.9927236180904523, 7.135678391959798, 41.47557788944724},
          {2236, 1, 1.157105527638191, 5.9798994974874375, 33.00140703517587}}},
        {13,
         1.88,
         11,
         571949,
         20.72,
         24.439999999999998,
         {{572282, 3, 0.8982512562814071, 6.331658291457286, 35.82613065326633},
          {3137, 2, 1.1004221105527638, 1.35678391959799, 34.475175879396986},
          {568935, 4, 1.0324020100502513, 8.693467336683417, 32.01889447236181}}},
    };
}

TEST(ArtPlan, RocketsAreDrawnInOrderAfterSeedSeven) {
    // The game's own rocket details: their frame count is read from the content.
    platform::Picture::setSearchDirs({std::string(VELLORUM_SOURCE_ASSETS) + "/content/pictures"});
    // Parsed pictures are kept between calls, so the painter's state is cleared once the search
    // folders have changed, and again at the end.
    Galaxy::resetPaintState();
    const int detailFrames = 4; // the cases assume four rocket detail variants
    // Seeded once for all rockets, not per level: each rocket goes on drawing where the one before
    // it stopped.
    Random::seed(7);
    std::vector<ModuleArt::Rocket> made;
    // Levels without a row in the table have to be made too, and in rising order. Leaving one out
    // would change the numbers of those after it.
    for (int i = 0; i < 14; ++i)
        made.push_back(ModuleArt::generateRocket(i, false));
    // With another number of detail pictures, variant % 4 + 1 would no longer give the frames in
    // the table, so the test stops here instead of failing on each of them.
    ASSERT_EQ(ModuleArt::rocketDetailFrameCount(), detailFrames);
    for (const RocketCase& c : rocketCases()) {
        SCOPED_TRACE("rocket level " + std::to_string(c.level));
        const ModuleArt::Rocket& r = made[size_t(c.level)];
        EXPECT_DOUBLE_EQ(r.bodyScale, c.bodyScale);
        EXPECT_EQ(r.passes, c.passes);
        EXPECT_EQ(r.reseed.value_or(NONE), c.reseed);
        EXPECT_DOUBLE_EQ(r.spanStart, c.spanStart);
        EXPECT_DOUBLE_EQ(r.span, c.span);
        // Runs over the listed passes, not over all that the rocket has.
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(r.passList[i].variant, c.first[i].variant);
            EXPECT_EQ(r.passList[i].frame, c.first[i].frame);
            EXPECT_DOUBLE_EQ(r.passList[i].s, c.first[i].s);
            EXPECT_DOUBLE_EQ(r.passList[i].rotation, c.first[i].rotation);
            EXPECT_DOUBLE_EQ(r.passList[i].x, c.first[i].x);
        }
    }
    // The search folders are global; emptying them keeps the game's art out of the tests that run
    // later.
    Galaxy::resetPaintState();
    platform::Picture::setSearchDirs({});
}

} // namespace

namespace {

// Frames are picked by a remainder, and a remainder by zero is undefined for integers. A count of
// 0 is therefore taken as 1, and since any number % 1 is 0, the pick is always frame 1.
TEST(ArtPlan, APartWithoutFramesCountsAsOneFrameInsteadOfDividingByZero) {
    ModuleArt::Inputs in;
    in.childFrameCounts = {0, 2};
    in.detailFrameCount = 0;
    in.w = in.h = 64;
    in.firstOpaque = 10;
    in.lastOpaque = 50;
    Random::seed(5);
    const ModuleArt::Plan p = ModuleArt::generateGun(37, 3, 0.06, false, "_ship_detail_s", &in).plan;
    // The child without frames keeps its place in the list, so the second child still matches its
    // own count of 2.
    ASSERT_EQ(p.childFrames.size(), 2u);
    EXPECT_EQ(p.childFrames[0], 1);
    for (const ModuleArt::Pass& pass : p.passList)
        EXPECT_EQ(pass.frame, 1);
}

} // namespace
