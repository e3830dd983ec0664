// Checks over the sounds the build renders: every registry sound is there,
// audible, below full scale, at its level, and every loop joins its start.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/Audio.h"
#include "platform/audio/SoundFile.h"

namespace {

// The sound registry's 62 names, by id.
const char* const REGISTRY[] = {
    "Snd_achive", "Snd_click", "Snd_over", "Mus_title", "Mus_title_i", "Mus_boss", "Mus_boss1_i", "Mus_f3",
    "Mus_f3_i", "Mus_win", "Mus_hangar", "Mus_map", "Mus_shop", "Snd_crystal", "Snd_clickNO", "Snd_laser",
    "Snd_pickup", "Snd_coins", "Snd_modPlace", "Snd_modWrong", "Snd_modUp", "Snd_gun1", "Snd_gun2", "Snd_gun3",
    "And_alert", "Snd_nuke", "Snd_flyto", "Snd_ray", "Snd_mele1", "Snd_mele2", "Snd_mele3", "Snd_laser1",
    "Snd_shield1", "Snd_shield2", "Snd_slug1", "Snd_slug2", "Snd_modExp", "Snd_heal", "Snd_teleport",
    "Mus_settings", "Mus_preview", "Snd_launch", "Snd_rock_2", "Snd_rock_exp1", "Snd_rock_l1", "Snd_rock_l2",
    "Snd_slugExp_1", "Snd_slugExp_2", "Snd_slugExp_3", "Snd_bosDie", "Snd_bosskill", "Snd_boss1", "Snd_boss2",
    "Snd_boss3", "Mus_boss2_i", "Snd_call", "Mus_boss3_i", "Mus_f3_2_i", "Snd_jumpFly", "Mus_fn3", "Mus_fn3_i",
    "Mus_fn3_i2"};

bool isMusic(const std::string& n) { return n.rfind("Mus_", 0) == 0; }
bool isIntro(const std::string& n) { return n.size() > 2 && n.compare(n.size() - 2, 2, "_i") == 0; }
// The win music is played once as a complete piece; every other music that is not an intro loops.
bool isLoop(const std::string& n) { return isMusic(n) && !isIntro(n) && n != "Mus_win"; }

double rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

double dbfs(double v) { return 20 * std::log10(v); }

class RenderedSound : public ::testing::TestWithParam<const char*> {
protected:
    platform::audio::Decoded d;
    void SetUp() override {
        std::string err;
        std::string path = platform::Audio::soundsDir() + "/" + GetParam() + ".wav";
        ASSERT_TRUE(platform::audio::decodeFile(path, d, err)) << path << ": " << err;
    }
};

TEST_P(RenderedSound, IsAudibleBelowFullScaleAtItsLevel) {
    const std::string name = GetParam();
    EXPECT_EQ(d.rate, 44100);
    double peak = 0;
    for (float v : d.samples) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    EXPECT_LT(peak, 0.99) << "below full scale";
    EXPECT_GT(rms(d.samples, 0, d.samples.size()), 0.002) << "not silent";
    if (isMusic(name)) {
        EXPECT_NEAR(dbfs(peak), -14, 1.0) << "music sits under the effects";
    } else {
        // Effects peak near -6 dBFS; the soft interface ticks lower.
        EXPECT_LE(dbfs(peak), -5.5);
        EXPECT_GE(dbfs(peak), -17.0);
        EXPECT_LT(d.samples.size(), static_cast<size_t>(5 * d.rate)) << "effects are short";
    }
}

TEST_P(RenderedSound, LoopEndJoinsItsStart) {
    const std::string name = GetParam();
    const auto& s = d.samples;
    // Every sound starts and ends at silence, so a hand-over never clicks.
    EXPECT_LT(std::fabs(s.front()), 0.005);
    EXPECT_LT(std::fabs(s.back()), 0.005);
    if (!isLoop(name)) return;
    EXPECT_GE(s.size(), static_cast<size_t>(16 * 60 * 4 / 130.0 * d.rate)) << "at least 16 bars at 130 BPM";
    // Across the seam the music carries on: the last and first moments are as
    // alive as the piece (no ring-out gap of silence before the repeat, no
    // silent lead-in), and the rendered tails were folded onto the start.
    const size_t edge = static_cast<size_t>(0.005 * d.rate), win = static_cast<size_t>(0.15 * d.rate);
    double whole = rms(s, 0, s.size());
    double end = rms(s, s.size() - edge - win, s.size() - edge);
    double start = rms(s, edge, edge + win);
    EXPECT_GT(dbfs(end / whole), -20) << "end " << end << " whole " << whole;
    EXPECT_GT(dbfs(start / whole), -20) << "start " << start << " whole " << whole;
}

INSTANTIATE_TEST_SUITE_P(AllRegistrySounds, RenderedSound, ::testing::ValuesIn(REGISTRY),
                         [](const auto& info) { return std::string(info.param); });

TEST(RenderedSounds, TheRegistryHasSixtyTwoDistinctNames) {
    std::set<std::string> names(std::begin(REGISTRY), std::end(REGISTRY));
    EXPECT_EQ(names.size(), 62u);
    std::vector<std::string> all(std::begin(REGISTRY), std::end(REGISTRY));
    EXPECT_TRUE(platform::Audio::checkSounds(platform::Audio::soundsDir(), all).empty());
}

} // namespace
