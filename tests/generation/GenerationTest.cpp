// Sections: seeds, alien stats and sizes · caves · levels · waves · alien bases · the galaxy map
// and rewards · repaints, spies, map layouts, colours, arms and revisits.
#include "AlienSettings.h"
#include "AwardRecord.h"
#include "Galaxy.h"
#include "Random.h"
#include "Wave.h"
#include "generators/AlienBaseGenerator.h"
#include "generators/BigAlienArms.h"
#include "generators/GalaxyMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using generators::GalaxyMap;

namespace {

// Runs a full generation, not a preview. The result lands in the static fields of Galaxy, so each
// call overwrites the level before it and a test must copy whatever it wants to compare later.
void generate(int X, int Y, const LevelInput& in = {}) {
    Galaxy::generate(X, Y, false, in);
}

} // namespace

// ---------------------------------------------------------------- seeds, alien stats and sizes

TEST(LevelSeed, FromCoordinates) {
    EXPECT_EQ(Galaxy::xyToSeed(0, 0), 266226);
    EXPECT_EQ(Galaxy::xyToSeed(1, 1), 268068);
    EXPECT_EQ(Galaxy::xyToSeed(5, -2), 262661);
    // The row must not enter the level number: (7, -2) is still level 7.
    EXPECT_EQ(Galaxy::xyToLevelNum(7, -2), 7);
}

// Pins complete stat records, so a changed formula or a changed order of random draws during
// generation shows up here. Level (2, 0) appears twice because it has both small and middle
// aliens, each with a record of its own.
TEST(AlienStats, RecordsOfKnownLevels) {
    struct Case {
        int X, Y, size, HP, damage, range, delay;
        double speed, attackSpeed, wavePower, waveFrequ;
        bool kamikaze, shooter;
    };
    const Case cases[] = {
        {0, 0, 1, 1, 2, 50, 180, 0.05, 0.2, 0.16608, 0.09035, true, false},
        {2, 0, 1, 1, 2, 50, 180, 0.05, 0.1, 0.29271, 0.10945, false, false},
        {2, 0, 8, 4, 2, 60, 171, 0.03536, 0.07071, 0.20528, 0.1378, false, false},
        {4, 0, 64, 32, 9, 120, 180, 0.02, 0.08, 0.05302, 0.03842, false, false},
        {10, 1, 64, 64, 11, 120, 139, 0.0225, 0.04, 0.2098, 0.04043, false, true},
    };
    for (const Case& c : cases) {
        generate(c.X, c.Y);
        // The three sizes live in separate static records that generation fills. Size 1 selects
        // the small one, 8 the middle one, and 64 falls through to the big one.
        const AlienSettings& s = c.size == 1   ? AlienSettings::settingsSmall
                                 : c.size == 8 ? AlienSettings::settingsMiddle
                                               : AlienSettings::settingsBig;
        const std::string at =
            std::to_string(c.X) + "," + std::to_string(c.Y) + " size " + std::to_string(c.size);
        EXPECT_EQ(s.size, c.size) << at;
        EXPECT_EQ(s.HP, c.HP) << at;
        EXPECT_EQ(s.damage, c.damage) << at;
        EXPECT_EQ(s.range, c.range) << at;
        EXPECT_EQ(s.delay, c.delay) << at;
        // The expected decimals are rounded to five places, so half a unit of the last place,
        // 5e-6, is the widest difference that rounding can explain.
        EXPECT_NEAR(s.speed, c.speed, 5e-6) << at;
        EXPECT_NEAR(s.attackSpeed, c.attackSpeed, 5e-6) << at;
        EXPECT_NEAR(s.wavePower, c.wavePower, 5e-6) << at;
        EXPECT_NEAR(s.waveFrequ, c.waveFrequ, 5e-6) << at;
        EXPECT_EQ(s.isCamicadze, c.kamikaze) << at;
        EXPECT_EQ(s.isShoot, c.shooter) << at;
    }
}

// The sizes do not simply add up with the level: level 4 has big aliens but no middle ones, level
// 9 has only big ones, and level 10 has all three. Code that reads one size's record should look
// at its presence flag first.
TEST(AlienStats, SizesPresentByLevel) {
    struct Case {
        int X, Y;
        bool small, mid, big;
    };
    const Case cases[] = {
        {0, 0, true, false, false}, {1, 1, true, false, false}, {2, 0, true, true, false},
        {3, -1, true, true, false}, {4, 0, true, false, true},  {9, 0, false, false, true},
        {10, 1, true, true, true},
    };
    for (const Case& c : cases) {
        generate(c.X, c.Y);
        EXPECT_EQ(Galaxy::smallPresent, c.small) << c.X << "," << c.Y;
        EXPECT_EQ(Galaxy::midPresent, c.mid) << c.X << "," << c.Y;
        EXPECT_EQ(Galaxy::bigPresent, c.big) << c.X << "," << c.Y;
    }
}

TEST(AlienStats, RangeNeverGrowsPastCapAndSmallNeverShoots) {
    AlienSettings s;
    for (int L : {40, 80, 127}) {
        Random::seed(L * 31);
        // One object is filled twice, first as big and then as small, so init must also overwrite
        // what the big alien left behind, isShoot included.
        s.init(64, L, 4);
        EXPECT_LE(s.range, 250 + 30) << L; // improvements stop at 250; big adds 30 before
        Random::seed(L);
        s.init(1, L, 4);
        EXPECT_FALSE(s.isShoot);
        EXPECT_EQ(s.range % 10, 0);
    }
}

