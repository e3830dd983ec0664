// Player's generated frames: sharing by key, claims and recycling, growth of the sets, the
// generator left as it was, turret measurements, rockets, title letters and the repair after a
// render-context loss.
#include <gtest/gtest.h>

#include <vector>

#include "Galaxy.h"
#include "ModuleArt.h"
#include "Player.h"
#include "Random.h"
#include "engine/Context.h"
#include "engine/MEngine.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/MT.h"
#include "engine/system/Reflect.h"
#include "gameObjects/Gun.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"
#include "support/PixelContext.h"

using engine::TextureCreator;
using engine::reest::Reests;
using engine::system::MT;

namespace {

// The ids matter to the tests: 51 takes the module frames, 45 the turret frames, 50 the rockets,
// and 56 and 57 are title letters. Only 39 has a midpoint, -4, which the turret test relies on.
const char* kRegistry = R"(<item name="textures">
  <item cn="NoImagePic" id="0"/>
  <item cn="gun34" id="34" x="0" y="0" w="64" h="64" mx="0" my="0"/>
  <item cn="gun37" id="37" x="0" y="0" w="64" h="64" mx="0" my="0"/>
  <item cn="gun39" id="39" x="0" y="0" w="64" h="64" mx="-4" my="0"/>
  <item cn="gun45" id="45" x="0" y="0" w="64" h="64" mx="0" my="0"/>
  <item cn="rocket" id="50" x="0" y="0" w="64" h="32" mx="0" my="0"/>
  <item cn="mod51" id="51" x="0" y="0" w="64" h="64" mx="0" my="0"/>
  <item cn="mod52" id="52" x="0" y="0" w="64" h="64" mx="0" my="0"/>
  <item cn="mod54" id="54" x="0" y="0" w="64" h="64" mx="0" my="0"/>
  <item cn="letter56" id="56" x="0" y="0" w="64" h="64" mx="0" my="0"/>
  <item cn="letter57" id="57" x="0" y="0" w="64" h="64" mx="0" my="0"/>
</item>)";

// Gives each test a new pixel store and freshly initialised Player state, as Galaxy, Player and
// Gun keep theirs in statics that outlive a test.
class FramesTest : public ::testing::Test {
  protected:
    // The order counts: the store has to stand before Player::init() works on its sets, old state
    // is cleared before that, and the log sink is in place first so that messages from init() are
    // checked too.
    void SetUp() override {
        store =
            std::make_unique<testgpu::PixelStore>(std::string(VELLORUM_TEST_DIR) + "/fixtures", kRegistry);
        Galaxy::resetPaintState();
        Player::reset();
        Player::repairHolders = nullptr;
        platform::setDebugLogSink([this](const std::string& line) { log.push_back(line); });
        Player::init();
    }
    // The sink is removed first because it captures this fixture. Any logged "not painted" fails
    // the test, even if its own checks passed. The statics are cleared while the store still
    // exists.
    void TearDown() override {
        platform::setDebugLogSink(nullptr);
        for (const std::string& line : log)
            EXPECT_EQ(line.find("not painted"), std::string::npos) << line;
        Player::repairHolders = nullptr;
        Player::reset();
        gameObjects::Gun::reset();
        Galaxy::resetPaintState();
        store.reset();
    }
    void newContext() { store->newContext(); }
    static size_t frames(int id) { return MT::getAnim(id)->size(); }
    static std::vector<uint32_t> pixels(int id, int frame) {
        return testgpu::pixelsOf((*MT::getAnim(id))[size_t(frame)]).pixels;
    }
    std::unique_ptr<testgpu::PixelStore> store;
    std::vector<std::string> log;
};

