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
#include "platform/Pictures.h"
#include "platform/Platform.h"
#include "support/PixelContext.h"

using engine::TextureCreator;
using engine::reest::Reests;
using engine::system::MT;

namespace {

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

class FramesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Picture::setSearchDirs({std::string(VELLORUM_TEST_DIR) + "/fixtures"});
        Reests::reset();
        Reests::greest.fromXML(kRegistry);
        Reests::greest.initTextureRectangleData(TextureCreator::resolvePicture);
        MT::reset();
        Galaxy::resetPaintState();
        Player::resetArt();
        Player::repairHolders = nullptr;
        TextureCreator::textureSizing = 1;
        platform::setDebugLogSink([this](const std::string& line) { log.push_back(line); });
        newContext();
        Player::init();
    }
    void TearDown() override {
        platform::setDebugLogSink(nullptr);
        for (const std::string& line : log)
            EXPECT_EQ(line.find("not painted"), std::string::npos) << line;
        Player::repairHolders = nullptr;
        Player::resetArt();
        MT::reset();
        engine::Context::context = nullptr;
        Galaxy::resetPaintState();
        Reests::reset();
        platform::Picture::setSearchDirs({});
    }
    // A new context, as after a loss: the store rebuilds every set from its picture.
    void newContext() {
        ctx = std::make_unique<testgpu::PixelContext>();
        engine::Context::context = ctx.get();
        MT::initAll();
    }
    static size_t frames(int id) { return MT::getAnim(id)->size(); }
    static std::vector<uint32_t> pixels(int id, int frame) {
        return testgpu::pixelsOf((*MT::getAnim(id))[size_t(frame)]).pixels;
    }
    std::unique_ptr<testgpu::PixelContext> ctx;
    std::vector<std::string> log;
};

TEST_F(FramesTest, OneKeyOneFrameAndANewKeyAnotherFrame) {
    const int a = Player::getModuleFrame(52, 33, 1);
    const int b = Player::getModuleFrame(52, 33, 1);
    const int c = Player::getModuleFrame(52, 33, 2);
    const int d = Player::getModuleFrame(54, 33, 1);
    EXPECT_EQ(a, 0) << "the set's own first frame is painted over";
    EXPECT_EQ(b, a) << "same base, level and seed share the frame";
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(frames(51), 3u) << "the set grows one frame at a time";
    EXPECT_NE(pixels(51, 0), pixels(51, 1)) << "another level looks different";
    EXPECT_EQ(Player::art.modules.holders, (std::vector<int>{2, 1, 1}));
}

TEST_F(FramesTest, AFrameNobodyHoldsIsKeptUntilAnotherKeyNeedsIt) {
    Player::ArtFrame one, two;
    EXPECT_EQ(one.module(52, 33, 1), 0);
    EXPECT_EQ(two.module(52, 33, 2), 1);
    const std::vector<uint32_t> level1 = pixels(51, 0);
    one.release();
    EXPECT_EQ(one.frame(), -1);
    // Asked again before anything else needs the frame: the same frame, not repainted.
    EXPECT_EQ(one.module(52, 33, 1), 0);
    one.release();
    // A new key takes the free frame and the old key is forgotten.
    EXPECT_EQ(one.module(52, 33, 3), 0);
    EXPECT_NE(pixels(51, 0), level1);
    EXPECT_EQ(Player::art.modules.find(ModuleArt::key(52, 1, 33)), -1);
    EXPECT_EQ(frames(51), 2u) << "a freed frame is overwritten instead of growing the set";
    // Changing its own key releases the old claim first.
    EXPECT_EQ(two.module(52, 33, 4), 1) << "its own old frame counts as free";
    EXPECT_EQ(frames(51), 2u);
}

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
        const int expected = (Random::g(), Random::g());
        Random::seed(4242);
        Random::g();
        c.make();
        EXPECT_EQ(Random::g(), expected) << c.what;
    }
}