TEST(LevelSize, RangesByLevel) {
    struct Case {
        int L, W, hMin, hMax;
    };
    // Width depends on the level alone, while the height also varies with the seed, hence a range
    // for it and five rows tried per level. From level 20 on, 128 rows is the upper limit.
    const Case cases[] = {{0, 18, 42, 42},    {1, 18, 52, 52},    {2, 18, 54, 56},
                          {5, 18, 60, 68},    {10, 19, 70, 88},   {20, 20, 90, 128},
                          {35, 21, 110, 128}, {80, 26, 110, 128}, {127, 26, 110, 128}};
    for (const Case& c : cases) {
        for (int Y = -2; Y <= 2; ++Y) {
            generate(c.L, Y);
            EXPECT_EQ(Galaxy::W, c.W) << c.L;
            EXPECT_GE(Galaxy::H, c.hMin) << c.L;
            EXPECT_LE(Galaxy::H, c.hMax) << c.L;
            EXPECT_EQ(Galaxy::H % 2, 0);
            // Twelve rows do not count towards the length to fly, and a cell is 50 units high:
            // level 0 with 42 rows gives (42 - 12) * 50 = 1500.
            EXPECT_DOUBLE_EQ(Galaxy::galaxySize, (Galaxy::H - 12) * 50.0);
            EXPECT_DOUBLE_EQ(Galaxy::galaxyPower, 26 + 20.0 * c.L);
        }
    }
}

// ---------------------------------------------------------------- caves

TEST(Cave, ShaftIsOpenTopIsClosedAndTilesMatchRock) {
    for (int X : {0, 7, 60, 127}) {
        generate(X, 0);
        const int mid = Galaxy::W / 2;
        // The guaranteed shaft is nine columns wide and begins at row 5. With W = 18 the middle is
        // 9, so columns 5 to 13 must stay open all the way down.
        for (int y = 5; y < Galaxy::H; ++y)
            for (int x = mid - 4; x <= mid + 4; ++x)
                ASSERT_FALSE(Galaxy::cell(x, y)) << X << ": " << x << "," << y;
        for (int x = 0; x < Galaxy::W; ++x) {
            for (int y = 0; y < Galaxy::H; ++y) {
                const int t = Galaxy::tile(x, y);
                if (!Galaxy::cell(x, y)) {
                    ASSERT_EQ(t, -1);
                    continue;
                }
                // Each open side adds its own bit: right 1, above 2, left 4, below 8. Rock open to
                // the right and above therefore has index 3, and fully enclosed rock has 0. Cells
                // outside the grid read as open, so the sum also works at the borders.
                const int idx = (Galaxy::cell(x + 1, y) ? 0 : 1) + (Galaxy::cell(x, y - 1) ? 0 : 2) +
                                (Galaxy::cell(x - 1, y) ? 0 : 4) + (Galaxy::cell(x, y + 1) ? 0 : 8);
                // Only isolated cells are removed, and they have no rock neighbour, so every
                // tile matches the final grid; enclosed cells may take the alternative look.
                EXPECT_NE(idx, 15) << x << "," << y;
                EXPECT_TRUE(t == idx || (t == 15 && idx == 0)) << x << "," << y << " tile " << t;
            }
        }
        // row 0 at the middle column is rock (noise 48 suffices there)
        EXPECT_TRUE(Galaxy::cell(0, 0));
    }
}

TEST(Cave, SweepRemovesIsolatedRockAndDrawsEdgesTowardsTheOutside) {
    // A grid set by hand replaces the generated one: a lone rock in one corner and a vertical pair
    // at the left border. This shows the removal and the edge bits without depending on any seed.
    Galaxy::W = 3;
    Galaxy::H = 3;
    Galaxy::map.W = 0;
    Galaxy::map.resize(3, 3);
    Galaxy::map.set(2, 2, true); // alone: removed
    Galaxy::map.set(0, 0, true);
    Galaxy::map.set(0, 1, true);
    Galaxy::refreshMapTileView();
    EXPECT_FALSE(Galaxy::cell(2, 2));
    EXPECT_EQ(Galaxy::tile(2, 2), -1);
    EXPECT_EQ(Galaxy::tile(0, 0), 1 + 2 + 4); // open right, above and left (outside)
    // The rock above takes away the 2, leaving right, left and below open: 13.
    EXPECT_EQ(Galaxy::tile(0, 1), 1 + 4 + 8);
    EXPECT_EQ(Galaxy::tile(1, 1), -1);
}

// isGround takes world units, not cells. Points beyond any of the four borders count as open, and
// the far limits are exclusive: x = W * 50 is already outside. With 50 units per cell, (10, 10)
// falls into cell (0, 0).
TEST(Cave, IsGroundBoundaries) {
    generate(0, 0);
    EXPECT_FALSE(Galaxy::isGround(-10, 10));
    EXPECT_FALSE(Galaxy::isGround(10, -10));
    EXPECT_FALSE(Galaxy::isGround(Galaxy::W * 50.0, 10));
    EXPECT_FALSE(Galaxy::isGround(10, Galaxy::H * 50.0));
    EXPECT_EQ(Galaxy::isGround(10, 10), Galaxy::cell(0, 0));
    // Progress is measured upwards from the bottom edge while y grows downwards, so the two run in
    // opposite directions. In level 0, with 42 rows, y = 2100 is progress 0 and y = 0 is progress
    // 2100.
    EXPECT_DOUBLE_EQ(Galaxy::mapGenerator.getCurrentPos(0, Galaxy::H * 50.0), 0);
    EXPECT_DOUBLE_EQ(Galaxy::mapGenerator.getCurrentPos(0, 0), Galaxy::H * 50.0);
}

