// Costs of the game's sound: start-up decoding, an effect start, the per-frame
// tick with music playing, and mixing one display frame of many channels.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/sound/Music.h"
#include "engine/sound/SoundVols.h"
#include "engine/sound/Sounder.h"
#include "platform/Audio.h"

using engine::sound::Music;
using engine::sound::Sounder;
using platform::Audio;

namespace {

// Measures the sound layer in loopback mode: building the sound table, one frame's music tick with
// its effect calls, and mixing one frame of samples. The first two fill the Sounder from the name
// table below; the mixing benchmark bypasses it and plays a made-up tone straight through Audio.
// The order of the table matters, because the numbers passed to Sounder and Music line up with
// positions in it: the empty entry is 0 and the 62 names sit at 1 to 62. Each benchmark opens the
// audio before using it and closes it after its timed loop.
const std::vector<std::string>& registryNames() {
    static const std::vector<std::string> names = {"",
                                                   "Snd_achive",
                                                   "Snd_click",
                                                   "Snd_over",
                                                   "Mus_title",
                                                   "Mus_title_i",
                                                   "Mus_boss",
                                                   "Mus_boss1_i",
                                                   "Mus_f3",
                                                   "Mus_f3_i",
                                                   "Mus_win",
                                                   "Mus_hangar",
                                                   "Mus_map",
                                                   "Mus_shop",
                                                   "Snd_crystal",
                                                   "Snd_clickNO",
                                                   "Snd_laser",
                                                   "Snd_pickup",
                                                   "Snd_coins",
                                                   "Snd_modPlace",
                                                   "Snd_modWrong",
                                                   "Snd_modUp",
                                                   "Snd_gun1",
                                                   "Snd_gun2",
                                                   "Snd_gun3",
                                                   "And_alert",
                                                   "Snd_nuke",
                                                   "Snd_flyto",
                                                   "Snd_ray",
                                                   "Snd_mele1",
                                                   "Snd_mele2",
                                                   "Snd_mele3",
                                                   "Snd_laser1",
                                                   "Snd_shield1",
                                                   "Snd_shield2",
                                                   "Snd_slug1",
                                                   "Snd_slug2",
                                                   "Snd_modExp",
                                                   "Snd_heal",
                                                   "Snd_teleport",
                                                   "Mus_settings",
                                                   "Mus_preview",
                                                   "Snd_launch",
                                                   "Snd_rock_2",
                                                   "Snd_rock_exp1",
                                                   "Snd_rock_l1",
                                                   "Snd_rock_l2",
                                                   "Snd_slugExp_1",
                                                   "Snd_slugExp_2",
                                                   "Snd_slugExp_3",
                                                   "Snd_bosDie",
                                                   "Snd_bosskill",
                                                   "Snd_boss1",
                                                   "Snd_boss2",
                                                   "Snd_boss3",
                                                   "Mus_boss2_i",
                                                   "Snd_call",
                                                   "Mus_boss3_i",
                                                   "Mus_f3_2_i",
                                                   "Snd_jumpFly",
                                                   "Mus_fn3",
                                                   "Mus_fn3_i",
                                                   "Mus_fn3_i2"};
    return names;
}

// Samples in one display frame at 60 frames a second. The division is an integer one, so a rate
// that is not a multiple of 60 would lose its fraction here.
constexpr int FRAME = Audio::LOOPBACK_RATE / 60;

// Start-up: the sound table decodes all 62 rendered sounds.
void BM_DecodeAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        // The open is inside the timed loop, so its cost counts together with the building of the
        // table; the close after the loop does not.
        Audio::open(Audio::Mode::Loopback);
        Sounder::initAllSounds(registryNames());
        // Position 4 of the name table is Mus_title. DoNotOptimize keeps the compiler from
        // dropping the lookup as unused.
        benchmark::DoNotOptimize(Sounder::getSound(4));
    }
    Audio::close();
}
BENCHMARK(BM_DecodeAllSounds)->Unit(benchmark::kMillisecond);

// One display frame of play: music tick plus a burst of effect calls.
void BM_FrameWithEffects(benchmark::State& state) {
    // Opening, decoding and starting the music all come before the loop, so the figure holds only
    // the effect calls and the tick.
    Audio::open(Audio::Mode::Loopback);
    Sounder::initAllSounds(registryNames());
    // In the name table 5 is Mus_title_i and 4 is Mus_title.
    Music::playMusic(5, 4);
    std::vector<float> out(FRAME);
    const int calls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The calls cycle through positions 22, 23 and 24, Snd_gun1 to Snd_gun3. With 20 calls
        // they are asked for 7, 7 and 6 times in one frame; with a single call it is Snd_gun1
        // every time.
        for (int i = 0; i < calls; ++i)
            Sounder::snd(22 + i % 3);
        // One tick follows the whole burst, as at the end of a frame. Audio::render is not called
        // here, so explicit mixing is left to BM_MixFrame.
        Sounder::onFrame();
    }
    Audio::close();
}
BENCHMARK(BM_FrameWithEffects)->Arg(1)->Arg(20);

// Mixing one display frame with n channels playing.
void BM_MixFrame(benchmark::State& state) {
    Audio::open(Audio::Mode::Loopback);
    // A minute of samples, which is what bounds the fixed iteration count registered below.
    std::vector<float> tone(Audio::LOOPBACK_RATE * 60);
    // The amplitude is kept at 0.01 so that many copies can be added: 64 of them in step, at
    // unchanged volume, peak at 0.64, still below 1.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.01f * std::sin(static_cast<float>(i) * 0.05f);
    Audio::Sound s = Audio::loadSamples("tone", tone, Audio::LOOPBACK_RATE);
    // Every channel plays the same sound, and all are started before the loop so that starting
    // them is not timed.
    for (int i = 0; i < state.range(0); ++i)
        Audio::play(s, 0, 1);
    std::vector<float> out(FRAME);
    for (auto _ : state) {
        // Each call asks for the next 1/60 s of sound, so 3000 calls use 50 s of the tone. Raising
        // the count past 3600 would run beyond its end and leave nothing to mix.
        Audio::render(out.data(), FRAME);
        benchmark::DoNotOptimize(out.data());
    }
    Audio::close();
}
// 3000 frames stay inside the 60 s tone, so every frame really mixes n voices.
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(16)->Arg(64)->Iterations(3000);

} // namespace

BENCHMARK_MAIN();