TEST_F(FramesTest, TurretFramesCarryTheirMuzzleAndPivot) {
    const int f = Player::getGunTextureFrame(39, 7960, 1);
    ASSERT_GE(f, 0);
    ASSERT_GT(Player::allShootPoints.size(), size_t(f));
    // The barrel's body spans 32 - 10 to 32 + 20 at scale 1.06 around the pivot.
    EXPECT_NEAR(Player::allShootPoints[size_t(f)], (32 + 20 * 1.06) - 1 - 32, 1.01);
    EXPECT_DOUBLE_EQ(Player::allMidPoints[size_t(f)], 4 * 1.06) << "minus the registry midpoint, scaled";
    const int g = Player::getGunTextureFrame(37, 53, 1);
    EXPECT_DOUBLE_EQ(Player::allMidPoints[size_t(g)], 0) << "no registry midpoint, no pivot offset";
    EXPECT_EQ(frames(45), 2u);
    EXPECT_EQ(testgpu::pixelsOf((*MT::getAnim(45))[size_t(f)]).width(), 64);
}

TEST_F(FramesTest, RocketsCoverEveryLauncherLevelTheGameGives) {
    ASSERT_EQ(frames(50), size_t(2 * Player::ROCKET_LEVELS));
    EXPECT_EQ(Player::art.rocketsPainted, Player::ROCKET_LEVELS);
    EXPECT_EQ(Player::rocketFrame(1, false), 0);
    EXPECT_EQ(Player::rocketFrame(20, true), 39);
    EXPECT_EQ(Player::rocketFrame(500, false), 2 * (Player::ROCKET_LEVELS - 1)) << "clamped to the last";
    EXPECT_NE(pixels(50, Player::rocketFrame(11, false)), pixels(50, Player::rocketFrame(10, false)));
    EXPECT_NE(pixels(50, Player::rocketFrame(20, false)), pixels(50, Player::rocketFrame(13, false)));
    EXPECT_NE(pixels(50, 1), pixels(50, 0)) << "the flying rocket has its flame";
}

TEST_F(FramesTest, AStaleClaimReleasesNothing) {
    Player::ArtFrame old;
    old.module(52, 33, 1);
    Player::resetAllFrames();
    Player::ArtFrame fresh;
    EXPECT_EQ(fresh.module(52, 33, 5), 0);
    EXPECT_EQ(old.frame(), -1);
    old.release();
    EXPECT_EQ(Player::art.modules.holders[0], 1) << "the new holder keeps its frame";
}

TEST_F(FramesTest, TheRepairAfterAContextLossRepaintsEveryHolderAndTheTitle) {
    // Five holders over three keys, then a title.
    std::vector<Player::ArtFrame> modules(4);
    Player::ArtFrame turret;
    const int levels[] = {1, 2, 2, 3};
    for (size_t i = 0; i < modules.size(); ++i)
        modules[i].module(52, 33, levels[i]);
    turret.turret(37, 53, 4);
    Player::makeLetter(56);
    Player::makeLetter(57);
    const std::vector<uint32_t> title = pixels(56, 0);
    const std::vector<uint32_t> level3 = pixels(51, modules[3].frame());
    ASSERT_EQ(frames(51), 3u);

    newContext();
    ASSERT_EQ(frames(51), 1u) << "the lengthened set is cut back";
    EXPECT_NE(pixels(56, 0), title) << "the store rebuilt the plain letter";

    // The repair asks in reverse creation order: every holder's old index is stale at once.
    std::vector<int> asked;
    Player::repairHolders = [&] {
        for (size_t i = modules.size(); i-- > 0;)
            asked.push_back(modules[i].module(52, 33, levels[i]));
        turret.turret(37, 53, 4);
    };
    ASSERT_NO_THROW(Player::recreateTextures(true));
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(frames(51), 3u);
    EXPECT_EQ(pixels(51, modules[3].frame()), level3) << "the same key paints the same picture";
    EXPECT_EQ(turret.frame(), 0);
    EXPECT_EQ(pixels(56, 0), title) << "the title letter is repainted as it was";
    EXPECT_EQ(frames(50), size_t(2 * Player::ROCKET_LEVELS));
}

} // namespace