// ---------------------------------------------------------------- levels

TEST(Level, ZeroHasNoSpiesCrewOrFuelAndFewResources) {
    generate(0, 0);
    EXPECT_TRUE(Galaxy::spies.empty());
    EXPECT_EQ(Galaxy::enginersCount, 0);
    EXPECT_EQ(Galaxy::pilotsCount, 0);
    int plain = 0;
    for (const ResourcePlan& r : Galaxy::resources) {
        EXPECT_EQ(r.name, "");
        ++plain;
    }
    EXPECT_GE(plain, 5);
    EXPECT_LE(plain, 20);
    EXPECT_EQ(AlienSettings::resSapwnQuantity, 6);
}

TEST(Level, SavedResourceListDecidesCrewAndSkipsPlacement) {
    struct Case {
        const char* list;
        int engineers, pilots;
    };
    // Entries are separated by # and hold x, y and a name. The second list counts one engineer and
    // two pilots: its last entry has the name but no coordinates, so it is not counted as a third
    // pilot.
    const Case cases[] = {
        {"empty", 0, 0},
        {"12,3,res_aust#5,6,res_enginer#7,8,res_aust#res_aust", 1, 2},
    };
    for (const Case& c : cases) {
        LevelInput in;
        in.savedResources = c.list;
        in.fuelRandom = 0.25;
        generate(20, 0, in);
        EXPECT_EQ(Galaxy::enginersCount, c.engineers) << c.list;
        EXPECT_EQ(Galaxy::pilotsCount, c.pilots) << c.list;
        // Level 20 would otherwise place resources of its own; with a saved list just the four
        // cans are planned, even when the list says that nothing is left.
        ASSERT_EQ(Galaxy::resources.size(), 4u) << c.list; // fuel cans only
        for (const ResourcePlan& r : Galaxy::resources)
            EXPECT_EQ(r.name, "res_f");
    }
}

TEST(Level, CrewIsLimitedByTheHangar) {
    // Find a level that yields an engineer and a pilot, then fill the hangar.
    for (int X = 2; X < 40; ++X) {
        // Whether a level offers crew depends on its seed, so the test searches for a suitable one
        // instead of fixing a column that a change in the draws could spoil.
        generate(X, 0);
        if (Galaxy::enginersCount == 1 && Galaxy::pilotsCount == 1) {
            LevelInput full;
            full.hangarEngineers = 41;
            full.portSize = 45;
            generate(X, 0, full);
            // The engineer count is not clamped at zero: a hangar with 41 engineers and a port
            // size of 45 gives -1. Code that reads the count must treat a negative number as none.
            EXPECT_EQ(Galaxy::enginersCount, -1);
            EXPECT_EQ(Galaxy::pilotsCount, 0);
            for (const ResourcePlan& r : Galaxy::resources) {
                EXPECT_NE(r.name, "res_enginer");
                EXPECT_NE(r.name, "res_aust");
            }
            return;
        }
    }
    // Without this the test would pass without having checked anything if the search found no
    // level.
    FAIL() << "no level with both crew found";
}

TEST(Level, PreviewStopsBeforeTheCave) {
    generate(3, 0);
    const int W = Galaxy::W, H = Galaxy::H;
    const size_t resources = Galaxy::resources.size();
    // The third argument asks for a preview. It moves SEED to the new coordinates but must leave
    // the size and resources of level 3 in place, so after a preview these static fields describe
    // two different levels.
    Galaxy::generate(50, 1, true);
    EXPECT_EQ(Galaxy::W, W);
    EXPECT_EQ(Galaxy::H, H);
    EXPECT_EQ(Galaxy::resources.size(), resources);
    EXPECT_EQ(Galaxy::SEED, Galaxy::xyToSeed(50, 1));
    EXPECT_FALSE(Galaxy::isGrayScale);
}

TEST(Level, SameCoordinatesSameLevelWhateverCameBefore) {
    generate(33, -1);
    const std::vector<int> tiles = Galaxy::tiles;
    const int bullet = Galaxy::bulletType;
    // Leaves the shared generator in a foreign state, 77 draws past another seed. The level can
    // come out the same only if generate seeds the generator itself before its first draw.
    Random::seed(4242);
    for (int i = 0; i < 77; ++i)
        Random::g();
    generate(33, -1);
    EXPECT_EQ(Galaxy::tiles, tiles);
    EXPECT_EQ(Galaxy::bulletType, bullet);
}

// ---------------------------------------------------------------- waves

TEST(Waves, LevelZero) {
    generate(0, 0);
    // Waves are planned after the level, from the same seed. Keep this order, since generate also
    // sets which alien sizes are present.
    Wave::init(Galaxy::xyToSeed(0, 0));
    ASSERT_EQ(Wave::waves.size(), 3u);
    const double pos[] = {490.33, 803.52, 1192.84};
    const int small[] = {3, 5, 7};
    for (size_t i = 0; i < 3; ++i) {
        // The expected positions are rounded to two decimals, so 0.005 is the largest difference
        // that rounding allows.
        EXPECT_NEAR(Wave::waves[i].pos, pos[i], 0.005) << i;
        EXPECT_EQ(Wave::waves[i].small, small[i]) << i;
        EXPECT_EQ(Wave::waves[i].middle, 0);
        EXPECT_EQ(Wave::waves[i].big, 0);
        EXPECT_EQ(Wave::waves[i].state, 0u);
    }
    // These 11 aliens belong to the unannounced global wave and come on top of the three listed
    // waves.
    EXPECT_EQ(Wave::global.small, 11);
    EXPECT_DOUBLE_EQ(Wave::global.pos, 150);
}

