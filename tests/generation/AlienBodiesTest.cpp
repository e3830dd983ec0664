// The alien bodies: legs, eyes and jaws fitted to the body's mask, the attack point, and the
// level repaint's alien step with the big alien's arm plan.
#include "generators/AlienBodies.h"
#include "AlienSettings.h"
#include "Galaxy.h"
#include "Random.h"
#include "generators/BigAlienArms.h"
#include "platform/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using generators::AlienBodies;
using generators::AlienTexture;
using platform::Picture;

namespace {

const std::string kContent = std::string(VELLORUM_SOURCE_ASSETS) + "/content/pictures";
const std::string kFixtures = std::string(VELLORUM_TEST_DIR) + "/fixtures/pictures";

class AlienBodiesTest : public ::testing::Test {
  protected:
    void SetUp() override { Picture::setSearchDirs({kFixtures, kContent}); }
    // The search directories are shared by all pictures, so they are cleared again for the tests
    // that follow.
    void TearDown() override { Picture::setSearchDirs({}); }
};

// The spike pairs of a generated body: its children that are spike pictures, two by two.
std::vector<std::pair<Picture*, Picture*>> spikePairs(const Picture& body) {
    // Pairing goes by order alone: it relies on the generator adding both spikes of a pair one
    // after the other. A spike put between them would shift every later pair.
    std::vector<Picture*> spikes;
    for (int i = 0; i < body.numChildren(); ++i)
        if (body.childAt(i)->className() == "_enemy_spike") spikes.push_back(body.childAt(i));
    std::vector<std::pair<Picture*, Picture*>> pairs;
    // Written as i + 1 < size() because size() - 1 would wrap round on an empty list. An odd spike
    // at the end is dropped.
    for (size_t i = 0; i + 1 < spikes.size(); i += 2)
        pairs.push_back({spikes[i], spikes[i + 1]});
    return pairs;
}

// Gives the picture for each texture id of a level; an id other than the three bodies gets the arm
// picture.
AlienTexture contentTexture(int id) {
    switch (id) {
    case 33:
        return {33, "Enemy_s", 64, 64};
    case 36:
        return {36, "Enemy_m", 96, 96};
    case 38:
        return {38, "Enemy_b", 128, 128};
    default:
        return {id, "_enemy_hand", 64, 64};
    }
}

} // namespace

TEST(AlienBodyMask, PointsOutsideTheMaskAreOffTheBody) {
    platform::Bitmap mask(4, 4, 0xFF000000);
    EXPECT_TRUE(AlienBodies::onBody(mask, 0, 0));
    EXPECT_TRUE(AlienBodies::onBody(mask, 3.9, 3.9));
    // Valid pixels are 0 to 3, so 4.0 is already outside. -0.5 would turn into pixel 0 if it were
    // merely cut to an integer, and NAN has no pixel at all, so both must be refused before any
    // conversion.
    for (auto [x, y] : {std::pair{4.0, 1.0}, {1.0, 4.0}, {-0.5, 1.0}, {1.0, -0.2}, {NAN, 1.0}})
        EXPECT_FALSE(AlienBodies::onBody(mask, x, y)) << x << "," << y;
    mask.setPixel32(2, 1, 0);
    // The point 2.7, 1.2 falls in pixel 2, 1, the one just cleared: coordinates are cut, not
    // rounded.
    EXPECT_FALSE(AlienBodies::onBody(mask, 2.7, 1.2));
}

TEST_F(AlienBodiesTest, LegsComeInMirroredPairsThatEndOnTheOutline) {
    for (int seed : {1, 77, 4321}) {
        Random::seed(seed);
        const auto look = AlienBodies::generateBody({38, "Enemy_b", 128, 128}, 4, seed, {});
        ASSERT_TRUE(look.picture);
        const auto pairs = spikePairs(*look.picture);
        ASSERT_EQ(static_cast<int>(pairs.size()), look.spikePairs);
        EXPECT_GE(look.legs, 7);
        EXPECT_LE(look.legs, 8);
        EXPECT_GE(look.spikePairs, look.legs);
        // Each leg has one to three spike pairs, so 7 legs give between 7 and 21.
        EXPECT_LE(look.spikePairs, 3 * look.legs);

        // The mask the legs were fitted to: the body without legs, eyes and jaws.
        Picture& body = *look.picture;
        platform::Bitmap mask(128, 128);
        // Legs, eyes and jaws are pictures with a class name, while the body's own layers have
        // none. Drawing only the unnamed children therefore rebuilds the mask.
        for (int i = 0; i < body.numChildren(); ++i)
            if (body.childAt(i)->className().empty())
                body.childAt(i)->draw(mask, body.childAt(i)->localMatrix());
        for (auto [a, b] : pairs) {
            EXPECT_NEAR(a->x, b->x, 1e-9);
            // The square is 128 high, so a spike at y = 40 has its twin at y = 88, flipped by the
            // opposite scaleY.
            EXPECT_NEAR(a->y + b->y, 128, 1e-9); // mirror images about the horizontal centre line
            EXPECT_DOUBLE_EQ(a->scaleY, -b->scaleY);
            EXPECT_FALSE(AlienBodies::onBody(mask, a->x, a->y))
                << "a spike starts on the outline, not inside";
        }
    }
}

