/*
 * Turns a Song description into finished samples. Bar by bar, render() parses the bar's chord,
 * asks each line's mask whether it plays, and mixes notes and drum hits into two buffers: dry for
 * pad, bass and drums, wet for arpeggio and leads. Only wet gets the echo; the two are then
 * summed, driven, wrapped or cut to length, scaled and, for a piece that ends, faded. leadInto()
 * afterwards joins a rendered intro to its loop, and the tone functions at the end supply
 * instruments whose pitch and timing note() fills in.
 */
#include "tools/synth/Song.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace synth {
namespace {

std::string strip(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// The mask repeats through the modulo: with "..x." bar 6 looks at index 2 and plays. An empty mask
// means the line never plays, and the early return also keeps the modulo from dividing by zero.
// Only a lower-case 'x' counts, and bar must not be negative.
bool inBar(const std::string& mask, int bar) {
    std::string m = strip(mask);
    if (m.empty()) return false;
    return m[static_cast<size_t>(bar) % m.size()] == 'x';
}

// Chord name -> root (MIDI, octave 3) and intervals.
struct Chord {
    int root = 57;
    std::vector<int> tones; // semitones above root
};

// Splits the name into a root of one letter plus an optional '#' or 'b', and a quality that must
// match one of the listed spellings exactly. "C#m7" gives root "C#3" and quality "m7", so tones 0,
// 3, 7, 10. Any unknown root or quality throws, so a typing error stops the piece instead of
// sounding wrong.
Chord parseChord(const std::string& name) {
    if (name.empty()) throw std::runtime_error("empty chord");
    size_t q = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) q = 2;
    int n = noteNumber(name.substr(0, q) + "3");
    if (n < 0) throw std::runtime_error("bad chord " + name);
    // Keeps the root within 48 to 59, so that chords stay in one register whatever their letter.
    // One octave shift is enough for an accidental that steps just over either edge, such as 47
    // becoming 59 or 60 becoming 48.
    if (n < 48) n += 12;
    if (n > 59) n -= 12;
    std::string qual = name.substr(q);
    Chord c;
    c.root = n;
    if (qual == "m")
        c.tones = {0, 3, 7};
    else if (qual == "m7")
        c.tones = {0, 3, 7, 10};
    else if (qual == "7")
        c.tones = {0, 4, 7, 10};
    else if (qual == "maj7")
        c.tones = {0, 4, 7, 11};
    else if (qual == "sus")
        c.tones = {0, 5, 7};
    else if (qual == "dim")
        c.tones = {0, 3, 6};
    else if (qual == "5")
        c.tones = {0, 7, 12};
    else if (qual.empty())
        c.tones = {0, 4, 7};
    else
        throw std::runtime_error("bad chord " + name);
    return c;
}

// Chord tone by index: 0 root, 1 third, 2 fifth, 3 octave, 4 third up, 5 fifth up.
int chordTone(const Chord& c, int idx) {
    const int t3 = c.tones.size() > 1 ? c.tones[1] : 4;
    const int t5 = c.tones.size() > 2 ? c.tones[2] : 7;
    const int table[6] = {0, t3, t5, 12, 12 + t3, 12 + t5};
    return c.root + table[std::clamp(idx, 0, 5)];
}

// Steps held after position i ('-' or '~' continue a note).
int holdLength(const std::string& p, size_t i, char hold) {
    int n = 1;
    for (size_t j = i + 1; j < p.size() && p[j] == hold; ++j)
        ++n;
    return n;
}

// Takes the instrument by value, so the caller's Tone stays a reusable template while this copy
// gets its time, length, pitch and seed.
void note(Buffer& out, Tone t, double at, double gate, double midi, uint64_t seed) {
    t.at = at;
    t.gate = gate;
    t.freq = midiHz(midi);
    // An end frequency is a fixed pitch in Hz that would not follow the note being played, so
    // melodic notes drop it. The drums call add() directly and keep their glides.
    if (t.freqEnd > 0) t.freqEnd = 0;
    t.seed = seed;
    add(out, t);
}

// Two layers: a sine falling from 160 Hz to low, whose zero sustain lets it die away by itself,
// and a noise burst of a few milliseconds at a quarter of the gain that gives the attack its edge.
void kick(Buffer& out, double at, double gain, double low) {
    Tone body{.wave = Wave::Sine,
              .at = at,
              .gate = 0.16,
              .freq = 160,
              .freqEnd = low,
              .gain = gain,
              .env = {.attack = 0.001, .decay = 0.12, .sustain = 0, .release = 0.03}};
    add(out, body);
    Tone click{.wave = Wave::Noise,
               .at = at,
               .gate = 0.004,
               .gain = gain * 0.25,
               .lowpass = 3000,
               .env = {.attack = 0.0005, .decay = 0.003, .sustain = 0, .release = 0.002}};
    add(out, click);
}

// The noise carries the rattle, and a quieter triangle dropping from 230 to 170 Hz gives the drum
// its body. Both scale with gain, so accents and rolls keep the same balance between them.
void snare(Buffer& out, double at, double gain, uint64_t seed) {
    Tone noise{.wave = Wave::Noise,
               .at = at,
               .gate = 0.14,
               .gain = gain,
               .lowpass = 7000,
               .highpass = 900,
               .env = {.attack = 0.001, .decay = 0.06, .sustain = 0, .release = 0.03},
               .seed = seed};
    add(out, noise);
    Tone tone{.wave = Wave::Triangle,
              .at = at,
              .gate = 0.08,
              .freq = 230,
              .freqEnd = 170,
              .gain = gain * 0.6,
              .env = {.attack = 0.001, .decay = 0.04, .sustain = 0, .release = 0.02}};
    add(out, tone);
}

void hat(Buffer& out, double at, double gain, uint64_t seed) {
    Tone t{.wave = Wave::Noise,
           .at = at,
           .gate = 0.03,
           .gain = gain,
           .highpass = 7000,
           .env = {.attack = 0.0005, .decay = 0.015, .sustain = 0, .release = 0.01},
           .seed = seed};
    add(out, t);
}

// The attack takes nine tenths of len while the lowpass opens from 300 to 9000 Hz, so loudness and
// brightness grow together and peak just before the next bar.
void riser(Buffer& out, double at, double len, double gain, uint64_t seed) {
    Tone t{.wave = Wave::Noise,
           .at = at,
           .gate = len,
           .gain = gain,
           .lowpass = 300,
           .lowpassEnd = 9000,
           .resonance = 0.5,
           .env = {.attack = len * 0.9, .decay = 0, .sustain = 1, .release = 0.01},
           .seed = seed};
    add(out, t);
}

// One melodic line in 16 or 8 steps per bar over the bar's chord.
void line(Buffer& out, const Tone& inst, const std::string& pattern, const Chord& chord, double barAt,
          double barLen, int octave, uint64_t seed, bool isBass) {
    std::string p = strip(pattern);
    if (p.empty()) return;
    // The step length comes from the pattern's own length, so 16 characters give sixteenths and 8
    // give eighths. In a 2 second bar that is 0.125 or 0.25 seconds.
    const double step = barLen / static_cast<double>(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '.' || c == '-' || c == '~') continue;
        int midi;
        if (isBass) {
            // Two octaves below the chord root puts the bass root between 24 and 35. The steps are
            // fixed distances from it, so '7' is 10 semitones up even over a "maj7" chord. The
            // octave argument has no effect on bass lines.
            int r = chord.root - 24;
            switch (c) {
            case 'R':
                midi = r;
                break;
            case 'r':
                midi = r + 12;
                break;
            case '5':
                midi = r + 7;
                break;
            case '7':
                midi = r + 10;
                break;
            default:
                throw std::runtime_error(std::string("bad bass step ") + c);
            }
        } else {
            if (c < '0' || c > '5') throw std::runtime_error(std::string("bad step ") + c);
            midi = chordTone(chord, c - '0') + 12 * octave;
        }
        // Sounding for 92 percent of the held steps leaves a small gap, so repeated notes are
        // heard as separate attacks.
        double gate = step * holdLength(p, i, '-') * 0.92;
        note(out, inst, barAt + static_cast<double>(i) * step, gate, midi, seed + i);
    }
}

