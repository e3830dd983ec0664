// The big alien's arms: the segments' mirror and swing, and "alien_B" rebuilt in the object
// library from "enemyBody" with the planned arms behind everything.
#include <gtest/gtest.h>

#include "AlienSettings.h"
#include "Galaxy.h"
#include "Random.h"
#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "engine/reest/Reests.h"
#include "gameObjects/Alien.h"
#include "gameObjects/AlienLevel.h"
#include "gameObjects/AlienPart.h"
#include "support/AlienWorld.h"

using aliensupport::AlienWorld;
using gameObjects::AlienPart;

namespace {
class Arms : public AlienWorld {};
} // namespace

TEST_F(Arms, AReflectedSegmentMirrorsItselfAndWhatItHolds) {
    auto* part = engine::Lib::loadObjectAs<AlienPart>("enemyHand_b");
    ASSERT_NE(part, nullptr);
    part->y = 5;
    part->r = 0.4;
    part->midY = 2;
    auto* inner = dynamic_cast<AlienPart*>(part->childrens.at(0));
    ASSERT_NE(inner, nullptr);
    const double innerR = inner->r, scaleY = part->scaleY;
    part->reflect();
    EXPECT_EQ(part->y, -5);
    EXPECT_EQ(part->r, -0.4);
    EXPECT_EQ(part->midY, -2);
    EXPECT_EQ(part->scaleY, -scaleY);
    EXPECT_EQ(inner->r, -innerR) << "segments inside are mirrored with it";
    part->remove();
}

TEST_F(Arms, SegmentsSwingAroundTheirRestingAngle) {
    auto* part = engine::Lib::loadObjectAs<AlienPart>("enemyHand_a");
    part->r = 1.0;
    part->constructor();
    EXPECT_EQ(part->baseAngle, 1.0);
    double lo = 10, hi = -10;
    for (int f = 0; f < 2000; ++f) {
        part->update();
        lo = std::min(lo, part->r - 1.0);
        hi = std::max(hi, part->r - 1.0);
    }
    EXPECT_LE(hi, 0.7 + 1e-9);
    EXPECT_GE(lo, -0.7 - 1e-9);
    EXPECT_GT(hi - lo, 0.5) << "it swings";
    part->remove();
}

TEST_F(Arms, TheLevelRepaintRebuildsTheBigAlienWithItsPlannedArms) {
    // The painted pictures' rectangles come from the texture registry.
    engine::reest::Reests::greest.fromXML(
        engine::DataFiles::read(VELLORUM_SOURCE_ASSETS, engine::DataFiles::TEXTURES));
    Galaxy::generate(10, 1, false, LevelInput{}); // big aliens live here
    ASSERT_TRUE(Galaxy::bigPresent);
    const LevelRepaint rp = Galaxy::planLevelRepaint(Galaxy::SEED);
    const generators::AliensLook look = gameObjects::AlienLevel::paintLevelAliens(rp);
    ASSERT_TRUE(look.arms);
    ASSERT_GE(look.arms->segments, 1);
    EXPECT_EQ(AlienSettings::settingsBig.attackPoint, look.big->attackPoint);
    EXPECT_GT(look.big->attackPoint, 0);
    auto* big = engine::Lib::loadObjectAs<gameObjects::Alien>("alien_B");
    ASSERT_NE(big, nullptr);
    int arms = 0;
    for (size_t i = 0; i < big->childrens.size(); ++i)
        if (dynamic_cast<AlienPart*>(big->childrens[i])) {
            EXPECT_EQ(static_cast<int>(i), arms) << "the arms lie behind everything";
            ++arms;
        }
    EXPECT_EQ(arms, 2 * look.arms->segments) << "each segment and its mirrored twin";
    big->remove();
    engine::reest::Reests::greest = engine::reest::Reest();
}