TEST_F(AlienBodiesTest, ABodyFillingItsSquareSendsTheLegsToTheEdge) {
    Random::seed(5);
    const auto look = AlienBodies::generateBody({33, "Fixture_full", 64, 64}, 2, 0, {});
    for (auto [a, b] : spikePairs(*look.picture)) {
        const bool outside = a->x < 0 || a->y < 0 || a->x >= 64 || a->y >= 64;
        EXPECT_TRUE(outside) << a->x << "," << a->y;
        // The corner lies 32 * sqrt(2) = 45.25 from the centre. The extra 1.5 allows for the last
        // stretch beyond the edge and still catches a leg that runs away.
        EXPECT_LT(std::hypot(a->x - 32, a->y - 32), 32 * std::sqrt(2.0) + 1.5);
    }
    EXPECT_TRUE(look.eyesOnBody);
}

TEST_F(AlienBodiesTest, ABodyWithNoOpaquePixelStillFinishes) {
    Random::seed(5);
    const auto look = AlienBodies::generateBody({36, "Fixture_empty", 64, 64}, 3, 0, {});
    // No eye position can lie on an empty body, so the search uses up its tries and ends; without
    // that limit it would go on forever.
    EXPECT_EQ(look.eyeTries, AlienBodies::MAX_EYE_TRIES);
    EXPECT_FALSE(look.eyesOnBody);
    EXPECT_FALSE(look.jaws);
    for (auto [a, b] : spikePairs(*look.picture)) {
        EXPECT_DOUBLE_EQ(a->x, 32); // the walk never starts on an empty body
        EXPECT_DOUBLE_EQ(a->y, 32);
    }
}

TEST_F(AlienBodiesTest, EveryPartOfTheBodyTakesOneDrawEvenWithOneVariant) {
    for (int seed : {3, 90, 12345}) {
        Random::seed(seed);
        const auto one = AlienBodies::generateBody({33, "Fixture_oneframe", 64, 64}, 2, 1, {});
        const uint32_t afterOne = Random::r;
        Random::seed(seed);
        const auto three = AlienBodies::generateBody({33, "Fixture_threeframes", 64, 64}, 2, 1, {});
        // Equal generator states mean equal numbers of draws. If a part with a single variant
        // skipped its draw, everything generated after it would change with the number of frames
        // in a picture.
        EXPECT_EQ(Random::r, afterOne) << seed;
        EXPECT_EQ(one.legs, three.legs);
        EXPECT_EQ(one.attackPoint, three.attackPoint);
    }
}

TEST_F(AlienBodiesTest, BodiesArePaintedTwiceAndTheFirstPaintingIsMeasured) {
    std::vector<generators::AlienPaintJob> jobs;
    auto paint = [&](const generators::AlienPaintJob& job) {
        jobs.push_back(job);
        // Both paintings get the same answer, so the attack point alone cannot show which one was
        // measured; the measure flags below do that.
        return 1234;
    };
    Random::seed(8);
    const auto look = AlienBodies::generateBody({36, "Enemy_m", 96, 96}, 3, 2, paint);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].frame, 0);
    EXPECT_TRUE(jobs[0].measure);
    EXPECT_EQ(jobs[1].frame, 1);
    EXPECT_FALSE(jobs[1].measure);
    EXPECT_EQ(jobs[0].border, 2);
    EXPECT_EQ(jobs[0].textureId, 36);
    EXPECT_EQ(look.attackPoint, 1234);
}

TEST_F(AlienBodiesTest, TheSameLevelGetsTheSameBodies) {
    auto run = [](int seed) {
        // Seeding inside the helper gives both runs the same start, whatever ran before.
        Random::seed(seed);
        return AlienBodies::paintLevelAliens(seed, true, true, contentTexture, {"enemyHand_a", "enemyHand_b"},
                                             seed, {});
    };
    const auto a = run(266226 + 1332);
    const uint32_t after = Random::r;
    const auto b = run(266226 + 1332);
    // The state is compared as well as the results, because whatever the level draws next
    // continues from it.
    EXPECT_EQ(Random::r, after);
    EXPECT_EQ(a.small.attackPoint, b.small.attackPoint);
    EXPECT_EQ(a.big->attackPoint, b.big->attackPoint);
    EXPECT_EQ(a.arms->design, b.arms->design);
    // Besides returning the result, the generator leaves the big alien's attack point in the
    // static settings.
    EXPECT_EQ(AlienSettings::settingsBig.attackPoint, b.big->attackPoint);
    EXPECT_GT(a.small.attackPoint, 0);
    EXPECT_GT(a.big->attackPoint, a.small.attackPoint);
}

TEST_F(AlienBodiesTest, ArmsLeaveTheGeneratorAsTheirSegmentsConstructionWould) {
    const int S = 270000;
    Random::seed(31);
    const auto look = AlienBodies::paintLevelAliens(4, false, true, contentTexture, {"enemyHand_a"}, S, {});
    ASSERT_TRUE(look.arms);
    EXPECT_GE(look.arms->segments, 1);
    const uint32_t after = Random::r;
    // Called without seeding again: the state must come out the same although it starts from a
    // different point, so it depends on S and not on the draws made before.
    generators::BigAlienArms::construct(S, 1, 0, 1);
    EXPECT_EQ(Random::r, after);

    // A level whose library holds no arm design: the big alien goes without arms.
    Random::seed(31);
    const auto bare = AlienBodies::paintLevelAliens(4, false, true, contentTexture, {}, S, {});
    // The arm plan exists even without designs, but has no segments, so callers can tell "no arms"
    // from "no big alien".
    ASSERT_TRUE(bare.arms);
    EXPECT_EQ(bare.arms->segments, 0);
    // The same seed gives the same body with or without arm designs, so the missing arms do not
    // disturb the body's draws.
    EXPECT_EQ(bare.big->attackPoint, look.big->attackPoint);
}
