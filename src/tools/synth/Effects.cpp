// The game's sound effects, one recipe each: a list of layers (see Dsp.h).
//
// Sections: envelopes and building blocks · the recipes.
#include "tools/synth/Recipes.h"

namespace synth {
// ---------------------------------------------------------------- envelopes and building blocks

namespace {

using W = Wave;

// An envelope that strikes and dies away over roughly `decay` seconds.
Env hit(double decay, double attack = 0.001) {
    // decay is a time constant: with 0.1 the level is at about 37% 0.1 s after the attack and at
    // 14% after 0.2 s. What is left when the gate ends fades over six releases, so each such layer
    // sounds for 0.06 s past its gate.
    return {.attack = attack, .decay = decay, .sustain = 0, .release = 0.01};
}
// An envelope that holds for the gate and then lets go.
Env held(double attack, double release) {
    // The zero decay is what holds the level: envelope() then stays at 1 until the gate ends. The
    // layer lasts six releases longer than its gate, so a release of 0.01 adds 0.06 s.
    return {.attack = attack, .decay = 0, .sustain = 1, .release = release};
}

// Mixes the layers into one buffer, which grows to the end of the longest. The gains only set the
// balance between layers, because the sum is then scaled to peakDb (-6 dB is about 0.5 of full
// scale). The fade comes last and takes the final 176 samples down to 0, so the sound cannot end
// in a click.
Buffer fx(std::vector<Tone> layers, double peakDb = -6) {
    Buffer b;
    for (const Tone& t : layers)
        add(b, t);
    scaleToPeak(b, peakDb);
    fadeOut(b, 0.004);
    return b;
}

// An explosion: a noise body closing from bright to dark, a low thump and rumble.
Buffer explosion(double seconds, double bright, double thumpHz, uint64_t seed, double peakDb = -6) {
    // seconds stretches the gates and time constants and is not the length of the result. The
    // rumble ends last, at 0.02 + 0.5 * seconds + 6 * 0.2 * seconds, so 1 s gives about 1.72 s of
    // sound. The rumble takes seed + 1 because the same seed would repeat the noise of the body.
    return fx(
        {
            {.wave = W::Noise,
             .gate = seconds * 0.3,
             .gain = 1.3,
             .lowpass = bright,
             .lowpassEnd = 250,
             .resonance = 0.1,
             .env = {.attack = 0.002, .decay = seconds * 0.35, .sustain = 0, .release = seconds * 0.2},
             .seed = seed},
            {.wave = W::Sine,
             .gate = seconds * 0.3,
             .freq = thumpHz,
             .freqEnd = thumpHz * 0.35,
             .gain = 0.7,
             .env = hit(seconds * 0.25)},
            {.wave = W::Noise,
             .at = 0.02,
             .gate = seconds * 0.5,
             .gain = 0.5,
             .lowpass = 180,
             .env = {.attack = 0.05, .decay = seconds * 0.4, .sustain = 0, .release = seconds * 0.2},
             .seed = seed + 1},
        },
        peakDb);
}

// A short gunshot: a bright crack over a falling pitched body.
Buffer gunshot(double pitch, double len, uint64_t seed) {
    // The square body has the longest gate and so sets the length: len 0.11 gives 0.17 s with the
    // release tail. Its pitch drops two octaves, for example from 900 to 225 Hz. The sine below it
    // keeps its 140 to 60 Hz fall whatever the pitch, so all variants share the same low punch.
    return fx({
        {.wave = W::Noise,
         .gate = len * 0.3,
         .gain = 0.8,
         .lowpass = 6000,
         .lowpassEnd = 1200,
         .highpass = 200,
         .env = hit(len * 0.25),
         .seed = seed},
        {.wave = W::Square,
         .gate = len,
         .freq = pitch,
         .freqEnd = pitch * 0.25,
         .gain = 0.45,
         .duty = 0.3,
         .lowpass = 3000,
         .env = hit(len * 0.35)},
        {.wave = W::Sine, .gate = len * 0.6, .freq = 140, .freqEnd = 60, .gain = 0.6, .env = hit(len * 0.3)},
    });
}

// A wet alien burst: a squelchy filtered noise pop and a falling blob tone.
Buffer splat(double seconds, double pitch, uint64_t seed) {
    // The triangle sets the length, half of seconds plus the 0.06 s tail: 0.25 gives about 0.185
    // s. With pitch 420 it falls to 126 Hz over 0.125 s, while the noise filter closes faster,
    // within 0.075 s. The 30 Hz vibrato is quick enough to be heard as a gurgle more than as a
    // wavering note.
    return fx({
        {.wave = W::Noise,
         .gate = seconds * 0.3,
         .gain = 1,
         .lowpass = 2500,
         .lowpassEnd = 300,
         .resonance = 0.6,
         .env = hit(seconds * 0.25),
         .seed = seed},
        {.wave = W::Triangle,
         .gate = seconds * 0.5,
         .freq = pitch,
         .freqEnd = pitch * 0.3,
         .gain = 0.7,
         .vibratoHz = 30,
         .vibratoCents = 80,
         .env = hit(seconds * 0.3)},
        {.wave = W::Sine,
         .gate = seconds * 0.3,
         .freq = 110,
         .freqEnd = 45,
         .gain = 0.6,
         .env = hit(seconds * 0.3)},
    });
}

// The heart's waking growl: a low buzzing voice whose filter opens.
Buffer growl(double hz, double seconds, double vib, uint64_t seed) {
    // The three saw voices sit at -20, 0 and 20 cents and beat against each other. The filter
    // reaches 1800 Hz when the gate ends and stays there while the voice fades. That fade lasts 6
    // * 0.2 = 1.2 s, so growl(70, 1.0, ...) falls from 70 to 56 Hz and runs for 2.2 s.
    return fx({
        {.wave = W::Saw,
         .gate = seconds,
         .freq = hz,
         .freqEnd = hz * 0.8,
         .gain = 0.8,
         .voices = 3,
         .detune = 40,
         .vibratoHz = vib,
         .vibratoCents = 60,
         .lowpass = 200,
         .lowpassEnd = 1800,
         .resonance = 0.6,
         .env = {.attack = 0.08, .decay = seconds, .sustain = 0.5, .release = 0.2},
         .seed = seed},
        {.wave = W::Noise,
         .gate = seconds * 0.8,
         .gain = 0.25,
         .lowpass = 600,
         .env = {.attack = 0.1, .decay = seconds * 0.5, .sustain = 0, .release = 0.2},
         .seed = seed + 1},
    });
}

} // namespace

// ---------------------------------------------------------------- the recipes

std::vector<Recipe> effectRecipes() {
    // The lambdas capture nothing and use fixed seeds, so a recipe gives the same samples on each
    // call and in any order. Fields left out of a layer keep the defaults of Tone: start at 0, no
    // glide, filters open, gain 1. The named fields must be written in the order in which Tone
    // declares them, or the code does not compile.
    return {
        // Achievement: a bright rising arpeggio with a shimmer on top.
        {"Snd_achive",
         [] {
             std::vector<Tone> l;
             // MIDI notes C5, E5, G5 and C6, a C major chord from about 523 to 1047 Hz.
             const double notes[] = {72, 76, 79, 84};
             // Notes start every 0.07 s but are held for 0.08 s, so each runs into the next
             // without a gap. The last one, at 0.21 s, is held longer and rings out.
             for (int i = 0; i < 4; ++i)
                 l.push_back({.wave = W::Square,
                              .at = i * 0.07,
                              .gate = i == 3 ? 0.35 : 0.08,
                              .freq = midiHz(notes[i]),
                              .gain = 0.35,
                              .duty = 0.25,
                              .lowpass = 5000,
                              .env = hit(i == 3 ? 0.3 : 0.08)});
             // Enters together with the last note and one octave above it: 96 is C7, about 2093
             // Hz. The 20 ms attack lets it swell in instead of striking.
             l.push_back({.wave = W::Sine,
                          .at = 0.21,
                          .gate = 0.5,
                          .freq = midiHz(96),
                          .gain = 0.2,
                          .vibratoHz = 7,
                          .vibratoCents = 20,
                          .env = hit(0.3, 0.02)});
             return fx(l);
         }},
        // Button click: a tiny, soft tick.
        {"Snd_click",
         [] {
             // The sine drops about an octave in 25 ms, and the 4 ms of noise gives the contact
             // sound at its front. At -12 dB the peak is about 0.25, half that of a sound at the
             // default -6 dB.
             return fx({{.wave = W::Sine, .gate = 0.025, .freq = 1500, .freqEnd = 700, .env = hit(0.012)},
                        {.wave = W::Noise,
                         .gate = 0.004,
                         .gain = 0.3,
                         .lowpass = 5000,
                         .env = hit(0.002),
                         .seed = 2}},
                       -12);
         }},
        // Hover: softer and higher than the click.
        {"Snd_over",
         [] {
             // One layer with a small upward glide. The peak of -16 dB is about 0.16 of full
             // scale, against 0.25 for the click.
             return fx(
                 {{.wave = W::Triangle, .gate = 0.018, .freq = 2400, .freqEnd = 2600, .env = hit(0.008)}},
                 -16);
         }},
        // Common crystal loaded: a glassy double ping rising a little.
        {"Snd_crystal",
         [] {
             // The first ping slides up a semitone, from about E7 to F7. The second starts 0.05 s
             // later, a fifth above the first one's starting pitch. The layer at 5274 Hz is an
             // octave above that start and has the shortest decay, so it colours only the strike.
             return fx(
                 {{.wave = W::Sine,
                   .gate = 0.3,
                   .freq = 2637,
                   .freqEnd = 2793,
                   .gain = 0.6,
                   .env = hit(0.12)},
                  {.wave = W::Sine, .at = 0.05, .gate = 0.3, .freq = 3951, .gain = 0.45, .env = hit(0.1)},
                  {.wave = W::Sine, .gate = 0.3, .freq = 5274, .gain = 0.15, .env = hit(0.05)}});
         }},
        // Purchase refused: two low dull buzzes.
        {"Snd_clickNO",
         [] {
             // held() keeps each buzz at full level to the end of its gate, where hit() would make
             // it a pluck. The first gate ends at 0.07 s and the second buzz starts at 0.11 s,
             // when the tail of the first is below 1%, so the two are heard apart.
             return fx({{.wave = W::Square,
                         .gate = 0.07,
                         .freq = 190,
                         .gain = 0.7,
                         .lowpass = 1500,
                         .env = held(0.003, 0.01)},
                        {.wave = W::Square,
                         .at = 0.11,
                         .gate = 0.1,
                         .freq = 150,
                         .gain = 0.7,
                         .lowpass = 1200,
                         .env = held(0.003, 0.015)}},
                       -9);
         }},
        // Alien gun and plasma turret: a buzzy laser sweeping down.
        {"Snd_laser",
         [] {
             // The saw falls about three octaves in 0.18 s while its filter closes from 6000 to
             // 800 Hz, so it gets duller as it gets lower. The sine has the shorter gate and
             // finishes its own slide at 0.12 s.
             return fx({{.wave = W::Saw,
                         .gate = 0.18,
                         .freq = 1900,
                         .freqEnd = 220,
                         .gain = 0.8,
                         .lowpass = 6000,
                         .lowpassEnd = 800,
                         .resonance = 0.4,
                         .env = hit(0.1)},
                        {.wave = W::Sine,
                         .gate = 0.12,
                         .freq = 1200,
                         .freqEnd = 300,
                         .gain = 0.5,
                         .env = hit(0.06)}});
         }},
        // Resource loaded: a quick sweep up with a sparkle.
        {"Snd_pickup",
         [] {
             // The glide is exponential, so the tripling of pitch sounds even: halfway, at 0.06 s,
             // it is near 900 Hz and not at the middle value of 1040. The sparkle enters at 0.08
             // s, before the sweep has finished.
             return fx(
                 {{.wave = W::Square,
                   .gate = 0.12,
                   .freq = 520,
                   .freqEnd = 1560,
                   .gain = 0.5,
                   .duty = 0.25,
                   .lowpass = 4000,
                   .env = held(0.004, 0.03)},
                  {.wave = W::Sine, .at = 0.08, .gate = 0.12, .freq = 2093, .gain = 0.4, .env = hit(0.06)}});
         }},
        // Coins: the two-note jingle of money changing hands.
        {"Snd_coins",
         [] {
             // The notes are about B5 and E6, a fourth apart, and the second starts just as the
             // gate of the first ends. The sine at 2637 Hz lies an octave above the second note.
             // No lowpass is set, so the squares keep their upper harmonics and sound hard and
             // bright.
             return fx(
                 {{.wave = W::Square,
                   .gate = 0.06,
                   .freq = 988,
                   .gain = 0.4,
                   .duty = 0.5,
                   .env = held(0.002, 0.01)},
                  {.wave = W::Square, .at = 0.06, .gate = 0.3, .freq = 1319, .gain = 0.4, .env = hit(0.15)},
                  {.wave = W::Sine, .at = 0.1, .gate = 0.25, .freq = 2637, .gain = 0.2, .env = hit(0.1)}});
         }},
        // Module dropped onto a port: a mechanical clunk and a latch click.
        {"Snd_modPlace",
         [] {
             // The sine has no gain given and so plays at 1, which makes it the main part of the
             // clunk. The latch click waits until 0.06 s, after the noise gate has ended at 0.05
             // s, so it is heard as a second event.
             return fx({{.wave = W::Sine, .gate = 0.12, .freq = 140, .freqEnd = 60, .env = hit(0.06)},
                        {.wave = W::Noise,
                         .gate = 0.05,
                         .gain = 0.6,
                         .lowpass = 1800,
                         .env = hit(0.025),
                         .seed = 3},
                        {.wave = W::Square,
                         .at = 0.06,
                         .gate = 0.01,
                         .freq = 2200,
                         .gain = 0.2,
                         .env = hit(0.006)}});
         }},
        // Drop refused: a descending two-tone buzzer.
        {"Snd_modWrong",
         [] {
             // The second tone is a fifth below the first (330 to 220 Hz) and sags further to 200
             // Hz. It is also held longer and filtered darker. Its start at 0.12 s leaves 20 ms
             // after the first gate for the release.
             return fx({{.wave = W::Square,
                         .gate = 0.1,
                         .freq = 330,
                         .gain = 0.6,
                         .lowpass = 2000,
                         .env = held(0.003, 0.01)},
                        {.wave = W::Square,
                         .at = 0.12,
                         .gate = 0.16,
                         .freq = 220,
                         .freqEnd = 200,
                         .gain = 0.6,
                         .lowpass = 1600,
                         .env = held(0.003, 0.02)}},
                       -8);
         }},
        // Module picked up: a light lift, rising.
        {"Snd_modUp",
         [] {
             // The pitch rises by a factor of about 2.5 in 0.09 s, passing 477 Hz halfway. The
             // noise lasts a third as long and marks only the start of the movement.
             return fx({{.wave = W::Triangle, .gate = 0.09, .freq = 300, .freqEnd = 760, .env = hit(0.05)},
                        {.wave = W::Noise,
                         .gate = 0.03,
                         .gain = 0.25,
                         .lowpass = 3000,
                         .env = hit(0.015),
                         .seed = 4}},
                       -8);
         }},
        // Plain turret shots, three variants so a volley does not drone.
        {"Snd_gun1", [] { return gunshot(900, 0.11, 11); }},
        {"Snd_gun2", [] { return gunshot(760, 0.13, 12); }},
        {"Snd_gun3", [] { return gunshot(1050, 0.1, 13); }},
        // Alert (no fuel, last cabin lost): a two-tone alarm, twice.
        {"And_alert",
         [] {
             std::vector<Tone> l;
             // Even steps play 880 Hz and odd ones 660 Hz, so four steps make the two rounds. Each
             // step is 0.16 s with a gate of 0.14 s, which leaves 20 ms for the release and keeps
             // the tones apart.
             for (int i = 0; i < 4; ++i)
                 l.push_back({.wave = W::Square,
                              .at = i * 0.16,
                              .gate = 0.14,
                              .freq = i % 2 ? 660.0 : 880.0,
                              .gain = 0.5,
                              .duty = 0.4,
                              .lowpass = 3500,
                              .env = held(0.005, 0.01)});
             return fx(l);
         }},
        // Nuclear blast: the biggest boom, long and dark.
        {"Snd_nuke", [] { return explosion(2.2, 5000, 90, 26); }},
        // Ship icon flies to a planet: a rising whoosh.
        {"Snd_flyto",
         [] {
             // The slow attacks make both layers swell, and the zero decay then holds them at full
             // level to the end of the gate. Noise filter and sine rise over the same 0.7 s, the
             // sine by two octaves. The noise release adds 6 * 0.1 s, so the whole sound runs for
             // 1.3 s.
             return fx({{.wave = W::Noise,
                         .gate = 0.7,
                         .gain = 0.8,
                         .lowpass = 300,
                         .lowpassEnd = 4000,
                         .resonance = 0.6,
                         .env = {.attack = 0.3, .decay = 0, .sustain = 1, .release = 0.1},
                         .seed = 27},
                        {.wave = W::Sine,
                         .gate = 0.7,
                         .freq = 220,
                         .freqEnd = 880,
                         .gain = 0.3,
                         .env = {.attack = 0.2, .decay = 0, .sustain = 1, .release = 0.08}}});
         }},
        // Alien base ray: a wobbling electric buzz.
        {"Snd_ray",
         [] {
             // Two voices with detune 30 sit at -15 and 15 cents; at 220 Hz they beat almost four
             // times a second. On top of that the vibrato shifts both by up to 80 cents 18 times a
             // second, and the strong resonance brings out the closing filter.
             return fx({{.wave = W::Saw,
                         .gate = 0.4,
                         .freq = 220,
                         .freqEnd = 180,
                         .gain = 0.7,
                         .voices = 2,
                         .detune = 30,
                         .vibratoHz = 18,
                         .vibratoCents = 80,
                         .lowpass = 3000,
                         .lowpassEnd = 600,
                         .resonance = 0.7,
                         .env = {.attack = 0.01, .decay = 0.3, .sustain = 0.4, .release = 0.06},
                         .seed = 28}});
         }},
        // Beamer hits: sharp zaps, three variants.
        {"Snd_mele1",
         [] {
             // The pitch falls more than three octaves in 0.1 s. The noise has only a highpass, so
             // it adds a thin crackle above 1500 Hz without covering the falling tone.
             return fx({{.wave = W::Square,
                         .gate = 0.1,
                         .freq = 1400,
                         .freqEnd = 120,
                         .gain = 0.6,
                         .lowpass = 5000,
                         .env = hit(0.05)},
                        {.wave = W::Noise,
                         .gate = 0.03,
                         .gain = 0.5,
                         .highpass = 1500,
                         .env = hit(0.015),
                         .seed = 29}});
         }},
        {"Snd_mele2",
         [] {
             // The longest of the three zaps and the lowest in pitch, with a saw in place of the
             // square. Its noise has its own seed, so the crackle also differs from the first
             // variant.
             return fx({{.wave = W::Saw,
                         .gate = 0.12,
                         .freq = 1100,
                         .freqEnd = 90,
                         .gain = 0.6,
                         .lowpass = 4000,
                         .env = hit(0.06)},
                        {.wave = W::Noise,
                         .gate = 0.04,
                         .gain = 0.5,
                         .highpass = 1200,
                         .env = hit(0.02),
                         .seed = 30}});
         }},
        {"Snd_mele3",
         [] {
             // Starts highest and is the shortest of the three. The duty of 0.25 gives the square
             // even harmonics too, which a 0.5 square lacks, so it sounds thinner and sharper.
             return fx({{.wave = W::Square,
                         .gate = 0.09,
                         .freq = 1700,
                         .freqEnd = 150,
                         .gain = 0.6,
                         .duty = 0.25,
                         .lowpass = 6000,
                         .env = hit(0.045)},
                        {.wave = W::Noise,
                         .gate = 0.025,
                         .gain = 0.5,
                         .highpass = 2000,
                         .env = hit(0.012),
                         .seed = 31}});
         }},
        // Laser turret: a clean, bright laser sweeping down.
        {"Snd_laser1",
         [] {
             // The square starts and ends an octave below the sine, but its gate is 20 ms shorter.
             // It therefore falls a little faster, and the interval between the two widens
             // slightly on the way down.
             return fx({{.wave = W::Sine,
                         .gate = 0.16,
                         .freq = 2600,
                         .freqEnd = 420,
                         .gain = 0.7,
                         .env = hit(0.09)},
                        {.wave = W::Square,
                         .gate = 0.14,
                         .freq = 1300,
                         .freqEnd = 210,
                         .gain = 0.25,
                         .duty = 0.2,
                         .lowpass = 5000,
                         .env = hit(0.07)}});
         }},
        // Shield hits: metallic rings of inharmonic partials.
        {"Snd_shield1",
         [] {
             // The partials stand at about 1.61 and 2.56 times the lowest one. Whole multiples
             // would blend into a single musical note; these do not, which gives the metallic
             // ring. The higher a partial, the shorter its decay, as in a struck plate, and 20 ms
             // of noise makes the impact.
             return fx(
                 {{.wave = W::Sine, .gate = 0.3, .freq = 910, .freqEnd = 860, .gain = 0.5, .env = hit(0.12)},
                  {.wave = W::Sine, .gate = 0.3, .freq = 1467, .gain = 0.35, .env = hit(0.09)},
                  {.wave = W::Sine, .gate = 0.3, .freq = 2333, .gain = 0.25, .env = hit(0.06)},
                  {.wave = W::Noise,
                   .gate = 0.02,
                   .gain = 0.4,
                   .highpass = 3000,
                   .env = hit(0.01),
                   .seed = 33}});
         }},
        {"Snd_shield2",
         [] {
             // Same build with other ratios, about 1.65 and 2.58, on a lower base of 780 Hz. The
             // decays are 0.01 s longer, so this hit rings slightly deeper and longer than the
             // first.
             return fx(
                 {{.wave = W::Sine, .gate = 0.3, .freq = 780, .freqEnd = 740, .gain = 0.5, .env = hit(0.13)},
                  {.wave = W::Sine, .gate = 0.3, .freq = 1289, .gain = 0.35, .env = hit(0.1)},
                  {.wave = W::Sine, .gate = 0.3, .freq = 2011, .gain = 0.25, .env = hit(0.07)},
                  {.wave = W::Noise,
                   .gate = 0.02,
                   .gain = 0.4,
                   .highpass = 2500,
                   .env = hit(0.01),
                   .seed = 34}});
         }},
        // Hull hits: dull thuds.
        {"Snd_slug1",
         [] {
             // The sine plays at the default gain of 1 and falls more than an octave, which gives
             // the weight. The noise stays below 900 Hz, so the hit has no bright edge like the
             // shield hits.
             return fx({{.wave = W::Sine, .gate = 0.12, .freq = 170, .freqEnd = 70, .env = hit(0.05)},
                        {.wave = W::Noise,
                         .gate = 0.06,
                         .gain = 0.6,
                         .lowpass = 900,
                         .env = hit(0.03),
                         .seed = 35}});
         }},
        {"Snd_slug2",
         [] {
             // Lower and longer than the first hull hit. Its noise starts brighter, at 1200 Hz,
             // but the filter closes to 400 Hz within the 0.07 s gate.
             return fx({{.wave = W::Sine, .gate = 0.14, .freq = 150, .freqEnd = 60, .env = hit(0.06)},
                        {.wave = W::Noise,
                         .gate = 0.07,
                         .gain = 0.6,
                         .lowpass = 1200,
                         .lowpassEnd = 400,
                         .env = hit(0.035),
                         .seed = 36}});
         }},
        // Module destroyed: a medium explosion.
        {"Snd_modExp", [] { return explosion(0.9, 4000, 110, 37); }},
        // Repair wave: a shimmering rising chime.
        {"Snd_heal",
         [] {
             std::vector<Tone> l;
             // G4, B4, D5, G5 and B5: a G major chord spread upward from about 392 to 988 Hz.
             const double notes[] = {67, 71, 74, 79, 83};
             // Notes start every 0.08 s and are held for 0.4 s. The last starts at 0.32 s, while
             // the first is still held, so the run builds up into the full chord.
             for (int i = 0; i < 5; ++i)
                 l.push_back({.wave = W::Sine,
                              .at = i * 0.08,
                              .gate = 0.4,
                              .freq = midiHz(notes[i]),
                              .gain = 0.4,
                              .vibratoHz = 6,
                              .vibratoCents = 15,
                              .env = hit(0.2, 0.01)});
             // G3, the root of the chord one octave below its first note. It swells in over 0.15 s
             // under the run, and its release of 6 * 0.1 s makes it the last layer to end, at 1.3
             // s.
             l.push_back({.wave = W::Triangle,
                          .gate = 0.7,
                          .freq = midiHz(55),
                          .gain = 0.25,
                          .env = {.attack = 0.15, .decay = 0.4, .sustain = 0, .release = 0.1}});
             return fx(l);
         }},
        // Teleport: a pitch spiral upward with a fizzing edge.
        {"Snd_teleport",
         [] {
             // The sine climbs more than three and a half octaves, while a vibrato of 150 cents
             // either way, 22 times a second, turns the climb into a spiral. Its sustain of 0.3
             // keeps it audible up to the top; the noise, with sustain 0, is already dying as its
             // filter opens to 9000 Hz.
             return fx({{.wave = W::Sine,
                         .gate = 0.8,
                         .freq = 180,
                         .freqEnd = 2200,
                         .gain = 0.6,
                         .vibratoHz = 22,
                         .vibratoCents = 150,
                         .env = {.attack = 0.05, .decay = 0.6, .sustain = 0.3, .release = 0.1}},
                        {.wave = W::Noise,
                         .gate = 0.8,
                         .gain = 0.25,
                         .lowpass = 1000,
                         .lowpassEnd = 9000,
                         .resonance = 0.5,
                         .env = {.attack = 0.2, .decay = 0.5, .sustain = 0, .release = 0.1},
                         .seed = 39}});
         }},
        // Launch from the hangar: engines spool up into a roar.
        {"Snd_launch",
         [] {
             // The noise takes 0.6 s of its 1.4 s gate to reach full level and then holds it. Its
             // release tail of 6 * 0.25 = 1.5 s is longer than the gate, so the sound lasts 2.9 s
             // in all. The saw keeps a fixed 600 Hz filter and stays a rumble under the hiss.
             return fx({{.wave = W::Noise,
                         .gate = 1.4,
                         .gain = 0.9,
                         .lowpass = 200,
                         .lowpassEnd = 3000,
                         .resonance = 0.3,
                         .env = {.attack = 0.6, .decay = 0, .sustain = 1, .release = 0.25},
                         .seed = 42},
                        {.wave = W::Saw,
                         .gate = 1.4,
                         .freq = 45,
                         .freqEnd = 130,
                         .gain = 0.4,
                         .lowpass = 600,
                         .env = {.attack = 0.4, .decay = 0, .sustain = 1, .release = 0.2}}});
         }},
        // Rocket hits: two short blasts.
        {"Snd_rock_2", [] { return explosion(0.55, 3500, 120, 43); }},
        {"Snd_rock_exp1", [] { return explosion(0.7, 4500, 100, 44); }},
        // Rocket launched: a hissing whoosh, two variants.
        {"Snd_rock_l1",
         [] {
             // Lowpass and highpass together leave a band that narrows from 400-5000 Hz to
             // 400-1200 Hz, as if the rocket were moving away. The noise drops quickly toward a
             // sustain of 0.2, so the start is the loudest part. The short square is the kick of
             // the launch.
             return fx({{.wave = W::Noise,
                         .gate = 0.35,
                         .gain = 0.8,
                         .lowpass = 5000,
                         .lowpassEnd = 1200,
                         .highpass = 400,
                         .env = {.attack = 0.01, .decay = 0.2, .sustain = 0.2, .release = 0.06},
                         .seed = 45},
                        {.wave = W::Square,
                         .gate = 0.08,
                         .freq = 300,
                         .freqEnd = 120,
                         .gain = 0.3,
                         .env = hit(0.04)}});
         }},
        {"Snd_rock_l2",
         [] {
             // The same build with a wider and brighter noise band, a gate 0.05 s longer and a
             // lower, shorter kick, so repeated launches do not sound alike.
             return fx({{.wave = W::Noise,
                         .gate = 0.4,
                         .gain = 0.8,
                         .lowpass = 6500,
                         .lowpassEnd = 1500,
                         .highpass = 500,
                         .env = {.attack = 0.01, .decay = 0.25, .sustain = 0.2, .release = 0.06},
                         .seed = 46},
                        {.wave = W::Square,
                         .gate = 0.07,
                         .freq = 260,
                         .freqEnd = 100,
                         .gain = 0.3,
                         .env = hit(0.035)}});
         }},
        // Aliens bursting, from small to big.
        {"Snd_slugExp_1", [] { return splat(0.25, 420, 47); }},
        {"Snd_slugExp_2", [] { return splat(0.45, 300, 48); }},
        {"Snd_slugExp_3",
         [] {
             // splat() returns a buffer already scaled and faded; the extra tone goes on top of
             // that. Its gain of 0.3 is therefore measured against a peak of about 0.5, not
             // against the raw layer gains inside splat().
             Buffer b = splat(0.5, 260, 49);
             // A second, higher blob that bursts 0.12 s after the first. It ends at 0.33 s,
             // slightly past the 0.31 s of the splat, so add() lengthens the buffer. Its envelope
             // reaches 0 by itself, so no new fade is needed.
             add(b, {.wave = W::Triangle,
                     .at = 0.12,
                     .gate = 0.15,
                     .freq = 600,
                     .freqEnd = 150,
                     .gain = 0.3,
                     .env = hit(0.06)});
             // The added tone may have raised the peak, so the level is set again.
             scaleToPeak(b, -6);
             return b;
         }},
        // The heart's final explosion: several booms rolling into one.
        {"Snd_bosDie",
         [] {
             // The main boom, about 4.4 s long. The second one is shorter, darker and lower.
             Buffer b = explosion(2.6, 5000, 70, 50);
             Buffer second = explosion(1.6, 3500, 55, 51);
             // Zeros put in front delay the second boom by 0.35 s, which is 15435 samples.
             second.insert(second.begin(), static_cast<size_t>(0.35 * RATE), 0.0);
             // Keeps the loop below inside b when the delayed boom is the longer one. With these
             // numbers it is not: it ends near 3.1 s.
             if (b.size() < second.size()) b.resize(second.size(), 0.0);
             for (size_t i = 0; i < second.size(); ++i)
                 b[i] += second[i] * 0.8;
             // Each boom already peaks at about 0.5, so their sum can go well above that and has
             // to be scaled again. The fade follows the scaling and covers the last 10 ms, 441
             // samples.
             scaleToPeak(b, -6);
             fadeOut(b, 0.01);
             return b;
         }},
        // Heart killed: a deep dying roar.
        {"Snd_bosskill",
         [] {
             // The reverse of the waking growl: here the filter closes, from 2000 to 200 Hz, while
             // the pitch sinks from 120 to 35 Hz. The three voices lie 25 cents apart, which makes
             // a rough, beating tone. With a tail of 6 * 0.2 s after the 1.1 s gate the roar lasts
             // 2.3 s.
             return fx({{.wave = W::Saw,
                         .gate = 1.1,
                         .freq = 120,
                         .freqEnd = 35,
                         .gain = 0.8,
                         .voices = 3,
                         .detune = 50,
                         .vibratoHz = 9,
                         .vibratoCents = 70,
                         .lowpass = 2000,
                         .lowpassEnd = 200,
                         .resonance = 0.5,
                         .env = {.attack = 0.02, .decay = 0.8, .sustain = 0.2, .release = 0.2},
                         .seed = 51},
                        {.wave = W::Noise,
                         .gate = 0.6,
                         .gain = 0.5,
                         .lowpass = 3000,
                         .lowpassEnd = 300,
                         .env = hit(0.3),
                         .seed = 52}});
         }},
        // Heart wakes: three growls.
        {"Snd_boss1", [] { return growl(70, 1.0, 6, 52); }},
        {"Snd_boss2", [] { return growl(58, 1.2, 4, 53); }},
        {"Snd_boss3", [] { return growl(82, 0.9, 8, 54); }},
        // Support ship called: a radio chirp, three beeps.
        {"Snd_call",
         [] {
             std::vector<Tone> l;
             // Beeps start at 0, 0.12 and 0.24 s, and the last is a fourth higher, which closes
             // the call. The lowpass at 4000 and highpass at 400 Hz leave a narrow band like that
             // of a small radio speaker.
             for (int i = 0; i < 3; ++i)
                 l.push_back({.wave = W::Square,
                              .at = i * 0.12,
                              .gate = 0.07,
                              .freq = i == 2 ? 1600.0 : 1200.0,
                              .gain = 0.45,
                              .lowpass = 4000,
                              .highpass = 400,
                              .env = held(0.003, 0.01)});
             // No start is given, so this burst lies at 0 under the first beep, like the crackle
             // of a channel opening.
             l.push_back({.wave = W::Noise,
                          .gate = 0.05,
                          .gain = 0.2,
                          .highpass = 2000,
                          .env = hit(0.02),
                          .seed = 56});
             return fx(l);
         }},
        // Spy leaps: a springy boing upward.
        {"Snd_jumpFly",
         [] {
             // The pitch rises two octaves in 0.22 s, passing 360 Hz halfway. The vibrato fits
             // about five and a half swings into that time, which gives the wobble of a spring.
             return fx({{.wave = W::Triangle,
                         .gate = 0.22,
                         .freq = 180,
                         .freqEnd = 720,
                         .gain = 0.8,
                         .vibratoHz = 25,
                         .vibratoCents = 40,
                         .env = hit(0.12)},
                        {.wave = W::Noise,
                         .gate = 0.03,
                         .gain = 0.3,
                         .lowpass = 2000,
                         .env = hit(0.015),
                         .seed = 59}});
         }},
    };
}

} // namespace synth
