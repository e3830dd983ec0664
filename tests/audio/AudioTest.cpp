// The audio output, listened to through the loopback mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Assets.h"
#include "platform/Audio.h"

using platform::Audio;

namespace {

// Sounds made at this rate give one output frame per sample, so the tests below turn seconds into
// frame counts and output indexes into sample indexes.
constexpr int RATE = Audio::LOOPBACK_RATE;

// The sample count is cut down to a whole number, and the wave starts at phase zero, so copies
// started together add up peak on peak.
std::vector<float> sine(double seconds, double hz, double amp) {
    std::vector<float> v(static_cast<size_t>(seconds * RATE));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<float>(amp * std::sin(2 * M_PI * hz * static_cast<double>(i) / RATE));
    return v;
}

// In loopback mode rendering is what moves playback on. A call whose result is dropped still
// counts: it skips that many frames before the next measurement.
std::vector<float> listen(int frames) {
    std::vector<float> out(static_cast<size_t>(frames));
    Audio::render(out.data(), frames);
    return out;
}

// The end is clamped to the size of the buffer, so the default means "to the end". An empty range
// gives 0, the same as silence.
float peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, v.size()); ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

class AudioLoopback : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so no test measures an output that did
    // not open in loopback mode. TearDown still runs then.
    void SetUp() override { ASSERT_EQ(Audio::open(Audio::Mode::Loopback), Audio::Mode::Loopback); }
    void TearDown() override { Audio::close(); }
};

TEST_F(AudioLoopback, PlaysAtItsChannelVolumeAndStops) {
    Audio::Sound s = Audio::loadSamples("tone", sine(1.0, 441, 0.8), RATE);
    ASSERT_NE(s, 0);
    EXPECT_NEAR(Audio::lengthMs(s), 1000, 0.01);
    EXPECT_LT(peak(listen(2000)), 1e-6f) << "nothing plays yet";

    Audio::Channel c = Audio::play(s, 0, 0.5, {});
    ASSERT_NE(c, 0u);
    // The sample peak of 0.8 times the channel volume of 0.5 gives 0.4; after the change to 0.25
    // the same tone must peak at 0.2.
    EXPECT_NEAR(peak(listen(4410)), 0.4f, 0.02f);
    Audio::setVolume(c, 0.25);
    listen(512); // the gain change may ramp over a short block
    EXPECT_NEAR(peak(listen(4410)), 0.2f, 0.02f);
    EXPECT_NEAR(Audio::volume(c), 0.25, 1e-9);

    Audio::stop(c);
    EXPECT_FALSE(Audio::isPlaying(c));
    // The first block after the stop is not judged; only what follows it has to be silent.
    listen(512);
    EXPECT_LT(peak(listen(4410)), 1e-6f);
    Audio::stop(c); // a released channel is ignored
    Audio::setVolume(c, 1);
    // Asking a released channel for its position is allowed and gives 0, so callers may keep an
    // old channel number after a stop.
    EXPECT_EQ(Audio::position(c), 0);
}

TEST_F(AudioLoopback, StartsFromAPositionAndReportsTheEndOnlyWhenPolled) {
    // A ramp 0..1 over one second: the first output sample tells the start.
    std::vector<float> ramp(RATE);
    // Each sample holds its own time in seconds. A start at 750 ms therefore begins at the value
    // 0.75, and any output value tells which sample was played.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / RATE;
    Audio::Sound s = Audio::loadSamples("ramp", ramp, RATE);
    int ends = 0;
    Audio::Channel seen = 0;
    Audio::Channel c = Audio::play(s, 750, 1.0, [&](Audio::Channel ch) {
        ++ends;
        seen = ch;
    });
    ASSERT_NE(c, 0u);
    std::vector<float> out = listen(RATE / 10);
    // The mixer fades a new voice in over its first block (2048 samples); look after it.
    EXPECT_NEAR(out[3000], 0.75f + 3000.0f / RATE, 0.005f);
    // The start at 750 ms plus a tenth of a second rendered makes 850 ms: the position counts from
    // the start of the sound, not from the call to play.
    EXPECT_NEAR(Audio::position(c), 850, 2);

    // With the 100 ms already rendered this makes 300 ms, 50 ms more than the sound had left. The
    // channel still counts as playing until poll has delivered the end.
    listen(RATE / 5); // past the end (250 ms were left)
    EXPECT_EQ(ends, 0) << "ends are delivered by poll, between frames";
    EXPECT_TRUE(Audio::isPlaying(c));
    Audio::poll();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(seen, c);
    EXPECT_FALSE(Audio::isPlaying(c));
    // A second poll must not call the handler again, since the first one released the channel.
    Audio::poll();
    EXPECT_EQ(ends, 1);

    // A stopped channel never reports an end; a start beyond the end plays nothing.
    Audio::Channel d = Audio::play(s, 0, 1.0, [&](Audio::Channel) { ++ends; });
    Audio::stop(d);
    // A whole second is rendered, the full length of the ramp, so an end that the stop had failed
    // to cancel would show up in the next poll.
    listen(RATE);
    Audio::poll();
    EXPECT_EQ(ends, 1);
    // The ramp is 1000 ms long, so a start at 1000 is already past its last sample and gives
    // channel 0. The sound handle 0 stands for no sound and is refused in the same way.
    EXPECT_EQ(Audio::play(s, 1000, 1.0, {}), 0u);
    EXPECT_EQ(Audio::play(0, 0, 1.0, {}), 0u);
}

