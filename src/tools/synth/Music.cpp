// The game's music: every scene's intro and loop as a song for the sequencer
// (see Song.h for the pattern notation). Loops are 16 bars; intros are four bars
// that end on the chord leading into their loop's first bar, with a drum fill
// and a rising sweep so the hand-over lands on the loop's downbeat.
//
// Sections: rhythms · menus · levels · boss and win · rendering the recipes.
#include <future>
#include <map>
#include <mutex>

#include "tools/synth/Recipes.h"
#include "tools/synth/Song.h"

namespace synth {
// ---------------------------------------------------------------- rhythms

namespace {

// Each pattern is one bar of sixteen steps, four to a beat, so steps 1, 5, 9 and 13 are the beats.
// Several songs share these strings, and the intros copied from those songs inherit them, so an
// edit here changes them all.
const char* FOUR_ON_FLOOR = "x...x...x...x...";
// Hits on steps 5 and 13, which are beats two and four.
const char* BACKBEAT = "....x.......x...";
// Hits on steps 3, 7, 11 and 15, halfway between the beats, so it interlocks with a kick on every
// beat.
const char* OFFBEAT_HAT = "..x...x...x...x.";
const char* EIGHTH_HAT = "x.x.x.x.x.x.x.x.";

// ---------------------------------------------------------------- menus

// Menu: calm and wide, A minor at 96 BPM.
Song title() {
    // The bar count is not set here, so the song keeps the default from Song; the intros override
    // it. Layers join in stages: hat and lead in bar 5, kick and the second melody in bar 9, snare
    // in bar 13.
    Song s;
    s.bpm = 96;
    // Eight chords run twice through the sixteen bars, and the closing E pulls back to the Am of
    // bar 1, both at the middle and at the loop point.
    s.chords = {"Am", "F", "C", "G", "Am", "F", "Dm", "E"};
    s.padTone = padWarm();
    s.pad = "x------- x-------";
    s.bass = "R------- R---5---";
    s.bassTone = bassSquare();
    s.bassTone.gain = 0.3;
    s.arp = "0.2.3.2. 1.2.3.2.";
    s.arpTone = arpPluck();
    s.lead = {"2 ~ ~ 1 0 ~ . .", "1 ~ 2 ~ 3 ~ ~ .", "2 ~ ~ 3 4 ~ 2 ~", "1 ~ ~ ~ 0 ~ . ."};
    s.leadBars = "....xxxx ....xxxx";
    s.leadB = {"3 ~ 2 ~ 1 ~ 2 ~", "0 ~ ~ ~ . . 1 2", "3 ~ 4 ~ 3 ~ 2 ~", "1 ~ ~ ~ ~ ~ . ."};
    // The second melody takes bars 9 to 12, exactly the gap that leadBars leaves, so the two leads
    // never sound together. Keep the two strings complementary when moving either.
    s.leadBBars = "........ xxxx....";
    s.leadTone = leadSquare();
    s.kick = "x.......x.......";
    s.kickBars = "........xxxxxxxx";
    s.snare = BACKBEAT;
    s.snareBars = "............xxxx";
    s.hat = OFFBEAT_HAT;
    s.hatBars = "....xxxxxxxxxxxx";
    s.snareGain = 0.3;
    // Three quarters of a beat: 60 / 96 is 0.625 s, times 0.75 gives about 0.469 s. The tempo is
    // repeated as a literal, so a change to bpm must be made here as well or the echoes drift off
    // the grid.
    s.echoSeconds = 60.0 / 96 * 0.75;
    s.seed = 4;
    return s;
}

Song titleIntro() {
    // Starting from a copy of the loop keeps tempo, tones, echo and patterns identical, so only
    // the arrangement differs and later edits to title() carry over.
    Song s = title();
    s.bars = 4;
    s.loop = false;
    s.chords = {"F", "G", "Am", "E"};
    s.arpBars = ".xxx";
    s.bassBars = "..xx";
    // A single dot leaves a layer out for the whole song. Both leads, kick and snare must be
    // silenced explicitly, because the copy brought their sixteen-bar layouts along.
    s.leadBars = s.leadBBars = s.kickBars = s.snareBars = ".";
    s.hatBars = "...x";
    s.fillBars = "...x";
    s.riserBars = "...x";
    s.seed = 5;
    return s;
}

// Hangar: busy workshop drive, D minor at 124 BPM.
Song hangar() {
    Song s;
    s.bpm = 124;
    s.chords = {"Dm", "Bb", "C", "Am"};
    s.padTone = padWarm();
    s.padTone.gain = 0.12;
    s.pad = "x---.... x---....";
    s.bassTone = bassSaw();
    s.bass = "R.R.r.R. R.R.r.5.";
    s.arpTone = arpPluck();
    s.arp = "0123 2103 0123 2132";
    // The arpeggio rests in bars 9 to 12, the same bars in which the second melody plays, leaving
    // room for it.
    s.arpBars = "xxxxxxxx....xxxx";
    s.leadTone = leadSquare();
    s.lead = {"3 . 2 . 1 ~ 0 .", "1 . 2 . 3 ~ . .", "2 . 3 . 4 ~ 3 2", "1 ~ ~ . 0 . . ."};
    s.leadBars = "....xxxx....xxxx";
    s.leadB = {"0 ~ ~ ~ 2 ~ ~ ~", "3 ~ ~ ~ 2 ~ 1 ~", "0 ~ ~ ~ 1 ~ 2 ~", "3 ~ ~ ~ ~ ~ ~ ~"};
    s.leadBBars = "........xxxx....";
    s.kick = FOUR_ON_FLOOR;
    s.snare = BACKBEAT;
    s.snareBars = "..xxxxxxxxxxxxxx";
    // The capital falls on the third step of each beat, so the steady sixteenths lean on the
    // offbeat.
    s.hat = "xxXxxxXxxxXxxxXx";
    s.fillBars = ".......x.......x";
    // Half a beat at this tempo: 60 / 124 is about 0.484 s, so the echo comes after about 0.242 s.
    s.echoSeconds = 60.0 / 124 * 0.5;
    s.echoMix = 0.2;
    s.seed = 11;
    return s;
}

// Galaxy map: spacious and slow, E minor at 88 BPM, long echoes.
Song map() {
    Song s;
    s.bpm = 88;
    s.chords = {"Em", "Cmaj7", "G", "D"};
    s.padTone = padGlass();
    s.pad = "x---------------";
    s.bassTone = bassSquare();
    s.bassTone.gain = 0.16;
    s.bassTone.lowpass = 600;
    s.bass = "R--------------- ";
    s.arpTone = arpPluck();
    s.arpTone.gain = 0.16;
    s.arpTone.env.decay = 0.2;
    s.arp = "0...2...3...4...";
    s.leadTone = leadSquare();
    // The preset assignment replaces the whole tone, so overrides like this one have to come after
    // it.
    s.leadTone.wave = Wave::Sine;
    s.leadTone.gain = 0.25;
    s.lead = {"4 ~ ~ ~ 3 ~ 2 ~", "3 ~ ~ ~ ~ ~ . .", "2 ~ 3 ~ 4 ~ ~ ~", "3 ~ ~ ~ 2 ~ ~ ~"};
    s.leadBars = "....xxxx....xxxx";
    s.kick = "x...............";
    s.kickBars = "........xxxxxxxx";
    s.kickGain = 0.6;
    s.hat = "........x.......";
    s.hatBars = "........xxxxxxxx";
    s.snareBars = ".";
    // Three quarters of a beat, about 0.511 s at 88 BPM.
    s.echoSeconds = 60.0 / 88 * 0.75;
    s.echoFeedback = 0.5;
    s.echoMix = 0.45;
    s.seed = 12;
    return s;
}

// Shop: bouncy and bright, F major at 110 BPM.
Song shop() {
    Song s;
    s.bpm = 110;
    s.chords = {"F", "Dm", "Bb", "C"};
    s.padTone = padWarm();
    s.padTone.gain = 0.1;
    s.pad = "..x-..x-..x-..x-";
    s.bassTone = bassSquare();
    s.bass = "R..rR..5R..rR.5.";
    s.arpTone = arpPluck();
    s.arp = "0.2.1.3.0.2.1.3.";
    // The arpeggio drops out in bars 5 to 8, just as the main melody enters for the first time.
    s.arpBars = "xxxx....xxxxxxxx";
    s.leadTone = leadSquare();
    s.leadTone.duty = 0.25;
    s.lead = {"2 3 4 . 3 . 2 .", "1 ~ 0 . 1 2 3 .", "3 . 4 . 5 ~ 4 3", "2 ~ ~ . . . . ."};
    s.leadBars = "....xxxx....xxxx";
    s.leadB = {"0 . 0 . 2 ~ 1 .", "2 . 2 . 3 ~ 2 .", "1 . 1 . 3 ~ 2 .", "0 ~ ~ ~ . . . ."};
    s.leadBBars = "........xxxx....";
    s.kick = "x.....x.x.......";
    s.snare = BACKBEAT;
    s.hat = EIGHTH_HAT;
    s.fillBars = "...............x";
    s.seed = 13;
    return s;
}

// Settings: calm and warm, C major at 92 BPM.
Song settings() {
    Song s;
    s.bpm = 92;
    s.chords = {"C", "Am", "F", "G"};
    s.padTone = padWarm();
    s.pad = "x---------------";
    s.bassTone = bassSquare();
    s.bassTone.gain = 0.28;
    s.bass = "R-------5-------";
    s.arpTone = arpPluck();
    s.arpTone.gain = 0.1;
    s.arp = "0.1.2.1.3.2.1.2.";
    s.leadTone = leadSquare();
    s.leadTone.wave = Wave::Triangle;
    s.leadTone.gain = 0.3;
    s.lead = {"2 ~ ~ ~ 1 ~ 0 ~", "2 ~ ~ ~ 3 ~ ~ ~", "1 ~ 2 ~ 3 ~ 2 ~", "1 ~ ~ ~ ~ ~ . ."};
    // The first eight bars are pad, bass and arpeggio alone; lead, kick and hat all arrive
    // together in bar 9.
    s.leadBars = "........xxxxxxxx";
    s.kick = "x.......x.......";
    s.kickBars = "........xxxxxxxx";
    s.kickGain = 0.6;
    s.hat = "....x.......x...";
    s.hatBars = "........xxxxxxxx";
    s.snareBars = ".";
    s.echoSeconds = 60.0 / 92 * 0.5;
    s.seed = 40;
    return s;
}

// Planet details: spacious and curious, B minor at 100 BPM.
Song preview() {
    Song s;
    s.bpm = 100;
    s.chords = {"Bm", "G", "D", "A"};
    s.padTone = padGlass();
    s.pad = "x-------x-------";
    s.bassTone = bassSquare();
    s.bassTone.gain = 0.25;
    s.bass = "R-------R-------";
    s.arpTone = arpPluck();
    s.arp = "0..2..3..2..1...";
    s.leadTone = leadSquare();
    s.leadTone.wave = Wave::Sine;
    s.leadTone.gain = 0.28;
    s.lead = {"3 ~ 2 ~ 1 ~ ~ ~", "2 ~ 1 ~ 0 ~ ~ ~", "1 ~ 2 ~ 3 ~ 4 ~", "3 ~ ~ ~ ~ ~ ~ ~"};
    s.leadBars = "........xxxxxxxx";
    s.kick = "x.........x.....";
    s.kickBars = "....xxxxxxxxxxxx";
    s.kickGain = 0.6;
    s.hat = OFFBEAT_HAT;
    s.hatBars = "....xxxxxxxxxxxx";
    s.snareBars = ".";
    s.echoSeconds = 60.0 / 100 * 0.75;
    s.echoFeedback = 0.45;
    s.echoMix = 0.4;
    s.seed = 41;
    return s;
}

// ---------------------------------------------------------------- levels

// Levels (number mod 3 = 0 and 2): tense pulse, C minor at 120 BPM.
Song level() {
    // Tension builds by swapping layers: bars 1 to 4 have the arpeggio over bass and kick, bars 5
    // to 8 replace it with the clipped second melody plus snare and hat, and from bar 9 the
    // arpeggio returns under the long main melody.
    Song s;
    s.bpm = 120;
    s.chords = {"Cm", "Ab", "Bb", "G"};
    s.padTone = padWarm();
    s.padTone.gain = 0.12;
    s.pad = "x---------------";
    s.bassTone = bassSaw();
    s.bassTone.env.decay = 0.08;
    s.bassTone.env.sustain = 0.3;
    s.bass = "RRRRRRRRRRRRrrRR";
    s.arpTone = arpPluck();
    s.arp = "0203 0203 1213 1213";
    s.arpBars = "xxxx....xxxxxxxx";
    s.leadTone = leadSaw();
    s.lead = {"3 ~ ~ 2 ~ ~ 1 ~", "0 ~ ~ ~ 1 ~ 2 ~", "3 ~ ~ 4 ~ ~ 3 ~", "2 ~ ~ ~ ~ ~ . ."};
    s.leadBars = "........xxxxxxxx";
    s.leadB = {"0 . 0 . 2 . 1 .", "0 . 0 . 3 . 2 .", "1 . 1 . 3 . 2 .", "1 ~ ~ ~ 0 ~ ~ ~"};
    s.leadBBars = "....xxxx........";
    s.kick = FOUR_ON_FLOOR;
    s.snare = BACKBEAT;
    s.snareBars = "....xxxxxxxxxxxx";
    s.hat = "xxxxxxxxxxxxxxxx";
    s.hatBars = "....xxxxxxxxxxxx";
    // A fill closes every group of four bars, marking each change in the arrangement above.
    s.fillBars = "...x...x...x...x";
    s.echoSeconds = 60.0 / 120 * 0.75;
    s.echoMix = 0.2;
    s.seed = 8;
    return s;
}

Song levelIntro() {
    Song s = level();
    s.bars = 4;
    s.loop = false;
    // Two bars of Cm hold the home chord before the move to G, which resolves to the Cm that opens
    // the loop.
    s.chords = {"Cm", "Cm", "Ab", "G"};
    s.padBars = "xxxx";
    s.arpBars = "..xx";
    s.leadBars = s.leadBBars = s.snareBars = ".";
    s.kickBars = "..xx";
    s.hatBars = "...x";
    s.fillBars = "...x";
    s.riserBars = "..xx";
    s.seed = 9;
    return s;
}

// A second way into the same level loop: drums first, then the band.
Song levelIntro2() {
    Song s = level();
    s.bars = 4;
    s.loop = false;
    // This way in avoids Cm altogether, so the home chord is first heard when the loop starts.
    s.chords = {"Ab", "Bb", "Ab", "G"};
    s.padBars = "..xx";
    // Pad and bass wait for bar 3. Kick and hat play from bar 1, and the snare joins in bar 2.
    s.bassBars = "..xx";
    s.arpBars = ".";
    s.leadBars = s.leadBBars = ".";
    s.kickBars = "xxxx";
    s.snareBars = ".xxx";
    s.hatBars = "xxxx";
    s.fillBars = "...x";
    s.riserBars = "...x";
    s.seed = 58;
    return s;
}

// Levels (number mod 3 = 1): syncopated and restless, G minor at 116 BPM.
Song level2() {
    Song s;
    s.bpm = 116;
    s.chords = {"Gm", "Eb", "F", "D"};
    s.padTone = padWarm();
    s.padTone.gain = 0.12;
    s.pad = "x-------x-------";
    s.bassTone = bassSaw();
    s.bass = "R..R..R.R..R..5.";
    s.arpTone = arpPluck();
    s.arp = "0313 2313 0313 2313";
    s.leadTone = leadSquare();
    s.lead = {"2 ~ 3 ~ 2 1 0 ~", "1 ~ ~ ~ 2 ~ . .", "3 ~ 4 ~ 3 2 1 ~", "2 ~ ~ ~ ~ ~ . ."};
    s.leadBars = "....xxxxxxxxxxxx";
    s.kick = "x..x..x.x..x..x.";
    s.snare = BACKBEAT;
    s.snareBars = "..xxxxxxxxxxxxxx";
    s.hat = OFFBEAT_HAT;
    s.fillBars = ".......x.......x";
    s.echoSeconds = 60.0 / 116 * 0.5;
    s.echoMix = 0.2;
    s.seed = 60;
    return s;
}

Song level2Intro() {
    Song s = level2();
    s.bars = 4;
    s.loop = false;
    s.chords = {"Gm", "Gm", "Eb", "D"};
    s.arpBars = ".xxx";
    // level2() has no second melody, so silencing leadBars is enough to remove the lead.
    s.leadBars = s.snareBars = ".";
    s.kickBars = "..xx";
    s.hatBars = "..xx";
    s.fillBars = "...x";
    s.riserBars = "...x";
    s.seed = 61;
    return s;
}

// A darker half-time arrangement of the same level theme.
Song level2Dark() {
    // Only chords, drums, pad and layout change. Bar count and looping stay as in level2(), so
    // this is a full loop and not a four-bar intro.
    Song s = level2();
    s.chords = {"Gm", "Cm", "Eb", "D"};
    s.kick = "x.........x.....";
    // One hit on step 9, the third beat, in place of hits on beats two and four. That halves the
    // felt pulse while the tempo stays at 116 BPM.
    s.snare = "........x.......";
    s.hat = EIGHTH_HAT;
    // This replaces the whole pad tone, including the gain of 0.12 that level2() had set on it.
    s.padTone = padGlass();
    s.arpBars = "....xxxxxxxxxxxx";
    s.leadBars = "........xxxxxxxx";
    s.fillBars = "...............x";
    s.seed = 62;
    return s;
}

// ---------------------------------------------------------------- boss and win

// Boss fight: heavy and driving, E minor at 128 BPM, saturated.
Song boss() {
    Song s;
    s.bpm = 128;
    s.chords = {"Em", "C", "D", "B"};
    s.padTone = padWarm();
    s.padTone.gain = 0.12;
    s.pad = "x---....x---....";
    s.bassTone = bassSaw();
    s.bassTone.lowpass = 1400;
    s.bassTone.env.decay = 0.07;
    s.bassTone.env.sustain = 0.4;
    s.bass = "RRrRRRrRRR5RRRrR";
    s.arpTone = arpPluck();
    s.arp = "0.3.0.3.1.3.2.3.";
    s.arpBars = "xxxx....xxxxxxxx";
    s.leadTone = leadSaw();
    s.lead = {"0 ~ ~ 0 3 ~ 2 ~", "1 ~ ~ 1 0 ~ ~ ~", "2 ~ ~ 2 3 ~ 4 ~", "3 ~ ~ ~ 2 ~ 1 ~"};
    s.leadBars = "....xxxxxxxxxxxx";
    // Straight eighths with one extra hit on step 16, which pushes into the next bar.
    s.kick = "x.x.x.x.x.x.x.xx";
    s.kickLow = 38;
    s.snare = "....X.......X...";
    s.snareGain = 0.6;
    s.hat = EIGHTH_HAT;
    s.fillBars = "...x...x...x...x";
    s.driveAmount = 1.6;
    s.seed = 6;
    return s;
}

Song bossIntro(int variant) {
    // Settings shared by all variants come first; the switch then sets chords and layer entries
    // for each one. Every variant ends on B, which leads to the Em that opens the boss loop, and
    // has its fill in the last bar.
    Song s = boss();
    s.bars = 4;
    s.loop = false;
    s.leadBars = ".";
    s.fillBars = "...x";
    s.riserBars = variant == 1 ? "xxxx" : "..xx";
    switch (variant) {
    case 1: // rumble building from nothing
        s.chords = {"Em", "Em", "C", "B"};
        s.padBars = "xxxx";
        s.bassBars = ".xxx";
        s.arpBars = ".";
        s.kickBars = "..xx";
        s.snareBars = "...x";
        s.hatBars = "...x";
        s.seed = 7;
        break;
    case 2: // a pounding pulse with an alarm-like call
        s.chords = {"Em", "D", "C", "B"};
        s.kick = FOUR_ON_FLOOR;
        s.kickBars = "xxxx";
        s.bassBars = "..xx";
        s.arpBars = ".";
        s.snareBars = ".";
        s.hatBars = "..xx";
        // The boss loop has no second melody, so this slot is free for the call: one phrase
        // alternating two notes, played in all four bars while the main lead stays silent.
        s.leadB = {"3 ~ 2 ~ 3 ~ 2 ~"};
        s.leadBBars = "xxxx";
        s.seed = 55;
        break;
    // Any variant other than 1 or 2 lands here; the recipe list uses 3.
    default: // heavy stabs
        s.chords = {"C", "D", "Em", "B"};
        s.pad = "x-..x-..x-..x-..";
        s.padBars = "xxxx";
        // Pad, bass and kick all strike on the same four steps, 1, 5, 9 and 13, which makes the
        // stabs.
        s.bass = "R...R...R...R...";
        s.bassBars = "xxxx";
        s.arpBars = ".";
        s.kick = "x...x...x...x...";
        s.kickBars = "xxxx";
        s.snareBars = "..xx";
        s.hatBars = ".";
        s.seed = 57;
        break;
    }
    return s;
}

// Level won: triumphant, C major at 110 BPM; a complete piece that rings out.
Song win() {
    Song s;
    s.bpm = 110;
    s.bars = 8;
    s.loop = false;
    s.tail = 2.5;
    s.chords = {"C", "G", "Am", "F", "C", "G", "F", "C"};
    s.padTone = padWarm();
    s.pad = "x---------------";
    s.bassTone = bassSquare();
    s.bass = "R.R.R.R.r.r.5.5.";
    // Bass, arpeggio and drums stop after bar 7, so the last C is held by pad and melody alone
    // while the tail gives it 2.5 s to fade.
    s.bassBars = "xxxxxxx.";
    s.arpTone = arpPluck();
    s.arp = "0123 4321 0123 4321";
    s.arpBars = "xxxxxxx.";
    s.leadTone = leadSquare();
    s.lead = {"0 . 1 . 2 ~ ~ .", "2 . 3 . 4 ~ ~ .", "3 ~ 2 ~ 1 ~ 2 ~", "3 ~ ~ ~ 4 ~ ~ ~",
              "5 ~ 4 ~ 3 ~ 2 ~", "1 ~ 2 ~ 3 ~ ~ ~", "4 ~ 3 ~ 2 ~ 1 ~", "3 ~ ~ ~ ~ ~ ~ ~"};
    s.kick = FOUR_ON_FLOOR;
    s.kickBars = "xxxxxxx.";
    s.snare = BACKBEAT;
    s.snareBars = "xxxxxxx.";
    s.hat = EIGHTH_HAT;
    s.hatBars = "xxxxxxx.";
    s.fillBars = "...x..x.";
    s.echoSeconds = 60.0 / 110 * 0.5;
    s.echoMix = 0.2;
    s.seed = 10;
    return s;
}

// ---------------------------------------------------------------- rendering the recipes

// Each loop is rendered once, even when intros ask for it too (recipes run in parallel).
const Buffer& loopOf(const std::string& name, Song (*make)()) {
    // Guards the cache only, not the rendering. Songs with different names can therefore render at
    // the same time.
    static std::mutex guard;
    // Needs the std:: prefix, since plain map is the galaxy map song above. Entries are never
    // erased, which keeps the returned references valid. The key is the name alone: a later call
    // with the same name but another make gets the first song.
    static std::map<std::string, std::shared_future<Buffer>> cache;
    std::shared_future<Buffer> f;
    {
        std::lock_guard<std::mutex> lock(guard);
        auto it = cache.find(name);
        // Deferred means nothing is rendered while the lock is held; the entry only records how to
        // do it.
        if (it == cache.end())
            it = cache
                     .emplace(name,
                              std::async(std::launch::deferred, [make] { return render(make()); }).share())
                     .first;
        f = it->second;
    }
    // The first caller to get here renders in its own thread, and others asking for the same name
    // wait for that result. If the render throws, the exception is stored and every caller
    // receives it, with no second try. The reference outlives f because the cache holds the same
    // shared state.
    return f.get();
}

Recipe loopRecipe(const std::string& name, Song (*make)()) {
    // The name is captured by copy because the recipe runs after this call has returned. The
    // lambda returns by value, so the caller gets its own copy and the cached loop stays
    // untouched.
    return {name, [name, make] { return loopOf(name, make); }};
}

Recipe introRecipe(const std::string& name, std::function<Song()> intro, const std::string& loopName,
                   Song (*loop)()) {
    // The loop is fetched through the cache, so recipes may run in any order: whichever needs the
    // loop first renders it. loopName must match the name given to loopRecipe, or the same loop is
    // rendered twice.
    return {name, [intro, loopName, loop] {
                Buffer b = render(intro());
                leadInto(b, loopOf(loopName, loop));
                return b;
            }};
}

} // namespace

// Builds the list without rendering anything; the work happens when a recipe is run. The boss loop
// and its three intros cost four renders, not seven, because all four share one cache entry. The
// win piece skips the cache, as no intro leads into it.
std::vector<Recipe> musicRecipes() {
    return {
        loopRecipe("Mus_title", title),
        introRecipe("Mus_title_i", titleIntro, "Mus_title", title),
        loopRecipe("Mus_boss", boss),
        introRecipe(
            "Mus_boss1_i", [] { return bossIntro(1); }, "Mus_boss", boss),
        introRecipe(
            "Mus_boss2_i", [] { return bossIntro(2); }, "Mus_boss", boss),
        introRecipe(
            "Mus_boss3_i", [] { return bossIntro(3); }, "Mus_boss", boss),
        loopRecipe("Mus_f3", level),
        introRecipe("Mus_f3_i", levelIntro, "Mus_f3", level),
        introRecipe("Mus_f3_2_i", levelIntro2, "Mus_f3", level),
        loopRecipe("Mus_fn3", level2),
        introRecipe("Mus_fn3_i", level2Intro, "Mus_fn3", level2),
        loopRecipe("Mus_fn3_i2", level2Dark),
        {"Mus_win", [] { return render(win()); }},
        loopRecipe("Mus_hangar", hangar),
        loopRecipe("Mus_map", map),
        loopRecipe("Mus_shop", shop),
        loopRecipe("Mus_settings", settings),
        loopRecipe("Mus_preview", preview),
    };
}

} // namespace synth
