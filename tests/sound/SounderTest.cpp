// Effects: repeat limit, self cut-off, stop, switches.
#include "SoundFixture.h"

namespace soundtest {
namespace {

using Effects = SoundWorld;

// The expected peak is the tone's amplitude 0.5 times the volume 0.5 times the factor 0.8, so 0.2.
// Pitch is counted over two frames, 1/30 s, where one zero crossing more or less shifts the result
// by about 15 Hz; the tolerance of 60 allows four.
TEST_F(Effects, AnEffectIsAudibleAtTheEffectsVolumeTimesItsFactor) {
    frame(); // nothing may start before the first display frame has passed
    SoundVols::setFXVol(0.5);
    Sounder::snd(FX, 0.8);
    frames(6);
    EXPECT_NEAR(pitch(FRAME * 2), 2000, 60);
    EXPECT_NEAR(loudness(FRAME * 2), 0.5 * 0.5 * 0.8, 0.02);
}

TEST_F(Effects, RepeatsWithinTwoFramesPlayOnceAndALaterOneCutsTheFirst) {
    frame();
    Sounder::snd(FX);
    Channel first = Sounder::lastSndChan;
    Sounder::snd(FX);
    EXPECT_EQ(Audio::playingCount(), 1) << "two calls in one frame play once";
    EXPECT_EQ(Sounder::lastSndChan, first);
    frame();
    Sounder::snd(FX);
    EXPECT_EQ(Sounder::lastSndChan, first) << "the next frame is still too early";
    frame();
    Sounder::snd(FX);
    EXPECT_NE(Sounder::lastSndChan, first) << "two frames later it restarts";
    EXPECT_FALSE(Audio::isPlaying(first)) << "and cuts off its first instance";
    EXPECT_EQ(Audio::playingCount(), 1);

    // With another effect started in between, the first instance plays on.
    Channel second = Sounder::lastSndChan;
    // FX2 is now the last effect started, so the next FX no longer cuts its own earlier instance.
    // The tones last 30 frames, so after two more the old FX, FX2 and the new FX sound together,
    // which makes three.
    Sounder::snd(FX2);
    frames(2);
    Sounder::snd(FX);
    EXPECT_TRUE(Audio::isPlaying(second));
    EXPECT_EQ(Audio::playingCount(), 3);
}

TEST_F(Effects, NothingPlaysWithoutASoundOrWithEffectsOff) {
    struct Case {
        const char* what;
        int id;
        double vol;
        bool on;
    } cases[] = {{"id 0", 0, 1, true},
                 {"effects off", FX, 1, false},
                 {"volume 0.01", FX, 0.01, true},
                 {"beyond the ids", 100, 1, true},
                 {"no resource", 7, 1, true},
                 {"not registered", 50, 1, true}};
    for (const auto& c : cases) {
        SoundVols::setFXVol(c.vol);
        SoundVols::enableFX(c.on);
        // Three frames pass before each attempt, so silence can't come from the repeat limit.
        frames(3);
        Sounder::snd(c.id);
        EXPECT_EQ(Audio::playingCount(), 0) << c.what;
    }
    EXPECT_EQ(Sounder::getSound(7), nullptr);
    EXPECT_EQ(Sounder::getSound(50), nullptr);
    ASSERT_NE(Sounder::getSound(FX), nullptr);
    EXPECT_EQ(Sounder::getSound(FX), Sounder::getSound(FX)) << "created once";
    auto problems = Sounder::problems();
    // Only id 7 is reported: its table entry names a sound that was not loaded. Ids 50 and 100 lie
    // beyond the eight entries and leave no report.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("t_missing"), std::string::npos);
}

TEST_F(Effects, StopActsOnlyOnAnEffectOlderThanTheLastFrame) {
    frame();
    Sounder::snd(FX);
    Channel c = Sounder::lastSndChan;
    Sounder::stop(FX);
    frame();
    Sounder::stop(FX);
    EXPECT_TRUE(Audio::isPlaying(c)) << "started this or the previous frame";
    frame();
    Sounder::stop(FX);
    EXPECT_FALSE(Audio::isPlaying(c));
    Sounder::stop(FX2); // never started: nothing to stop
}

TEST_F(Effects, AnEffectPlaysToItsEndAndIsReleased) {
    frame();
    Sounder::snd(FX);
    // 40 frames are about 0.67 s, well past the tone's end, so the last frame heard is pure
    // silence.
    frames(40); // 0.5 s
    EXPECT_EQ(Audio::playingCount(), 0);
    EXPECT_LT(loudness(), 1e-6);
}

} // namespace
} // namespace soundtest
