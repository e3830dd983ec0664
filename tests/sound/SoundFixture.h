// A small world for the sound tests: the loopback mixer, a fresh game store and
// a sound table of test tones whose pitch tells which sound is playing.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sound/Music.h"
#include "engine/sound/SoundVols.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Settings.h"
#include "platform/Audio.h"
#include "platform/Platform.h"
#include "platform/Storage.h"

namespace soundtest {

using engine::sound::Channel;
using engine::sound::Music;
using engine::sound::Sounder;
using engine::sound::SoundVols;
using engine::system::Settings;
using platform::Audio;

constexpr int RATE = Audio::LOOPBACK_RATE;
constexpr int FRAME = RATE / 60; // samples per display frame

// Ids of the test sound table.
enum { FX = 1, FX2 = 2, INTRO = 3, LOOP = 4, LONG = 5, WIN = 6 };
constexpr double INTRO_HZ = 441, LOOP_HZ = 882, LONG_HZ = 1323;

inline std::vector<float> tone(double seconds, double hz, double amp = 0.8) {
    std::vector<float> v(static_cast<size_t>(seconds * RATE));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<float>(amp * std::sin(2 * M_PI * hz * static_cast<double>(i) / RATE));
    return v;
}

class SoundWorld : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::vector<float> heard; // everything mixed so far
    std::vector<std::string> log;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vellorum_sound_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        platform::Storage::setRoot(dir.string());
        Settings::init(Settings::GAME_ID);
        preset();
        platform::setDebugLogSink([this](const std::string& l) { log.push_back(l); });
        ASSERT_EQ(Audio::open(Audio::Mode::Loopback), Audio::Mode::Loopback);
        Audio::loadSamples("t_fx", tone(0.5, 2000, 0.5), RATE);
        Audio::loadSamples("t_fx2", tone(0.5, 3000, 0.5), RATE);
        Audio::loadSamples("t_intro", tone(0.31, INTRO_HZ), RATE); // not whole frames long
        Audio::loadSamples("t_loop", tone(0.21, LOOP_HZ), RATE);
        Audio::loadSamples("t_long", tone(2.0, LONG_HZ), RATE);
        Audio::loadSamples("t_win", tone(0.25, INTRO_HZ), RATE);
        SoundVols::reset();
        Music::sceneMusVol = 1;
        Music::isEngineActive = [this] { return active; };
        Music::isDialogShown = [this] { return dialog; };
        Music::currentScenePair = [this]() -> std::optional<std::pair<int, int>> { return scene; };
        Sounder::initAllSounds({"", "t_fx", "t_fx2", "t_intro", "t_loop", "t_long", "t_win", "t_missing"});
    }
    void TearDown() override {
        Music::forgetAll();
        Music::isEngineActive = nullptr;
        Music::isDialogShown = nullptr;
        Music::currentScenePair = nullptr;
        Audio::close();
        platform::setDebugLogSink(nullptr);
        Settings::close();
        std::filesystem::remove_all(dir);
    }
    // Stored settings to start from (before the sound table reads them).
    virtual void preset() {}

    bool active = true;
    bool dialog = false;
    std::optional<std::pair<int, int>> scene;

    // One display frame: the mixer plays a frame's worth of sound, then the tick.
    std::vector<float> frame() {
        std::vector<float> out(FRAME);
        Audio::render(out.data(), FRAME);
        heard.insert(heard.end(), out.begin(), out.end());
        Sounder::onFrame();
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Pitch of the last `n` samples heard, from zero crossings.
    double pitch(size_t n = FRAME * 3) const {
        if (heard.size() < n) return 0;
        int crossings = 0;
        for (size_t i = heard.size() - n + 1; i < heard.size(); ++i)
            if ((heard[i - 1] < 0) != (heard[i] < 0)) ++crossings;
        return crossings / 2.0 / (static_cast<double>(n) / RATE);
    }
    double loudness(size_t n = FRAME) const {
        double p = 0;
        for (size_t i = heard.size() - std::min(n, heard.size()); i < heard.size(); ++i)
            p = std::max(p, static_cast<double>(std::fabs(heard[i])));
        return p;
    }
    static Music* current() { return Music::currentMusic; }
};

} // namespace soundtest