// Walks one set through sharing, growth and reuse. The arguments of module() are base, seed and
// level, whereas ModuleArt::key() takes base, level and seed.
TEST_F(FramesTest, OneKeyOneFrameAndANewKeyAnotherFrame) {
    std::vector<Player::ArtFrame> bodies(4);
    EXPECT_EQ(bodies[0].module(52, 33, 1), 0) << "the set's own first frame is painted over";
    EXPECT_EQ(bodies[1].module(52, 33, 1), 0) << "same base, level and seed share the frame";
    EXPECT_EQ(bodies[2].module(52, 33, 2), 1);
    EXPECT_EQ(bodies[3].module(54, 33, 1), 2);
    EXPECT_EQ(frames(51), 3u) << "when every frame is held the set grows by one";
    EXPECT_NE(pixels(51, 0), pixels(51, 1)) << "another level looks different";
    // Frame 0 counts two holders, bodies 0 and 1; frames 1 and 2 have one each.
    EXPECT_EQ(Player::st.modules.holders, (std::vector<int>{2, 1, 1}));

    // Frame 1 is let go: it keeps its picture until another key needs a frame.
    const std::vector<uint32_t> level2 = pixels(51, 1);
    bodies[2].release();
    EXPECT_EQ(bodies[2].frame(), -1);
    EXPECT_EQ(bodies[2].module(52, 33, 2), 1) << "asked again, the same frame";
    EXPECT_EQ(pixels(51, 1), level2);
    // The body is the sole holder of frame 1, so its claim is dropped before a frame is sought.
    // Otherwise all three frames would be held and the set would grow to four.
    EXPECT_EQ(bodies[2].module(52, 33, 3), 1) << "its own old frame counts as free";
    EXPECT_NE(pixels(51, 1), level2);
    EXPECT_EQ(Player::st.modules.find(ModuleArt::key(52, 2, 33)), -1) << "the old key is forgotten";
    EXPECT_EQ(frames(51), 3u) << "a freed frame is overwritten instead of growing the set";
}

// Both claims were given frame index 0, one before and one after the reset. If the stale one still
// counted, its release would take the holder count of the new picture to 0 and leave it open to
// being overwritten.
TEST_F(FramesTest, AStaleClaimReleasesNothing) {
    Player::ArtFrame stale;
    stale.module(52, 33, 5);
    Player::resetAllFrames();
    Player::ArtFrame fresh;
    EXPECT_EQ(fresh.module(52, 33, 6), 0);
    EXPECT_EQ(stale.frame(), -1);
    stale.release();
    EXPECT_EQ(Player::st.modules.holders[0], 1) << "the new holder keeps its frame";
}

// Painting seeds and draws from the shared Random, so each maker has to put the generator back
// where it found it. The second row repeats the first one's arguments and so finds a painted
// frame; keep these two in order.
TEST_F(FramesTest, GenerationLeavesTheCallersSequenceAlone) {
    struct Case {
        const char* what;
        void (*make)();
    } cases[] = {
        {"module frame miss", [] { Player::getModuleFrame(54, 54330, 3); }},
        {"module frame hit", [] { Player::getModuleFrame(54, 54330, 3); }},
        {"turret frame miss", [] { Player::getGunTextureFrame(37, 53, 12); }},
        {"random-hue turret", [] { Player::getGunTextureFrame(52, 999, 2); }},
        {"title letter", [] { Player::makeLetter(56); }},
    };
    for (const Case& c : cases) {
        Random::seed(4242);
        // The comma operator keeps the second draw. After the reseed one number is drawn again, so
        // the maker runs in mid-sequence and the next draw has to be that second number.
        const int expected = (Random::g(), Random::g());
        Random::seed(4242);
        Random::g();
        c.make();
        EXPECT_EQ(Random::g(), expected) << c.what;
    }
}

TEST_F(FramesTest, TurretFramesCarryTheirMuzzleAndPivot) {
    Player::ArtFrame laser, rifle;
    const int f = laser.turret(39, 7960, 1);
    ASSERT_GE(f, 0);
    // The expected muzzle at level 1 is 32 + 21.2 - 1 - 32 = 20.2; the tolerance of about one
    // allows for whole pixel columns.
    ASSERT_GT(Player::allShootPoints.size(), size_t(f));
    // The barrel's body spans 32 - 10 to 32 + 20 at scale 1.06 around the pivot.
    EXPECT_NEAR(Player::allShootPoints[size_t(f)], (32 + 20 * 1.06) - 1 - 32, 1.01);
    // The registry's -4 becomes 4 * 1.06 = 4.24.
    EXPECT_DOUBLE_EQ(Player::allMidPoints[size_t(f)], 4 * 1.06) << "minus the registry midpoint, scaled";
    const int g = rifle.turret(37, 53, 1);
    EXPECT_DOUBLE_EQ(Player::allMidPoints[size_t(g)], 0) << "no registry midpoint, no pivot offset";
    EXPECT_EQ(frames(45), 2u);
    EXPECT_EQ(testgpu::pixelsOf((*MT::getAnim(45))[size_t(f)]).width(), 64);
}