namespace {

// Plays the game's part for spawnProcess and logs what it asks for. A spawn raises alive at once,
// so the limit on living enemies takes effect within a single call. The extra draws move the
// shared generator the way a real alien would, which must not change the wave's own sequence.
struct RecordingHost : Wave::Host {
    int alive = 0;
    std::vector<Wave::Kind> spawned;
    std::vector<std::string> announced;
    int locks = 0;
    int enemiesAlive() override { return alive; }
    void spawnAlienAtSide(Wave::Kind k) override {
        spawned.push_back(k);
        ++alive;
        Random::g(); // the alien's own draws
        Random::g();
    }
    void announce(const std::string& t) override { announced.push_back(t); }
    void lockScreen(int) override { ++locks; }
};

} // namespace

// Steps the first wave of level 0, three small aliens at 490.33, through a crowded field. The
// whole run is done twice, once with the shared generator reseeded halfway, and the wave's private
// state must come out equal.
TEST(Waves, AnnouncedWaveWaitsForTheCapAndKeepsItsOwnSequence) {
    auto run = [](bool disturb) {
        generate(0, 0);
        Wave::init(Galaxy::xyToSeed(0, 0));
        Wave::global.small = 0; // only the announced waves here
        RecordingHost host;
        Wave::host = &host;
        Wave::spawnProcess(100);
        EXPECT_TRUE(host.announced.empty());
        // At 130 living enemies the wave is announced and becomes current, but nothing may spawn
        // yet. The announcement does not wait for room.
        host.alive = 130;
        Wave::spawnProcess(495);
        EXPECT_EQ(host.announced, std::vector<std::string>{"WAVE 1"});
        EXPECT_TRUE(Wave::hasCurrent);
        EXPECT_TRUE(host.spawned.empty());
        // Room for exactly two: the count goes from 128 to 130 and the release stops, with one
        // alien still held back.
        host.alive = 128;
        if (disturb) Random::seed(12345);
        Wave::spawnProcess(495);
        EXPECT_EQ(host.spawned.size(), 2u);
        // Taken in the middle of the wave, after two spawns, while current still holds the running
        // sequence.
        const uint32_t state = Wave::current.state;
        host.alive = 0;
        // With the field empty the third and last alien comes out, and the finished wave must
        // release its place as the current one.
        Wave::spawnProcess(495);
        EXPECT_EQ(host.spawned.size(), 3u);
        EXPECT_FALSE(Wave::hasCurrent);
        EXPECT_EQ(host.locks, 3);
        // The host is a local object, so the static pointer has to be cleared before it goes out
        // of scope.
        Wave::host = nullptr;
        return state;
    };
    EXPECT_EQ(run(false), run(true));
}

TEST(Waves, GlobalWaveReleasesOneAtATimeUntilEmpty) {
    generate(0, 0);
    Wave::init(Galaxy::xyToSeed(0, 0));
    // Without the announced waves, each spawn below can be credited to the global wave.
    Wave::waves.clear();
    RecordingHost host;
    Wave::host = &host;
    double last = Wave::global.pos;
    int frames = 0;
    // Walks the whole length of level 0, 1500 units, in steps of one. All 11 aliens have to appear
    // within that distance.
    for (double progress = 0; progress <= 1500; progress += 1, ++frames) {
        const size_t before = host.spawned.size();
        Wave::spawnProcess(progress);
        ASSERT_LE(host.spawned.size(), before + 1);
        if (host.spawned.size() > before) {
            // The position of the global wave is where its next release is due. It may stay or
            // move forward after a spawn, but must not fall back.
            EXPECT_GE(Wave::global.pos, last);
            last = Wave::global.pos;
        }
    }
    EXPECT_EQ(host.spawned.size(), 11u);
    EXPECT_TRUE(Wave::global.isEmpty());
    // Once the wave is empty, no amount of further progress may bring out another alien.
    Wave::spawnProcess(1e9);
    EXPECT_EQ(host.spawned.size(), 11u);
    Wave::host = nullptr;
}

// A negative count means none and must not cancel out another size. With big = 1 and small = -1 a
// plain sum would be 0 and the wave would look empty, although a big alien is still due.
TEST(Waves, NegativeCountsSpawnNothing) {
    Galaxy::smallPresent = true;
    Galaxy::midPresent = false;
    Galaxy::bigPresent = true;
    Wave w;
    w.big = 1;
    w.small = -1;
    EXPECT_FALSE(w.isEmpty());
    w.big = 0;
    EXPECT_TRUE(w.isEmpty());
}

// ---------------------------------------------------------------- alien bases

