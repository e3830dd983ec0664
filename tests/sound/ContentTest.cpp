// Checks over the sounds the build renders: every registry sound is there,
// audible, below full scale, at its level, and every loop joins its start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/reest/Reest.h"
#include "platform/Audio.h"
#include "platform/audio/SoundFile.h"

namespace {

// The sound registry as the game reads it.
std::vector<std::string> registryNames() {
    const char* env = std::getenv("VELLORUM_ASSETS");
    std::string assets = env && *env ? env : VELLORUM_SOURCE_ASSETS;
    std::ifstream in(assets + "/data/sounds.xml");
    std::stringstream text;
    text << in.rdbuf();
    engine::reest::Reest reg;
    reg.fromXML(text.str());
    std::vector<std::string> names;
    for (const auto& item : reg.items)
        if (item) names.push_back(item->className);
    return names;
}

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

class RenderedSound : public ::testing::TestWithParam<std::string> {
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

INSTANTIATE_TEST_SUITE_P(AllRegistrySounds, RenderedSound, ::testing::ValuesIn(registryNames()),
                         [](const auto& info) { return info.param; });

TEST(RenderedSounds, EverySoundOfTheRegistryDecodes) {
    std::vector<std::string> all = registryNames();
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 62u);
    auto problems = platform::Audio::checkSounds(platform::Audio::soundsDir(), all);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

} // namespace
