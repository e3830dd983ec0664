// Music pairs: intro and loop, fades, dialogs, background, switches, settings.
#include <algorithm>

#include "SoundFixture.h"

#include "engine/MScene.h"

namespace soundtest {
namespace {

using MusicPairs = SoundWorld;

// Frames until the current pair stops moving toward its volume.
int framesToSettle(int limit = 200) {
    // A pair is in the moving list while its volume still differs from its target. The result
    // counts the frame in which it leaves the list, and -1 after the limit fails the lower bounds
    // that callers check.
    for (int n = 1; n <= limit; ++n) {
        Sounder::onFrame();
        if (std::find(Music::moving.begin(), Music::moving.end(), Music::currentMusic) == Music::moving.end())
            return n;
    }
    return -1;
}

TEST_F(MusicPairs, ALoopOnlyPairFadesInOverAboutFiftyFrames) {
    Music::playMusic(0, LONG);
    ASSERT_NE(current(), nullptr);
    // Without an intro the pair starts almost silent. Going from 0.01 to 1 in about 50 frames
    // means roughly 0.02 a frame.
    EXPECT_NEAR(current()->volume, 0.01, 1e-9);
    int n = framesToSettle();
    EXPECT_GE(n, 47);
    EXPECT_LE(n, 53);
    EXPECT_EQ(current()->volume, 1);
    EXPECT_EQ(Audio::volume(current()->channel), 1);
}

TEST_F(MusicPairs, APairWithAnIntroStartsAtFullVolume) {
    SoundVols::setMusicVol(0.8);
    Music::setSceneMusVol(0.5);
    Music::playMusic(INTRO, LOOP);
    // The pair's volume is the player's setting times the scene's: 0.8 * 0.5 = 0.4. Both are set
    // before the start, because a pair with an intro takes its target volume at once.
    EXPECT_NEAR(current()->volume, 0.4, 1e-12);
    frames(4);
    EXPECT_NEAR(loudness(), 0.8 * 0.4, 0.02);
}

TEST_F(MusicPairs, TheIntroHandsOverToItsLoopAndTheLoopRepeats) {
    Music::playMusic(INTRO, LOOP);
    // Ten frames are about 0.17 s, still inside the intro.
    frames(10);
    EXPECT_NEAR(pitch(), INTRO_HZ, 20);
    EXPECT_FALSE(current()->positionInLoop);
    frames(15); // past the 0.3 s intro
    EXPECT_TRUE(current()->positionInLoop);
    EXPECT_NEAR(pitch(), LOOP_HZ, 30);
    // The 0.2 s loop keeps coming back, again and again.
    for (int round = 0; round < 6; ++round) {
        // Twelve frames are 0.2 s, so each round moves on by one full pass of the loop. The pitch
        // is then taken from a single frame, which is why its tolerance is wider.
        frames(12);
        EXPECT_TRUE(current()->playing) << round;
        EXPECT_NEAR(pitch(FRAME), LOOP_HZ, 70) << round;
    }
    // Not a moment of silence at the hand-over or at any repeat.
    size_t run = 0, longest = 0;
    for (size_t i = 4096; i < heard.size(); ++i) {
        // A tone crosses zero, so a few quiet samples in a row are normal. A gap at a seam would
        // make a longer run below 0.02.
        run = std::fabs(heard[i]) < 0.02f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 4u);
}

TEST_F(MusicPairs, TheSamePairInTheNextSceneKeepsPlayingWithoutARestart) {
    Music::playMusic(INTRO, LOOP);
    frames(5);
    Channel c = current()->channel;
    double pos = Music::currentPos();
    Music::resetPosition(INTRO, LOOP); // the stage leaves the first scene: still playing, not rewound
    Music::playMusic(INTRO, LOOP);
    // The same channel shows that the sound ran on, since a restart would have to open a channel
    // again.
    EXPECT_EQ(current()->channel, c);
    EXPECT_GE(Music::currentPos(), pos);
    for (int i = 0; i < 10; ++i) {
        frame();
        EXPECT_EQ(current()->volume, 1) << "no fade";
        EXPECT_EQ(current()->channel, c);
    }
}

TEST_F(MusicPairs, ADialogLowersTheMusicToAThirdAndItsRemovalRestoresIt) {
    Music::playMusic(INTRO, LOOP);
    dialog = true;
    // Setting the flag alone changes nothing in the pair. This call makes the music work out its
    // target volume again.
    Music::volSettingsChanged();
    std::vector<double> seen;
    for (int i = 0; i < 60; ++i) {
        Sounder::onFrame();
        seen.push_back(current()->volume);
    }
    EXPECT_NEAR(current()->volume, 0.33, 1e-9);
    for (size_t i = 1; i < seen.size(); ++i) {
        double step = seen[i - 1] - seen[i];
        // The volume falls by 0.05 a frame: 13 steps lead from 1 to 0.35, then a shorter one lands
        // exactly on 0.33. Zero steps follow once it has settled.
        EXPECT_TRUE(step == 0 || std::fabs(step - 0.05) < 1e-9 || seen[i] == 0.33) << i << " " << step;
    }
    dialog = false;
    Music::volSettingsChanged();
    // The way back is slower than the way down. At 0.05 a frame the 0.67 would take 14 frames, so
    // more than 20 shows the gentle fade.
    EXPECT_GT(framesToSettle(), 20);
    EXPECT_EQ(current()->volume, 1);
    EXPECT_TRUE(current()->playing);
}

TEST_F(MusicPairs, AfterTheBackgroundTheMusicResumesWhereItWas) {
    Music::playMusic(INTRO, LONG);
    frames(40); // 0.3 s intro, then about 0.37 s into the loop
    ASSERT_TRUE(current()->positionInLoop);
    active = false;
    Music::deactivate();
    // The position counts from the start of the part that was playing, here the loop, so about 367
    // ms is expected and not 667.
    double pos = current()->position;
    EXPECT_GT(pos, 250);
    EXPECT_LT(pos, 500);
    ASSERT_FALSE(log.empty());
    char expect[64];
    std::snprintf(expect, sizeof expect, "pos: %.1f", pos);
    EXPECT_EQ(log.back(), expect);
    frames(30);
    EXPECT_LT(loudness(), 1e-6) << "silent in the background";
    EXPECT_EQ(Music::currentPos(), 0);

    active = true;
    Music::activate();
    // Resuming needs both the saved position and the note that it lies in the loop. With the
    // position alone, the intro would be played from there.
    EXPECT_NEAR(Music::currentPos(), pos, 25);
    frames(5);
    EXPECT_NEAR(pitch(), LONG_HZ, 30) << "in the loop, not the intro";
}

TEST_F(MusicPairs, APositionAtTheVeryEndOfTheIntroResumesAtTheLoopsStart) {
    Music::playMusic(INTRO, LOOP);
    Music::deactivate();
    // The position is set by hand to the intro's full length while positionInLoop is still false.
    // Nothing of the intro is left to play, so activating must go straight to the loop.
    current()->position = Audio::lengthMs(Sounder::getSound(INTRO)->data); // end not delivered yet
    Music::activate();
    EXPECT_TRUE(current()->playing);
    EXPECT_TRUE(current()->positionInLoop);
    frames(3);
    EXPECT_NEAR(pitch(FRAME * 2), LOOP_HZ, 40);
}

TEST_F(MusicPairs, StoppingFadesOutAndTheNextStartResumesThere) {
    Music::playMusic(0, LONG);
    framesToSettle();
    Music* m = current();
    Music::stop();
    // The pair stops being the current one at once, but it plays on as a stoper until its fade is
    // done. That is why the test keeps its own pointer.
    EXPECT_EQ(current(), nullptr);
    EXPECT_TRUE(m->stoper);
    frames(60);
    EXPECT_FALSE(m->playing);
    // Channel 0 means that the pair holds no channel. Its position stays, so the next start can go
    // on from there.
    EXPECT_EQ(m->channel, 0u);
    EXPECT_GT(m->position, 0);
    double pos = m->position;
    Music::playMusic(0, LONG);
    EXPECT_NEAR(Music::currentPos(), pos, 25);

    // Another pair takes over: the first fades out on its own.
    Music::playMusic(INTRO, LOOP);
    EXPECT_TRUE(m->stoper);
    EXPECT_NE(current(), m);
}

TEST_F(MusicPairs, WithMusicOffNothingPlaysAndSwitchingOnStartsTheScenesPair) {
    SoundVols::enableMusic(false);
    Music::playMusic(INTRO, LOOP);
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(Audio::playingCount(), 0);
    // Nothing was remembered from the refused playMusic call, so switching music on has to ask the
    // scene which pair it wants.
    scene = std::make_pair(INTRO, LOOP);
    SoundVols::enableMusic(true);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->introId, INTRO);
    EXPECT_TRUE(current()->playing);