TEST_F(AudioLoopback, AnEndHandlerCanStartTheNextSound) {
    Audio::Sound a = Audio::loadSamples("a", sine(0.05, 441, 0.5), RATE);
    Audio::Sound b = Audio::loadSamples("b", sine(0.05, 882, 0.5), RATE);
    Audio::Channel next = 0;
    // The handler calls play from inside poll, so poll has to cope with a channel being added
    // while it delivers ends.
    Audio::play(a, 0, 1, [&](Audio::Channel) { next = Audio::play(b, 0, 1, {}); });
    listen(RATE / 10);
    Audio::poll();
    ASSERT_NE(next, 0u);
    EXPECT_TRUE(Audio::isPlaying(next));
    EXPECT_GT(peak(listen(RATE / 50)), 0.4f);
    // Only the second sound is counted: the first channel is released by the same poll that ran
    // its handler.
    EXPECT_EQ(Audio::playingCount(), 1);
}

TEST_F(AudioLoopback, AFollowUpCarriesOnWithoutASingleMissingSample) {
    // A constant level makes a gap visible as a drop below 0.5. A sine would pass through zero by
    // itself and hide it.
    const std::vector<float> dc(RATE / 10, 0.5f);
    Audio::Sound a = Audio::loadSamples("a", dc, RATE);
    Audio::Sound b = Audio::loadSamples("b", dc, RATE);
    Audio::Sound other = Audio::loadSamples("slow", dc, RATE / 2);
    Audio::Channel taken = 0, ended = 0;
    Audio::Channel c = Audio::play(a, 0, 1, [&](Audio::Channel ch) {
        ended = ch;
        // The follow-up is claimed inside the end handler, under the number of the channel that
        // ended. From then on it has a channel number of its own.
        taken = Audio::takeFollowUp(ch);
    });
    EXPECT_FALSE(Audio::setFollowUp(c, other)) << "another sample rate cannot follow";
    ASSERT_TRUE(Audio::setFollowUp(c, b));
    EXPECT_FALSE(Audio::setFollowUp(c, b)) << "one follow-up at a time";

    std::vector<float> out = listen(RATE * 15 / 100); // across the join at 0.1 s
    float low = 1;
    // The search starts at 2048 to leave out the fade-in of the first block, which would otherwise
    // pull the minimum down to near zero.
    for (size_t i = 2048; i < out.size(); ++i)
        low = std::min(low, out[i]);
    EXPECT_GT(low, 0.49f) << "no gap at the join";
    // The second sound is already running, but until poll the old channel stays at the end of its
    // own sound, 100 ms, and does not count on into the next.
    EXPECT_NEAR(Audio::position(c), 100, 0.1) << "the first sound is over";

    Audio::poll();
    EXPECT_EQ(ended, c);
    ASSERT_NE(taken, 0u);
    EXPECT_FALSE(Audio::isPlaying(c));
    EXPECT_TRUE(Audio::isPlaying(taken));
    // 150 ms were rendered and the first sound took 100 of them, so the follow-up stands at 50 ms
    // when it is taken.
    EXPECT_NEAR(Audio::position(taken), 50, 1);
    EXPECT_EQ(Audio::takeFollowUp(c), 0u) << "taken once";

    // A follow-up nobody takes plays on as an ordinary channel and ends by itself.
    Audio::Channel d = Audio::play(a, 0, 1, {});
    Audio::setFollowUp(d, b);
    listen(RATE * 15 / 100);
    Audio::poll();
    EXPECT_EQ(Audio::playingCount(), 1);
    // The untaken follow-up has 50 ms left, so these 100 ms carry it past its end. The poll after
    // them is what brings the count down to 0.
    listen(RATE / 10);
    Audio::poll();
    EXPECT_EQ(Audio::playingCount(), 0);
}

TEST_F(AudioLoopback, ManyChannelsMixAndRecycleTheirSources) {
    Audio::Sound s = Audio::loadSamples("short", sine(0.01, 441, 0.01), RATE);
    for (int round = 0; round < 5; ++round) {
        // Five rounds start 500 sounds in all. Later rounds depend on poll having released the
        // channels of the round before.
        for (int i = 0; i < 100; ++i)
            ASSERT_NE(Audio::play(s, 0, 1, {}), 0u);
        EXPECT_EQ(Audio::playingCount(), 100);
        // 20 ms are rendered for sounds of 10 ms, so each one is over when poll runs. 100 times
        // 0.01 adds up to the peak of 1.0.
        EXPECT_NEAR(peak(listen(RATE / 50)), 1.0f, 0.05f) << "100 in phase at 0.01 each";
        Audio::poll();
        EXPECT_EQ(Audio::playingCount(), 0);
    }
}