TEST(AlienBase, PiecesAndChoicesByLevel) {
    struct Case {
        int L;
        int pieces;
        const char* decoration;
        int damage;
    };
    // pieces: listed and counted pieces including the extra shooting lair
    const Case cases[] = {{0, 0, "lair_i_p2", 1},  {1, 0, "lair_i_t", 1},    {2, 1, "lair_i_p", 1},
                          {3, 1, "lair_i_p3", 1},  {4, 2, "lair_i_p2", 1},   {6, 3, "lair_i_t", 1},
                          {8, 5, "lair_i_p3", 1},  {10, 6, "lair_i_p4", 2},  {16, 8, "lair_i_p4", 2},
                          {32, 12, "lair_i_p", 4}, {64, 16, "lair_i_p4", 7}, {100, 18, "lair_i_p4", 11}};
    for (const Case& c : cases) {
        generate(c.L, 0);
        // The lair position comes from the cave generated just before, and isGround reads that
        // same cave, so generating the level has to come first.
        generators::BasePlan p = generators::AlienBaseGenerator::generate(
            c.L, 0, Galaxy::xyToSeed(c.L, 0), Galaxy::mapGenerator.alienLairX,
            Galaxy::mapGenerator.alienLairY, Galaxy::isGround);
        ASSERT_FALSE(p.placements.empty());
        // The order of the placements matters: the head piece comes first, at the anchor, and the
        // side walls close the list.
        EXPECT_EQ(p.placements.front().name, "lair_h");
        EXPECT_EQ(p.placements.front().x, p.X);
        // Counts just the attached pieces, leaving out the head, placements of other types and
        // pieces with a negative column.
        int nextPieces = 0;
        for (const auto& pl : p.placements)
            if (pl.type == generators::BasePlacement::PIECE && pl.name != "lair_h" && pl.cx >= 0)
                ++nextPieces;
        EXPECT_EQ(nextPieces, c.pieces) << c.L;
        EXPECT_EQ(p.decoration, c.decoration) << c.L;
        // The damage in the table fits 1 + L / 10 rounded down: level 8 gives 1, level 32 gives 4
        // and level 100 gives 11.
        EXPECT_EQ(p.pieceDamage, c.damage) << c.L;
        EXPECT_EQ(p.placements.back().type, generators::BasePlacement::SIDEWALLS);
    }
}

TEST(AlienBase, LevelZeroAndEyes) {
    generate(0, 0);
    generators::BasePlan p = generators::AlienBaseGenerator::generate(
        0, 0, Galaxy::xyToSeed(0, 0), Galaxy::mapGenerator.alienLairX, Galaxy::mapGenerator.alienLairY,
        Galaxy::isGround);
    // The smallest base: only the head and the side walls, which span a single cell.
    ASSERT_EQ(p.placements.size(), 2u);
    EXPECT_EQ(p.placements[1].row, 0);
    EXPECT_EQ(p.placements[1].lastCol, 0);
    EXPECT_EQ(p.eyesLeft, "lair_i_el");
    EXPECT_EQ(p.eyesRight, "lair_i_er");
    EXPECT_DOUBLE_EQ(p.decorationY, p.Y + 45);

    struct Case {
        int L, Y;
        const char* left;
    };
    // (L + 2 Y) mod min(5, 2 + L / 3): a negative remainder gives no suffix.
    const Case cases[] = {{3, 0, "lair_i_el"},   {4, 0, "lair_i_el2"}, {3, -2, "lair_i_el"},
                          {5, -2, "lair_i_el2"}, {9, 0, "lair_i_el5"}, {10, 1, "lair_i_el3"}};
    for (const Case& c : cases) {
        auto base = generators::AlienBaseGenerator::generate(c.L, c.Y, 1, 450, 825,
                                                             [](double, double) { return true; });
        EXPECT_EQ(base.eyesLeft, c.left) << c.L << "," << c.Y;
        EXPECT_DOUBLE_EQ(base.Y, 825); // rock right at the start point
    }
}

TEST(AlienBase, AnchorHangsFromFirstRockAboveAndSameBaseEveryTime) {
    // Rock fills everything above y = 300. Searching upwards from 825, the cell centre 325 is
    // still open and 275 is the first one in rock, so the base hangs there.
    auto rockAbove = [](double, double y) { return y < 300; };
    auto p = generators::AlienBaseGenerator::generate(20, 0, 7, 450, 825, rockAbove);
    EXPECT_DOUBLE_EQ(p.Y, 275);
    auto open = [](double, double) { return false; };
    // With no rock at all the search ends at 25, the centre of the top row, instead of leaving the
    // map.
    EXPECT_DOUBLE_EQ(generators::AlienBaseGenerator::generate(20, 0, 7, 450, 825, open).Y, 25);
    // The base must depend on its seed argument, 7, and not on what the shared generator drew
    // before.
    Random::seed(3);
    auto again = generators::AlienBaseGenerator::generate(20, 0, 7, 450, 825, rockAbove);
    ASSERT_EQ(again.placements.size(), p.placements.size());
    for (size_t i = 0; i < p.placements.size(); ++i) {
        EXPECT_EQ(again.placements[i].name, p.placements[i].name);
        EXPECT_EQ(again.placements[i].cx, p.placements[i].cx);
        EXPECT_EQ(again.placements[i].cy, p.placements[i].cy);
    }
}

// ---------------------------------------------------------------- the galaxy map and rewards

TEST(GalaxyMap, ColumnsZeroToEleven) {
    // The row of the main route in each column. It has to be one of the rows that hold a planet,
    // as listed in the table below, or the route would pass through an empty place.
    const int mainRow[] = {0, 1, -1, -2, 0, -2, 2, -1, 2, -1, 1, -1};
    const std::vector<std::vector<int>> rows = {{0},        {1},     {-2, -1, 0}, {-2, -1},
                                                {-1, 0, 1}, {-2},    {2},         {-2, -1},
                                                {1, 2},     {-1, 0}, {1, 2},      {-2, -1, 0}};
    const int offset[] = {-25, 24, 73, 29, -14, -58, -9, 34, 83, 40, -3, -47};
    for (int Xa = 0; Xa < 12; ++Xa) {
        EXPECT_EQ(GalaxyMap::mainRow(Xa), mainRow[Xa]) << Xa;
        EXPECT_EQ(GalaxyMap::columnOffset(Xa), offset[Xa]) << Xa;
        std::vector<int> present;
        for (int Y = -2; Y <= 2; ++Y)
            if (GalaxyMap::hasPlanet(Xa, Y)) present.push_back(Y);
        EXPECT_EQ(present, rows[static_cast<size_t>(Xa)]) << Xa;
    }
    for (int Y = -2; Y <= 2; ++Y) {
        // Planets exist in columns 0 to 127 only; the neighbours on both sides must answer false,
        // since a map drawn near either end asks about them.
        EXPECT_FALSE(GalaxyMap::hasPlanet(128, Y));
        EXPECT_FALSE(GalaxyMap::hasPlanet(-1, Y));
    }
}