    // Off again: the playing pair fades to silence and lets its channel go.
    SoundVols::enableMusic(false);
    frames(60);
    // Unlike after stop(), the pair stays current here, though it is silent and has no channel.
    EXPECT_FALSE(current()->playing);
    EXPECT_EQ(Audio::playingCount(), 0);
}

TEST_F(MusicPairs, APieceWithoutLoopEndsAndStaysSilentUntilRewound) {
    Music::playMusic(WIN, 0);
    frames(25);
    Music* m = current();
    EXPECT_TRUE(m->positionInFinish);
    EXPECT_FALSE(m->playing);
    // A finished piece must not be revived by a return from the background or by a volume change.
    // Each of these could otherwise start it again, as they do for pairs that merely paused.
    Music::deactivate();
    Music::activate();
    Music::volSettingsChanged();
    EXPECT_EQ(Audio::playingCount(), 0);
    // Only the rewind clears the finished mark, and the start after it plays the piece anew.
    Music::resetPosition(WIN, 0);
    EXPECT_FALSE(m->positionInFinish);
    Music::playMusic(WIN, 0);
    EXPECT_TRUE(m->playing);
}

// The stage rewinds the pair of the scene it leaves while that pair still plays: the rewind
// takes effect once the pair has faded out, so the scene's music starts again from its beginning.
TEST_F(MusicPairs, ARewindAskedWhilePlayingTakesEffectOnceThePairIsSilent) {
    Music::playMusic(0, LONG);
    frames(30);
    Music* m = current();
    Music::resetPosition(0, LONG);
    EXPECT_GT(Music::currentPos(), 300) << "it plays on meanwhile";
    // An unknown pair is ignored and must not disturb the rewind already waiting for the playing
    // one.
    Music::resetPosition(9, 9); // no such pair
    Music::stop();
    frames(80);
    ASSERT_FALSE(m->playing);
    // Without the waiting rewind the pair would keep the position at which it fell silent, as the
    // second half of this test shows.
    EXPECT_EQ(m->position, 0) << "rewound at silence";
    EXPECT_FALSE(m->positionInLoop);
    // Stopped without a rewind it keeps its place; a rewind of a silent pair is at once.
    Music::playMusic(0, LONG);
    frames(30);
    Music::stop();
    frames(80);
    ASSERT_FALSE(m->playing);
    ASSERT_GT(m->position, 0);
    SoundVols::setMusicVol(0.6);
    Music::resetPosition(0, LONG);
    EXPECT_EQ(m->position, 0);
    EXPECT_FALSE(m->positionInLoop);
    // A rewind also gives the silent pair the present music volume in place of the level its fade
    // left behind.
    EXPECT_EQ(m->volume, 0.6);
}

TEST_F(MusicPairs, ASecondSoundTableForgetsEverySoundAndPair) {
    Music::playMusic(INTRO, LOOP);
    frame();
    Sounder::initAllSounds({"", "t_fx"});
    EXPECT_EQ(current(), nullptr);
    EXPECT_TRUE(Music::pairs.empty());
    EXPECT_EQ(Audio::playingCount(), 0);
    // The new table has other sounds under its numbers, so a pair kept from the old one would
    // refer to sounds that are gone.
    EXPECT_EQ(Sounder::getSound(INTRO), nullptr);
}

TEST_F(MusicPairs, AScenesMusicVolumeReachesThePlayerAtOnce) {
    Music::playMusic(INTRO, LOOP);
    engine::MScene sc;
    sc.setMusicVolume(0.5);
    EXPECT_EQ(Music::sceneMusVol, 0.5);
    // The scene's volume changes the target at once, while the pair's own volume follows frame by
    // frame.
    EXPECT_EQ(current()->targetVol, 0.5);
    // At about 0.02 a frame the way from 1 to 0.5 takes some 25 frames. The quick step used for
    // dialogs would need 10.
    EXPECT_GT(framesToSettle(), 20) << "the playing pair fades to it";
    EXPECT_EQ(current()->volume, 0.5);
}

// --- volumes and their settings keys

using Volumes = SoundWorld;

TEST_F(Volumes, WithNoStoredSettingsMusicAndEffectsAreOnAtFullVolume) {
    EXPECT_EQ(SoundVols::musVol, 1);
    EXPECT_EQ(SoundVols::fxVol, 1);
    EXPECT_TRUE(SoundVols::musON);
    EXPECT_TRUE(SoundVols::fxON);
    EXPECT_TRUE(Settings::read("MUSVOL").is_null()) << "loading saves nothing";
}

TEST_F(Volumes, SettersSaveOnlyWhatChanged) {
    SoundVols::setMusicVol(0.5);
    EXPECT_EQ(Settings::readNumber("MUSVOL", -1), 0.5);
    EXPECT_EQ(Settings::readNumber("FXVOL", -1), 1) << "first save writes both volumes";
    EXPECT_TRUE(Settings::readBool("MUSENABLED", false));
    EXPECT_TRUE(Settings::readBool("FXENABLED", false));

    // The keys are deleted so that any later write shows up as a value that is no longer null.
    for (const char* k : {"MUSVOL", "FXVOL", "MUSENABLED", "FXENABLED"})
        Settings::clear(k);
    // Both calls repeat what is already set, so neither may save.
    SoundVols::setMusicVol(0.5);
    SoundVols::enableFX(true);
    for (const char* k : {"MUSVOL", "FXVOL", "MUSENABLED", "FXENABLED"})
        EXPECT_TRUE(Settings::read(k).is_null()) << k << " unchanged, not written again";

    SoundVols::setFXVol(0.25);
    SoundVols::enableMusic(false);
    EXPECT_EQ(Settings::readNumber("FXVOL", -1), 0.25);
    EXPECT_FALSE(Settings::readBool("MUSENABLED", true));
    // Once the first save is done, a change writes its own key and leaves the other volume's key
    // alone.
    EXPECT_TRUE(Settings::read("MUSVOL").is_null());

    SoundVols::setFXVol(0.75, false);
    EXPECT_EQ(Settings::readNumber("FXVOL", -1), 0.25) << "not saved when not asked";
}

class StoredVolumes : public SoundWorld {
    // The values must be in the store before the sound table is set up, because that is when they
    // are loaded.
    void preset() override {
        Settings::write("MUSVOL", 0.3);
        Settings::write("FXVOL", 0.6);
        Settings::write("MUSENABLED", false);
        Settings::write("FXENABLED", true);
    }
};

TEST_F(StoredVolumes, TheSoundTableLoadsTheStoredVolumes) {
    EXPECT_EQ(SoundVols::musVol, 0.3);
    EXPECT_EQ(SoundVols::fxVol, 0.6);
    EXPECT_FALSE(SoundVols::musON);
    EXPECT_TRUE(SoundVols::fxON);
    Music::playMusic(INTRO, LOOP);
    // The music switch wins over the volume: 0.3 is loaded, yet no pair starts.
    EXPECT_EQ(current(), nullptr);
}

// An edited or damaged store: volumes outside 0..1 are clamped, values of the wrong kind fall back
// to the default, and the log names each.
TEST_F(Volumes, StoredValuesOutOfRangeOrOfTheWrongKindAreMendedAndLogged) {
    struct Case {
        const char* key;
        Settings::Value stored;
        double musVol, fxVol;
        bool musON;
        const char* logged;
    };
    const Case cases[] = {
        {"MUSVOL", -1.0, 0, 1, true, "Stored value MUSVOL -1.0 is outside 0.0..1.0; 0.0 is used"},
        {"FXVOL", 7.0, 1, 1, true, "Stored value FXVOL 7.0 is outside 0.0..1.0; 1.0 is used"},
        {"MUSVOL", "loud", 1, 1, true, "Stored value MUSVOL is \"loud\", not a number; 1.0 is used"},
        {"MUSENABLED", 0.0, 1, 1, true, "Stored value MUSENABLED is 0.0, not true or false; true is used"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.logged);
        // The store is emptied for each case, so the one key written is the only value that can
        // differ from the defaults.
        Settings::clearAll(true);
        Settings::write(k.key, k.stored);
        // The log is emptied after the write, so the expected line can only come from loading.
        log.clear();
        SoundVols::loadSettings();
        // Loading must also put back defaults for absent keys. The first case leaves the music
        // volume at 0, and the second expects 1 again with no MUSVOL stored.
        EXPECT_EQ(SoundVols::musVol, k.musVol);
        EXPECT_EQ(SoundVols::fxVol, k.fxVol);
        // A stored 0.0 is not read as false. It is the wrong kind of value, so music stays on by
        // default.
        EXPECT_EQ(SoundVols::musON, k.musON);
        EXPECT_NE(std::find(log.begin(), log.end(), k.logged), log.end());
    }
}

} // namespace
} // namespace soundtest