// Gives each test its own sounds directory but does not open the output, so every test chooses the
// audio mode itself.
class TempDir : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("vellorum_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::create_directories(dir);
        // A real 8-bit WAV header with four samples, written by hand.
        const unsigned char wav[] = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                     'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                     0x44, 0xAC, 0,   0,   0x44, 0xAC, 0, 0, 1,   0,   8,   0,
                                     'd',  'a',  't', 'a', 4,    0,    0, 0, 128, 255, 128, 0};
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before a sound is loaded.
        std::ofstream(dir / "good.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav), sizeof wav);
        std::ofstream(dir / "garbage.wav") << "this is not a sound";
        std::ofstream(dir / "empty.wav");
        Audio::setSoundsDir(dir.string());
    }
    void TearDown() override {
        Audio::close();
        // The sounds directories are shared by the whole process, so the usual ones are put back
        // before the temporary directory is deleted.
        Audio::setSoundsDirs(platform::assets::subDirs(platform::assets::defaultDir(), "content/sounds"));
        std::filesystem::remove_all(dir);
    }
};

TEST_F(TempDir, BadFilesAreSilentAndReported) {
    Audio::open(Audio::Mode::Loopback);
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"good", true},     {"garbage", false}, {"empty", false},
                 {"missing", false}, {"../good", false}, {"", false}};
    size_t expectedProblems = 0;
    for (const auto& c : cases) {
        Audio::Sound s = Audio::load(c.name);
        EXPECT_EQ(s != 0, c.ok) << c.name;
        if (!c.ok) {
            ++expectedProblems;
            // This has to be fatal: back() below needs a non-empty list, and the count shows that
            // this very name added the last message.
            ASSERT_EQ(Audio::problems().size(), expectedProblems) << c.name;
            // The name is looked for with its quotes, so even the empty name has something to
            // find: two quotes side by side.
            std::string quoted = std::string(1, '"').append(c.name).append(1, '"');
            EXPECT_NE(Audio::problems().back().find(quoted), std::string::npos);
            EXPECT_EQ(Audio::play(s, 0, 1, {}), 0u);
        }
    }
    EXPECT_EQ(Audio::load("good"), Audio::load("good")) << "decoded once";
    EXPECT_EQ(Audio::load("missing"), 0);
    EXPECT_EQ(Audio::problems().size(), expectedProblems) << "a failure is reported once";
    // Four samples at 44100 a second last about 0.0907 ms.
    EXPECT_NEAR(Audio::lengthMs(Audio::load("good")), 4000.0 / 44100, 1e-9);

    // The messages follow the order of the names given, with the good one left out, so the indexes
    // below belong to garbage, missing and empty.
    auto msgs = Audio::checkSounds({dir.string()}, {"good", "garbage", "missing", "empty"});
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_NE(msgs[0].find("garbage"), std::string::npos);
    EXPECT_NE(msgs[1].find("missing"), std::string::npos);
    EXPECT_NE(msgs[2].find("empty"), std::string::npos);
}

TEST_F(TempDir, WithoutAnOutputEverythingIsSilentButSoundsStillDecode) {
    Audio::close();
    EXPECT_EQ(Audio::mode(), Audio::Mode::Silent);
    Audio::Sound s = Audio::load("good");
    ASSERT_NE(s, 0);
    EXPECT_GT(Audio::lengthMs(s), 0);
    EXPECT_EQ(Audio::play(s, 0, 1, {}), 0u);
    Audio::poll();
    // The first element starts at 1, so the check fails if render returns without writing silence
    // into the buffer.
    float buf[64] = {1};
    Audio::render(buf, 64);
    EXPECT_EQ(peak(std::vector<float>(buf, buf + 64)), 0.0f);
}

TEST(AudioDevice, OpensTheNullDriverOrFallsBackToSilence) {
    // Under ALSOFT_DRIVERS=null this is a real device that mixes nowhere.
    Audio::Mode m = Audio::open(Audio::Mode::Device);
    EXPECT_TRUE(m == Audio::Mode::Device || m == Audio::Mode::Silent);
    Audio::Sound s = Audio::loadSamples("tone", sine(0.1, 441, 0.5), RATE);
    Audio::Channel c = Audio::play(s, 0, 1, {});
    // Either mode is accepted, but play must agree with it: a channel with a device, 0 without
    // one.
    EXPECT_EQ(c != 0, m == Audio::Mode::Device);
    Audio::poll();
    Audio::close();
}

} // namespace