TEST(GalaxyMap, FreshGamePlayability) {
    struct Case {
        int X, Y;
        bool playable, highlight, locked;
    };
    // With 0 as the highest column reached, the next column is open and highlighted and column 2
    // is locked. Column 0 is playable too, but not highlighted.
    const Case cases[] = {{0, 0, true, false, false}, {1, 1, true, true, false}, {2, -1, false, false, true}};
    for (const Case& c : cases) {
        generators::MapPlanet p = GalaxyMap::setUpPlanet(c.X, c.Y, false, 0);
        EXPECT_EQ(p.playable, c.playable) << c.X;
        EXPECT_EQ(p.highlight, c.highlight) << c.X;
        EXPECT_EQ(p.locked, c.locked) << c.X;
        EXPECT_GE(p.frame, 1);
        EXPECT_LE(p.frame, 7);
        EXPECT_GE(p.k, 0.5);
    }
    // Frame 0 is kept for finished planets; unfinished ones use 1 to 7.
    EXPECT_EQ(GalaxyMap::setUpPlanet(2, 0, true, 3).frame, 0);
    EXPECT_TRUE(GalaxyMap::setUpPlanet(4, 0, false, 3).highlight);
}

TEST(Rewards, CandidatesAndExclusion) {
    // Pairs of award type and the level already held. Type 25 is held but must not be offered at
    // level 0.
    const AwardRecord::Unlocked fresh = {{5, 1}, {10, 1}, {15, 1}, {25, 1}};
    // Level 0 candidates are FUEL, LASER, RIFFLE, ROCKET and SHIELD only.
    for (int seed = 0; seed < 200; ++seed) {
        Random::seed(seed);
        auto o = AwardRecord::getRandomTypeAndLevel(0, -1, fresh);
        ASSERT_TRUE(o);
        EXPECT_TRUE(o->type == 5 || o->type == 15 || o->type == 10 || o->type == 30 || o->type == 20)
            << o->type;
        // An offer is one level above what is held: types 5, 10 and 15 go from 1 to 2, while 20
        // and 30 are not held yet and start at 1.
        EXPECT_EQ(o->level, o->type == 30 || o->type == 20 ? 1 : 2);
        // The second argument excludes a type, so two offers shown together differ; -1 excludes
        // nothing.
        auto second = AwardRecord::getRandomTypeAndLevel(0, o->type, fresh);
        ASSERT_TRUE(second);
        EXPECT_NE(second->type, o->type);
    }
    // Everything at its cap: nothing; one kind left: only it, and never when excluded.
    AwardRecord::Unlocked capped;
    for (const AwardRecord& r : AwardRecord::records())
        capped.push_back({r.type, r.maxLevel});
    EXPECT_FALSE(AwardRecord::getRandomTypeAndLevel(127, -1, capped));
    // With FUEL at 9 and the other kinds at their caps, the only possible offer is FUEL at level
    // 10. Excluding it must give an empty result, not a repeated offer.
    capped[0].second = 9; // FUEL below its cap
    auto only = AwardRecord::getRandomTypeAndLevel(127, -1, capped);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->type, 5);
    EXPECT_EQ(only->level, 10);
    EXPECT_FALSE(AwardRecord::getRandomTypeAndLevel(127, 5, capped));
}

// ---------------------------------------------------------------- repaints, spies, map layouts, colours,
// arms and revisits

TEST(LevelRepaint, SameLevelSameModeDrawsNothing) {
    // Forgets the painted level, so the first call has to repaint whatever earlier tests left.
    Galaxy::currentTextures = -1;
    EXPECT_TRUE(Galaxy::recreateTextures(266226));
    Random::seed(17);
    EXPECT_FALSE(Galaxy::recreateTextures(266226));
    // Seeding with 17 leaves the state at 17, so an unchanged value proves that the refused
    // repaint took no draw.
    EXPECT_EQ(Random::r, 17u);
    // The grey mode is part of the comparison: the same seed in the other mode has to be painted
    // again.
    Galaxy::isGrayScale = true;
    EXPECT_TRUE(Galaxy::recreateTextures(266226));
    Galaxy::isGrayScale = false;
    const ColorMatrix grey = Galaxy::previewMatrix(Galaxy::lastRepaint.A);
    EXPECT_DOUBLE_EQ(grey[0] * 4, grey[5]);
    EXPECT_DOUBLE_EQ(grey[10] * 4, grey[5]);
    const int t = Galaxy::lastRepaint.tilesetIndex;
    EXPECT_EQ(Galaxy::lastRepaint.tileset, Galaxy::tilesets[static_cast<size_t>(t)]);
}

