#pragma once
// The building blocks of the game's sound recipes: oscillators, noise,
// envelopes, pitch sweeps and filters, rendered into mono buffers at 44.1 kHz.
// Everything is computed in 64-bit reals from a seeded generator, so a recipe
// always gives the same samples.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int RATE = 44100;
using Buffer = std::vector<double>;

// Deterministic white noise and random choices.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    double uniform(); // 0..1
    double bipolar() { return uniform() * 2 - 1; }
};

enum class Wave { Sine, Triangle, Saw, Square, Noise };

// Amplitude over the life of a note: linear attack, exponential decay toward
// the sustain level while the gate is held, then an exponential release.
struct Env {
    double attack = 0.002; // s
    double decay = 0.1;    // s, time constant
    double sustain = 0;    // 0..1
    double release = 0.02; // s, time constant
};

// One sounding layer: a wave with a pitch sweep through an envelope and filters.
struct Tone {
    Wave wave = Wave::Sine;
    double at = 0;      // start, s into the buffer
    double gate = 0.2;  // how long the note is held, s
    double freq = 440;  // Hz at the start
    double freqEnd = 0; // Hz at the end of the gate (0: no sweep); exponential glide
    double gain = 1;
    double duty = 0.5; // square waves
    int voices = 1;    // unison voices, spread by detune
    double detune = 0; // cents between the outermost unison voices
    double vibratoHz = 0, vibratoCents = 0;
    double lowpass = 0;    // Hz at the start, 0 = open
    double lowpassEnd = 0; // Hz at the end of the gate (0: fixed)
    double resonance = 0;  // 0..0.95
    double highpass = 0;   // Hz, one-pole, 0 = none
    Env env;
    uint64_t seed = 1; // noise and unison phases
};

// Adds the tone into buf (growing it as needed).
void add(Buffer& buf, const Tone& t);

// Helpers on whole buffers.
double peak(const Buffer& b);
void scaleToPeak(Buffer& b, double dbfs);
void fadeIn(Buffer& b, double seconds);
void fadeOut(Buffer& b, double seconds);
// Folds everything past `length` samples back onto the start, so that playing
// the buffer over and over sounds as one continuous piece, then cuts it there.
void wrapLoop(Buffer& b, size_t length);
// A short feedback echo (for space and pads).
void echo(Buffer& b, double delaySeconds, double feedback, double mix);
// Soft saturation: a touch of drive for heavy pieces.
void drive(Buffer& b, double amount);

// Equal-tempered frequency of a MIDI note (69 = A4 = 440 Hz).
double midiHz(double note);
// "C4", "F#3", "Bb2" -> MIDI note; -1 for anything else.
int noteNumber(const std::string& name);

} // namespace synth
