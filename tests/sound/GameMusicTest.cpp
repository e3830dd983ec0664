// The running game: the main menu's music through the real frame loop and stage,
// listened to through the loopback mixer (one display frame of sound per frame).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/sound/Music.h"
#include "engine/sound/SoundVols.h"
#include "harness/Harness.h"
#include "platform/Audio.h"

namespace {

using engine::sound::Music;

TEST(GameMusic, TheMainMenuPlaysItsIntroThenItsLoopAndResumesAfterTheBackground) {
    harness::Harness h;
    platform::Audio::open(platform::Audio::Mode::Loopback); // before the sound table is set up
    ASSERT_TRUE(h.boot());
    ASSERT_NE(h.scene(), nullptr);
    EXPECT_EQ(h.scene()->nameInLib, "mainMenu");
    Music* m = Music::currentMusic;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->introId, h.scene()->music_intro);
    EXPECT_EQ(m->loopId, h.scene()->music_loop);
    ASSERT_NE(m->intro, nullptr) << "the intro resolved and decoded";
    ASSERT_NE(m->loop, nullptr);
    EXPECT_TRUE(m->playing);
    EXPECT_FALSE(m->positionInLoop);
    EXPECT_TRUE(engine::sound::SoundVols::musON);
    EXPECT_EQ(engine::sound::SoundVols::musVol, 1);

    // Past the intro the loop carries on.
    const long long introFrames = static_cast<long long>(m->intro->lengthMs() * 60 / 1000) + 5;
    h.step(introFrames);
    EXPECT_TRUE(m->positionInLoop);
    EXPECT_TRUE(m->playing);
    double before = Music::currentPos();
    EXPECT_GT(before, 0);

    h.deactivate();
    h.step(30);
    auto pos = std::find_if(h.logLines().begin(), h.logLines().end(),
                            [](const std::string& l) { return l.rfind("pos: ", 0) == 0; });
    ASSERT_NE(pos, h.logLines().end());
    EXPECT_FALSE(m->playing);
    h.activate();
    h.step(2);
    EXPECT_TRUE(m->playing);
    EXPECT_TRUE(m->positionInLoop) << "resumed in the loop";
    EXPECT_NEAR(Music::currentPos(), m->position + 3 * 1000.0 / 60, 60);
}

// After a trip to the settings (a scene with music of its own) the menu's music starts again from
// the beginning of its intro, not where it was left.
TEST(GameMusic, TheMenuMusicStartsAgainAfterATripToTheSettings) {
    harness::Harness h;
    platform::Audio::open(platform::Audio::Mode::Loopback);
    ASSERT_TRUE(h.boot());
    Music* menu = Music::currentMusic;
    ASSERT_NE(menu, nullptr);
    h.step(90);
    ASSERT_GT(Music::currentPos(), 1000);
    engine::MStage::showItSceneNow("settings");
    ASSERT_TRUE(h.boot());
    ASSERT_EQ(h.scene()->nameInLib, "settings");
    ASSERT_TRUE(h.stepUntil([menu] { return !menu->playing; }, 200)) << "the menu's music fades out";
    engine::MStage::closeCurrentScene();
    ASSERT_TRUE(h.boot());
    ASSERT_EQ(h.scene()->nameInLib, "mainMenu");
    EXPECT_EQ(Music::currentMusic, menu);
    EXPECT_TRUE(menu->playing);
    EXPECT_FALSE(menu->positionInLoop) << "in its intro again";
    EXPECT_LT(Music::currentPos(), 500) << "from the beginning";
}

} // namespace