TEST(Level, SpiesClingToTheShaftWalls) {
    int seen = 0;
    for (int X = 16; X <= 127; X += 3) {
        generate(X, 1);
        EXPECT_LE(Galaxy::spies.size(), 2u);
        for (const SpyPlan& s : Galaxy::spies) {
            ++seen;
            // Spies keep out of the top fifth of the cave; with 128 rows the first row allowed is
            // 25.
            ASSERT_GE(s.row, Galaxy::H / 5);
            ASSERT_LT(s.row, Galaxy::H);
            // The column means different things on the two sides. A spy on the right stores the
            // wall cell, with open space at col - 1; one on the left stores the open cell, with
            // the wall at col - 1. The map border also serves as a wall, hence W and 0.
            if (s.right) {
                EXPECT_TRUE(s.col == Galaxy::W || Galaxy::cell(s.col, s.row)) << X;
                EXPECT_FALSE(Galaxy::cell(s.col - 1, s.row)) << X;
            } else {
                EXPECT_FALSE(Galaxy::cell(s.col, s.row)) << X;
                EXPECT_TRUE(s.col == 0 || Galaxy::cell(s.col - 1, s.row)) << X;
            }
        }
    }
    // Not each level has spies, so this makes sure the checks above ran at least once.
    EXPECT_GT(seen, 0);
    for (int X = 0; X <= 15; ++X) {
        generate(X, 0);
        EXPECT_TRUE(Galaxy::spies.empty()) << X;
    }
}

TEST(GalaxyMap, LayoutOfAFreshGameAroundColumnZero) {
    auto none = [](int, int) { return false; };
    generators::MapLayout m = GalaxyMap::layout(0, none, 0, 0, 0);
    // Nine columns, -4 to 4, of five rows each. Cells left of column 0 are still laid out but hold
    // no planet.
    ASSERT_EQ(m.cells.size(), 45u);
    // Columns 0..4 of the table: 1 + 1 + 3 + 2 + 3 planets; nothing left of column 0.
    EXPECT_EQ(m.planets.size(), 10u);
    for (const auto& p : m.planets)
        EXPECT_GE(p.X, 0);
    // Both current and lastPlayableMain are indices into planets, so they are checked for a
    // negative value before the cast to size_t.
    ASSERT_GE(m.current, 0);
    EXPECT_EQ(m.planets[static_cast<size_t>(m.current)].X, 0);
    ASSERT_GE(m.lastPlayableMain, 0);
    EXPECT_EQ(m.planets[static_cast<size_t>(m.lastPlayableMain)].X, 1);
    // Routes: main-row neighbours 0-1, 1-2, 2-3, 3-4 and same-column neighbours
    // (2: -2/-1, -1/0; 3: -2/-1; 4: -1/0, 0/1).
    EXPECT_EQ(m.routes.size(), 4u + 5u);
    for (const auto& r : m.routes) {
        // The strict order keeps a route from joining a planet to itself.
        EXPECT_GT(r.later, r.earlier);
        EXPECT_GT(r.length, 0);
    }
    // The layout is the same whatever was drawn before.
    Random::seed(999);
    generators::MapLayout again = GalaxyMap::layout(0, none, 0, 0, 0);
    ASSERT_EQ(again.planets.size(), m.planets.size());
    for (size_t i = 0; i < m.planets.size(); ++i) {
        EXPECT_EQ(again.planets[i].x, m.planets[i].x);
        EXPECT_EQ(again.planets[i].name, m.planets[i].name);
    }
}

TEST(GalaxyMap, AfterWinningLevelThreeColumnsUpToFourArePlayable) {
    // Columns 1 and 3 are finished and column 2 is not. Column 2 therefore stays playable without
    // a highlight, column 4 is the highlighted next step, and 5 and beyond are locked.
    auto won = [](int X, int) { return X <= 3 && X % 2 == 1; }; // some planets done
    generators::MapLayout m = GalaxyMap::layout(2, won, 3, 2, -1);
    for (const auto& p : m.planets) {
        if (won(p.X, p.Y)) {
            EXPECT_EQ(p.frame, 0);
            EXPECT_FALSE(p.playable);
            continue;
        }
        EXPECT_EQ(p.playable, p.X <= 4) << p.X << "," << p.Y;
        EXPECT_EQ(p.highlight, p.X == 4) << p.X << "," << p.Y;
        EXPECT_EQ(p.locked, p.X > 4) << p.X << "," << p.Y;
    }
}

TEST(Colours, HueWheelAndCrewRepaint) {
    const struct {
        double h, R, G, B;
    } hues[] = {{2.5, 0, 1, 0.5}, {0, 1, 0, 0}, {6, 0, 0, 0}, {3, 0, 1, 1}, {4.25, 0.25, 0, 1}};
    // One unit of hue is a sixth of the wheel: at 2.5 green is full and blue halfway up, at 4.25
    // blue is full and red at a quarter. The range excludes 6, which gives black instead of
    // wrapping round to red, so callers must stay below it.
    for (const auto& c : hues) {
        double R, G, B;
        Galaxy::hueColor0_6(c.h, R, G, B);
        EXPECT_DOUBLE_EQ(R, c.R) << c.h;
        EXPECT_DOUBLE_EQ(G, c.G) << c.h;
        EXPECT_DOUBLE_EQ(B, c.B) << c.h;
    }
    Galaxy::isGrayScale = false;
    // Set to the opposite of the current mode, so that the first call sees a change and repaints.
    Galaxy::currentFriendsIsGrayscqle = true;
    Random::seed(10);
    EXPECT_TRUE(Galaxy::recreateFriendsColors());
    const uint32_t after = Random::r;
    EXPECT_FALSE(Galaxy::recreateFriendsColors()); // same mode: nothing drawn
    EXPECT_EQ(Random::r, after);
    for (int i : {1, 6, 11}) {
        EXPECT_GE(Galaxy::friendsColor[static_cast<size_t>(i)], 0.8);
        EXPECT_LE(Galaxy::friendsColor[static_cast<size_t>(i)], 1.0);
    }
}