void melody(Buffer& out, const Tone& inst, const std::string& bar, const Chord& chord, double barAt,
            double barLen, uint64_t seed) {
    // Tokens are separated by spaces.
    std::vector<std::string> tok;
    std::string cur;
    // The added space flushes the last token, which would otherwise stay in cur. Runs of spaces
    // add no empty tokens, because cur is checked before it is pushed.
    for (char c : bar + " ") {
        if (c == ' ') {
            if (!cur.empty()) tok.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (tok.empty()) return;
    const double step = barLen / static_cast<double>(tok.size());
    for (size_t i = 0; i < tok.size(); ++i) {
        const std::string& t = tok[i];
        if (t == "." || t == "~") continue;
        // The lead starts one octave above the chord root and each sign moves it by one more, so
        // "+0" is two octaves up and "-0" sits on the root itself.
        int oct = 1;
        size_t k = 0;
        while (k < t.size() && (t[k] == '+' || t[k] == '-'))
            oct += t[k++] == '+' ? 1 : -1;
        // Exactly one digit must follow the signs. The length test comes first, so a token made
        // only of signs is rejected before t[k] is read past its characters.
        if (k + 1 != t.size() || t[k] < '0' || t[k] > '5') throw std::runtime_error("bad lead token " + t);
        int held = 1;
        for (size_t j = i + 1; j < tok.size() && tok[j] == "~"; ++j)
            ++held;
        note(out, inst, barAt + static_cast<double>(i) * step, step * held * 0.9,
             chordTone(chord, t[k] - '0') + 12 * oct, seed + i);
    }
}

} // namespace

// Bars are rendered in order, but each one depends only on its index and the song, because chords,
// masks and lead bars are all looked up with a modulo. Throws if there are no chords or if a
// pattern that plays holds a bad step; bpm must be above zero.
Buffer render(const Song& s) {
    if (s.chords.empty()) throw std::runtime_error("a song needs chords");
    const double barLen = 4 * 60.0 / s.bpm;
    const double sixteenth = barLen / 16;
    // The length is rounded once for the whole song rather than per bar, so rounding errors do not
    // add up. At 120 bpm a bar lasts 2 seconds and 16 bars last 32.
    const size_t length = static_cast<size_t>(std::llround(barLen * s.bars * RATE));
    Buffer dry(length, 0.0), wet(length, 0.0);

    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord chord = parseChord(s.chords[static_cast<size_t>(bar) % s.chords.size()]);
        const double at = bar * barLen;
        // Seeds are built from the song's seed, the bar, an offset per line and the step, so noise
        // and voices differ from hit to hit without any shared random state.
        const uint64_t seed = s.seed * 1000 + static_cast<uint64_t>(bar) * 37;
        if (inBar(s.padBars, bar)) {
            // An empty pad pattern becomes a single "x", one chord held for nearly the whole bar.
            std::string p = strip(s.pad.empty() ? "x" : s.pad);
            const double step = barLen / static_cast<double>(p.size());
            for (size_t i = 0; i < p.size(); ++i) {
                if (p[i] != 'x') continue;
                double gate = step * holdLength(p, i, '-') * 0.98;
                for (size_t k = 0; k < chord.tones.size(); ++k)
                    note(dry, s.padTone, at + static_cast<double>(i) * step, gate,
                         chord.root + chord.tones[k], seed + k * 7 + i);
            }
        }
        if (inBar(s.bassBars, bar)) line(dry, s.bassTone, s.bass, chord, at, barLen, 0, seed + 100, true);
        if (inBar(s.arpBars, bar)) line(wet, s.arpTone, s.arp, chord, at, barLen, 1, seed + 200, false);
        if (inBar(s.leadBars, bar) && !s.lead.empty())
            melody(wet, s.leadTone, s.lead[static_cast<size_t>(bar) % s.lead.size()], chord, at, barLen,
                   seed + 300);
        if (inBar(s.leadBBars, bar) && !s.leadB.empty())
            melody(wet, s.leadTone, s.leadB[static_cast<size_t>(bar) % s.leadB.size()], chord, at, barLen,
                   seed + 400);

        const bool fill = inBar(s.fillBars, bar);
        std::string k = strip(s.kick), sn = strip(s.snare), h = strip(s.hat);
        // Drum patterns are always read as sixteenths: a shorter one is silent for the rest of the
        // bar and anything past 16 is ignored, unlike the melodic lines, which stretch to fill the
        // bar.
        for (size_t i = 0; i < 16; ++i) {
            const double t = at + static_cast<double>(i) * sixteenth;
            if (inBar(s.kickBars, bar) && i < k.size() && (k[i] == 'x' || k[i] == 'X'))
                kick(dry, t, s.kickGain * (k[i] == 'X' ? 1.0 : 0.8), s.kickLow);
            // The roll plays steps 8, 10 and then 12 to 15, so it doubles its speed in the last
            // quarter. Its gain climbs from 0.5 at step 8 through 0.75 at step 12 to about 0.94 at
            // step 15. It replaces the written snare on those steps and does not need snareBars.
            bool roll = fill && i >= 8 && (i >= 12 || i % 2 == 0);
            if (roll)
                snare(dry, t, s.snareGain * (0.5 + 0.5 * static_cast<double>(i - 8) / 8), seed + 500 + i);
            else if (inBar(s.snareBars, bar) && i < sn.size() && (sn[i] == 'x' || sn[i] == 'X'))
                snare(dry, t, s.snareGain * (sn[i] == 'X' ? 1.0 : 0.7), seed + 500 + i);
            if (inBar(s.hatBars, bar) && i < h.size() && (h[i] == 'x' || h[i] == 'X'))
                hat(dry, t, s.hatGain * (h[i] == 'X' ? 1.0 : 0.6), seed + 600 + i);
        }
        if (inBar(s.riserBars, bar)) riser(dry, at, barLen, s.riserGain, seed + 700);
    }

    // Ring-out room: echoes and releases need space past the last bar.
    const size_t room = length + static_cast<size_t>((s.tail + 3) * RATE);
    dry.resize(std::max(dry.size(), room), 0.0);
    // Both buffers must have the same length before the sum below, which indexes wet by the size
    // of dry.
    wet.resize(dry.size(), 0.0);
    if (s.echoSeconds > 0) echo(wet, s.echoSeconds, s.echoFeedback, s.echoMix);
    for (size_t i = 0; i < dry.size(); ++i)
        dry[i] += wet[i];
    if (s.driveAmount > 0) drive(dry, s.driveAmount);

    if (s.loop) {
        wrapLoop(dry, length);
    } else {
        dry.resize(length + static_cast<size_t>(s.tail * RATE));
    }
    // Scaling comes after the mix, the drive and the wrap, since each of these can change the
    // peak.
    scaleToPeak(dry, s.peakDb);
    // A loop is continuous from its last sample into its first, so it needs no
    // fades; a piece that ends rings out to silence.
    if (!s.loop) {
        fadeIn(dry, 0.003);
        fadeOut(dry, s.tail > 0 ? s.tail * 0.8 : 0.006);
    }
    return dry;
}