// Each level has two frames, at rest and then flying, so the index is 2 * (level - 1) plus 1 when
// flying: level 20 flying is 39.
TEST_F(FramesTest, RocketsCoverEveryLauncherLevelTheGameGives) {
    ASSERT_EQ(frames(50), size_t(2 * Player::ROCKET_LEVELS));
    EXPECT_EQ(Player::st.rocketsPainted, Player::ROCKET_LEVELS);
    EXPECT_EQ(Player::rocketFrame(1, false), 0);
    EXPECT_EQ(Player::rocketFrame(20, true), 39);
    EXPECT_EQ(Player::rocketFrame(500, false), 2 * (Player::ROCKET_LEVELS - 1)) << "clamped to the last";
    EXPECT_NE(pixels(50, Player::rocketFrame(11, false)), pixels(50, Player::rocketFrame(10, false)));
    EXPECT_NE(pixels(50, Player::rocketFrame(20, false)), pixels(50, Player::rocketFrame(13, false)));
    EXPECT_NE(pixels(50, 1), pixels(50, 0)) << "the flying rocket has its flame";
}

// The levels 1, 2, 2, 3, 1 first take the frames 0, 1, 1, 2, 0. After the loss the set is rebuilt
// in the order of asking, so a turret may end on another index but must show the same picture.
TEST_F(FramesTest, TheRepairAfterAContextLossRepaintsEveryTurretAndTheTitle) {
    // Five turrets over three designs; every turret shows its frame.
    const int levels[] = {1, 2, 2, 3, 1};
    std::vector<gameObjects::Gun*> turrets;
    for (int level : levels) {
        auto* g = engine::system::ClassTable::make<gameObjects::Gun>();
        g->constructor();
        g->animation = ModuleArt::TURRET_FRAMES;
        g->artBase = 37;
        g->artSeed = 53;
        g->level = level;
        // The frame is chosen from the base, seed and level set above, so these have to be
        // assigned first.
        g->updateFrameView();
        turrets.push_back(g);
    }
    EXPECT_EQ(turrets[1]->frame, turrets[2]->frame);
    Player::makeLetter(56);
    Player::makeLetter(57);
    const std::vector<uint32_t> title = pixels(56, 0);
    const std::vector<uint32_t> level3 = pixels(45, turrets[3]->frame);
    ASSERT_EQ(frames(45), 3u);

    newContext();
    ASSERT_EQ(frames(45), 1u) << "the lengthened set is cut back";
    EXPECT_NE(pixels(56, 0), title) << "the store rebuilt the plain letter";

    // The repair asks in reverse creation order while the others still hold their old index.
    std::vector<int> asked;
    // Asking backwards, level 1 takes frame 0, level 3 frame 1 and level 2 frame 2. The turret of
    // level 3 so moves from frame 2 to 1, while those not yet asked still hold old indices that
    // must not count as claims.
    Player::repairHolders = [&] {
        for (size_t i = turrets.size(); i-- > 0;) {
            turrets[i]->updateFrameView();
            asked.push_back(turrets[i]->frame);
        }
    };
    ASSERT_NO_THROW(Player::recreateTextures(true));
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 2, 0}));
    EXPECT_EQ(frames(45), 3u);
    EXPECT_EQ(pixels(45, turrets[3]->frame), level3) << "the same key paints the same picture";
    EXPECT_EQ(pixels(56, 0), title) << "the title letters are repainted as they were";
    EXPECT_EQ(frames(50), size_t(2 * Player::ROCKET_LEVELS));
    // The turrets are listed in Gun::all until destructor() takes them out.
    for (gameObjects::Gun* g : turrets)
        g->destructor();
    EXPECT_TRUE(gameObjects::Gun::all.empty());
}

// With no hook set, recreateTextures() has to reach the turrets by itself. The second key, asked
// for directly, belongs to no turret, so it is not painted again and one key remains.
TEST_F(FramesTest, TurretsWithoutARepairHookRefreshThemselves) {
    auto* g = engine::system::ClassTable::make<gameObjects::Gun>();
    g->constructor();
    g->animation = ModuleArt::TURRET_FRAMES;
    g->artBase = 39;
    g->artSeed = 7960;
    g->level = 5;
    g->updateFrameView();
    Player::getGunTextureFrame(37, 53, 2);
    ASSERT_EQ(g->frame, 0);
    newContext();
    Player::recreateTextures(true);
    EXPECT_EQ(g->frame, 0);
    EXPECT_EQ(Player::st.turrets.find(ModuleArt::key(39, 5, 7960)), 0);
    EXPECT_EQ(Player::st.turrets.size(), 1);
    g->destructor();
}

} // namespace
