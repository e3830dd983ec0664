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

bool isMusic(const std::string& n) {
    return n.rfind("Mus_", 0) == 0;
}
bool isIntro(const std::string& n) {
    return n.size() > 2 && n.compare(n.size() - 2, 2, "_i") == 0;
}
// The win music is played once as a complete piece; every other music that is not an intro loops.
bool isLoop(const std::string& n) {
    return isMusic(n) && !isIntro(n) && n != "Mus_win";
}

double rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

double dbfs(double v) {
    return 20 * std::log10(v);
}

class RenderedSound : public ::testing::TestWithParam<std::string> {
  protected:
    platform::audio::Decoded d;
    void SetUp() override {
        std::string err;
        std::string path = platform::Audio::soundFile(GetParam());
        ASSERT_TRUE(platform::audio::decodeFile(path, d, err)) << path << ": " << err;
    }
};

TEST_P(RenderedSound, IsAudibleBelowFullScaleAtItsLevel) {
    const std::string name = GetParam();
    EXPECT_EQ(d.rate, 44100);
    double peak = 0;
    for (float v : d.samples)
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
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

// The largest sample-to-sample step in the first n samples: how much the music
// itself moves, against which a seam is judged.
double largestStep(const std::vector<float>& s, size_t n) {
    double m = 0;
    for (size_t i = 1; i < std::min(n, s.size()); ++i)
        m = std::max(m, static_cast<double>(std::fabs(s[i] - s[i - 1])));
    return m;
}

// The loop an intro hands over to.
std::string loopOf(const std::string& intro) {
    if (intro.rfind("Mus_boss", 0) == 0) return "Mus_boss";
    if (intro == "Mus_f3_2_i") return "Mus_f3";
    return intro.substr(0, intro.size() - 2);
}

TEST_P(RenderedSound, JoinsWhatComesNextWithoutAClick) {
    const std::string name = GetParam();
    const auto& s = d.samples;
    if (!isMusic(name) || name == "Mus_win") {
        // Played on their own: they start and end at silence.
        EXPECT_LT(std::fabs(s.front()), 0.005);
        EXPECT_LT(std::fabs(s.back()), 0.005);
        return;
    }
    const double local = largestStep(s, 4410);
    if (isLoop(name)) {
        EXPECT_GE(s.size(), static_cast<size_t>(16 * 60 * 4 / 130.0 * d.rate))
            << "at least 16 bars at 130 BPM";
        // The repeat goes from the last sample straight into the first one.
        EXPECT_LE(std::fabs(s.back() - s.front()), 2 * local) << "seam step against the music's own steps";
        // And the music carries on across it: no ring-out gap or silent lead-in.
        const size_t win = static_cast<size_t>(0.15 * d.rate);
        double whole = rms(s, 0, s.size());
        EXPECT_GT(dbfs(rms(s, s.size() - win, s.size()) / whole), -20);
        EXPECT_GT(dbfs(rms(s, 0, win) / whole), -20);
    } else {
        platform::audio::Decoded loop;
        std::string err;
        ASSERT_TRUE(platform::audio::decodeFile(platform::Audio::soundFile(loopOf(name)), loop, err))
            << loopOf(name);
        EXPECT_LE(std::fabs(s.back() - loop.samples.front()), 2 * largestStep(loop.samples, 4410))
            << "the intro leads into " << loopOf(name);
        EXPECT_GT(rms(s, s.size() - 4410, s.size()), 0.003) << "no silence before the loop";
    }
}

INSTANTIATE_TEST_SUITE_P(AllRegistrySounds, RenderedSound, ::testing::ValuesIn(registryNames()),
                         [](const auto& info) { return info.param; });

TEST(RenderedSounds, EverySoundOfTheRegistryDecodes) {
    std::vector<std::string> all = registryNames();
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 62u);
    auto problems = platform::Audio::checkSounds(platform::Audio::soundsDirs(), all);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

} // namespace