TEST(Colours, ContextLossRepaintsLevelOnlyWhenOneWasGenerated) {
    int levelPaints = 0, crewPaints = 0;
    Galaxy::painter = [&](const LevelRepaint&) { ++levelPaints; };
    Galaxy::friendsPainter = [&](const ColorMatrix&) { ++crewPaints; };
    // A negative seed means that no level exists yet. After a context loss only the crew may then
    // be repainted.
    Galaxy::SEED = -1;
    Galaxy::recreateTexturesAfterContextLose();
    EXPECT_EQ(levelPaints, 0);
    EXPECT_EQ(crewPaints, 1);
    Galaxy::generate(5, 1);
    // Generating a level can call the painter too, so the count is taken afterwards and only the
    // forced repaint is measured.
    const int before = levelPaints;
    const LevelRepaint first = Galaxy::lastRepaint;
    Galaxy::recreateTexturesAfterContextLose();
    EXPECT_EQ(levelPaints, before + 1);
    // The colours have to be rebuilt from the level's seed; otherwise the cave would change its
    // look after a context loss.
    EXPECT_EQ(Galaxy::lastRepaint.A, first.A);
    EXPECT_EQ(Galaxy::lastRepaint.tileset, first.tileset);
    // The hooks capture local counters by reference and must be removed before those go out of
    // scope.
    Galaxy::painter = nullptr;
    Galaxy::friendsPainter = nullptr;
}

TEST(BigAlienArms, OneToFourSegmentPairsAndSameDrawsAfterTheSameSeed) {
    const std::vector<std::string> designs = {"enemyHand_a", "enemyHand_b", "enemyHand_c"};
    int seen[5] = {0, 0, 0, 0, 0};
    for (int s = 0; s < 400; ++s) {
        Random::seed(s * 13 + 5);
        generators::ArmPlan p = generators::BigAlienArms::planAfterHand(0, 777, designs);
        ASSERT_GE(p.segments, 1);
        ASSERT_LE(p.segments, 4);
        ++seen[p.segments];
        ASSERT_EQ(p.parts.size(), static_cast<size_t>(p.segments));
        // The last segment is 0.79 times smaller for each step from the first: with four pairs it
        // has 0.79 cubed, about 0.493, of the first one's scale.
        EXPECT_DOUBLE_EQ(p.parts.back().scale, p.parts.front().scale * std::pow(0.79, p.segments - 1));
        EXPECT_GE(p.phaseShift, 1);
        EXPECT_LE(p.phaseShift, 5);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(p.design.rfind("enemyHand_", 0), 0u);
    }
    // Both ends of the range have to turn up among the 400 seeds, or the limits above would prove
    // little.
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[4], 0);
    // Without a design the big alien goes without arms, and the plan takes no draw.
    Random::seed(9);
    const generators::ArmPlan none = generators::BigAlienArms::planAfterHand(5, 1, {});
    EXPECT_EQ(none.segments, 0);
    EXPECT_TRUE(none.parts.empty());
    EXPECT_TRUE(none.design.empty());
    EXPECT_EQ(none.handFrame, 5);
    // Seeding with 9 again shows what the state looks like without a draw; the two values must
    // agree.
    const uint32_t untouched = Random::r;
    Random::seed(9);
    EXPECT_EQ(Random::r, untouched);

    const auto a = generators::BigAlienArms::construct(266226, 2.5, -1.2, -1);
    const uint32_t stateAfter = Random::r;
    Random::seed(5);
    const auto b = generators::BigAlienArms::construct(266226, 2.5, -1.2, -1);
    EXPECT_EQ(Random::r, stateAfter); // every segment leaves the shared generator in the same state
    EXPECT_DOUBLE_EQ(a.phase1, b.phase1);
    // The lower limit is the size of the second factor times the first: 1.2 * 2.5 = 3, although
    // -1.2 is passed.
    EXPECT_GE(a.phase1, 1.2 * 2.5);
    EXPECT_GE(a.speed1, 0.02);
    EXPECT_LE(a.speed2, 0.05 + 0.16 + 1e-12);
    EXPECT_TRUE(a.isLeft == 1 || a.isLeft == -1);
}

TEST(Level, ARevisitWithASavedListKeepsItsCaveAndSpies) {
    // The crew draws come before the height draw: skipping them would change the cave.
    int checked = 0;
    for (int X = 2; X <= 127; X += 5) {
        for (int Y = -2; Y <= 2; ++Y) {
            generate(X, Y);
            const int W = Galaxy::W, H = Galaxy::H;
            const std::vector<uint8_t> rock = Galaxy::map.cells;
            const size_t spies = Galaxy::spies.size();
            // One list with nothing left, and one that mixes an entry without a name with a crew
            // member. Both replace the resource placement but must not shift the draws that shape
            // the cave.
            for (const char* list : {"empty", "450,1225#512,988,res_aust"}) {
                LevelInput in;
                in.savedResources = list;
                generate(X, Y, in);
                EXPECT_EQ(Galaxy::W, W) << X << "," << Y << " " << list;
                EXPECT_EQ(Galaxy::H, H) << X << "," << Y << " " << list;
                EXPECT_EQ(Galaxy::map.cells, rock) << X << "," << Y << " " << list;
                EXPECT_EQ(Galaxy::spies.size(), spies) << X << "," << Y << " " << list;
            }
            ++checked;
        }
    }
    // 26 columns times five rows make 130 levels, so the loops cannot shrink unnoticed.
    EXPECT_GT(checked, 100);
}