void leadInto(Buffer& intro, const Buffer& loop, double seconds) {
    // The intro's last moments cross over into the loop's last moments, so the
    // intro's final sample is where the loop itself comes from when it repeats.
    const size_t n = std::min({static_cast<size_t>(seconds * RATE), intro.size(), loop.size()});
    for (size_t i = 0; i < n; ++i) {
        // The weight runs from 1/n up to exactly 1, so the last intro sample becomes equal to the
        // loop's last sample.
        const double w = static_cast<double>(i + 1) / static_cast<double>(n);
        double& a = intro[intro.size() - n + i];
        a = a * (1 - w) + loop[loop.size() - n + i] * w;
    }
}

// These functions leave pitch, start and gate to note(). The gain applies to each chord tone
// separately, so chords with more tones sum louder. The initialisers must keep the order in which
// Tone declares its fields.
Tone padWarm() {
    return Tone{.wave = Wave::Saw,
                .gain = 0.16,
                .voices = 3,
                .detune = 18,
                .lowpass = 1400,
                .resonance = 0.1,
                .env = {.attack = 0.35, .decay = 1.5, .sustain = 0.7, .release = 0.5}};
}
Tone padGlass() {
    return Tone{.wave = Wave::Triangle,
                .gain = 0.22,
                .voices = 2,
                .detune = 10,
                .vibratoHz = 4.5,
                .vibratoCents = 6,
                .env = {.attack = 0.5, .decay = 2, .sustain = 0.8, .release = 0.7}};
}
Tone bassSaw() {
    return Tone{.wave = Wave::Saw,
                .gain = 0.5,
                .lowpass = 900,
                .lowpassEnd = 250,
                .resonance = 0.3,
                .env = {.attack = 0.003, .decay = 0.25, .sustain = 0.5, .release = 0.03}};
}
Tone bassSquare() {
    return Tone{.wave = Wave::Square,
                .gain = 0.35,
                .duty = 0.5,
                .lowpass = 1200,
                .env = {.attack = 0.003, .decay = 0.2, .sustain = 0.6, .release = 0.03}};
}
// With zero sustain the note fades within its 0.09 second decay, so holding a step longer hardly
// changes how it sounds.
Tone arpPluck() {
    return Tone{.wave = Wave::Square,
                .gain = 0.12,
                .duty = 0.25,
                .lowpass = 3500,
                .lowpassEnd = 900,
                .env = {.attack = 0.002, .decay = 0.09, .sustain = 0, .release = 0.04}};
}
Tone leadSquare() {
    return Tone{.wave = Wave::Square,
                .gain = 0.16,
                .duty = 0.5,
                .vibratoHz = 5.5,
                .vibratoCents = 12,
                .lowpass = 4000,
                .env = {.attack = 0.01, .decay = 0.4, .sustain = 0.6, .release = 0.08}};
}
Tone leadSaw() {
    return Tone{.wave = Wave::Saw,
                .gain = 0.14,
                .voices = 2,
                .detune = 12,
                .vibratoHz = 5,
                .vibratoCents = 10,
                .lowpass = 3000,
                .resonance = 0.2,
                .env = {.attack = 0.01, .decay = 0.5, .sustain = 0.6, .release = 0.1}};
}

} // namespace synth
