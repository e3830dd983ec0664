#pragma once
// A small step sequencer for the game's music: a chord per bar, and lines for
// pad, bass, arpeggio, lead and three drums written as 16-step patterns.
//
// Pattern characters, one per sixteenth note (spaces are ignored):
//   bass   R root, r root an octave up, 5 fifth, 7 flat seventh, - hold, . rest
//   arp    0-5 chord tone (0 root, 1 third, 2 fifth, 3 octave, 4 third up, 5 fifth up), - hold, . rest
//   drums  x hit, X accented hit, . rest
// The lead is a list of tokens per bar, eight (eighth notes) or sixteen:
// chord tone digits as for the arp, "+"/"-" before a digit for an octave up or
// down, "~" hold, "." rest. Each line plays only in the bars its mask marks
// with 'x' (masks repeat if shorter than the song; spaces ignored).
#include <string>
#include <vector>

#include "tools/synth/Dsp.h"

namespace synth {

struct Song {
    double bpm = 120;
    int bars = 16;
    bool loop = true;                // tails wrap onto the start so it repeats seamlessly
    double tail = 0;                 // seconds of ring-out after the last bar (pieces that end)
    std::vector<std::string> chords; // one per bar, cycled: "Am", "F", "C#m7", "Gsus"

    std::string pad, padBars = "x";
    std::string bass, bassBars = "x";
    std::string arp, arpBars = "x";
    std::vector<std::string> lead;
    std::string leadBars = "x"; // one entry per bar, cycled
    std::vector<std::string> leadB;
    std::string leadBBars = "."; // a second melody, for B sections
    std::string kick, kickBars = "x";
    std::string snare, snareBars = "x";
    std::string hat, hatBars = "x";
    std::string fillBars = ".";  // bars whose second half is a snare roll
    std::string riserBars = "."; // bars with a noise sweep rising into the next bar

    // The instruments; gain sets each line's level in the mix.
    Tone padTone, bassTone, arpTone, leadTone;
    double kickGain = 1, snareGain = 0.5, hatGain = 0.18, riserGain = 0.25;
    double kickLow = 45; // Hz the kick falls to

    double echoSeconds = 0, echoFeedback = 0.35, echoMix = 0.3; // on arp and lead
    double driveAmount = 0;                                     // > 0 saturates the whole mix
    double peakDb = -14;
    uint64_t seed = 1;
};

// Renders the song at its level; a loop comes out exactly bars long.
Buffer render(const Song& s);

// Makes an intro end exactly as its loop ends, so the intro hands over to the
// loop as smoothly as the loop joins itself.
void leadInto(Buffer& intro, const Buffer& loop, double seconds = 0.02);

// Instruments the recipes start from.
Tone padWarm();
Tone padGlass();
Tone bassSaw();
Tone bassSquare();
Tone arpPluck();
Tone leadSquare();
Tone leadSaw();

} // namespace synth
