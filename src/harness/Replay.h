// Replays: the input log of a run (--record FILE) and its playback (--replay FILE).
//
// A replay file is a script (docs/COMMANDLINE.md) with a header of comment lines that the
// script reader skips:
//
//     # vellorum replay (build/release/vellorum --replay FILE plays it back)
//     #! --headless
//     #! --seed=1
//     #! --start-level=0,0
//     #! stores {"p":{},"s":{}}
//     0 key 38
//     312 down 402.5 300
//     ...
//     #! --frames=3000
//
// "#! OPTION" lines are the options of the recorded run that shape the game (headless, GPU,
// clock, the device size and language it had, seed, pilot); "#! stores JSON" is both stores as
// they were when the run started (the export text); every event the game received follows in
// the script form, each at the display frame that delivered it, positions in logical units
// written so that they map back to the same device pixels. A run on the real clock (a window)
// also logs what the clock read in each frame ("F clock MS"), which a replay's virtual clock
// reads instead. The last line gives the number of frames the run ran.
//
// Played back, the same build gives the same game, frame by frame: the same tree dumps, state
// dumps and report. During playback the events of the file are the game's only input: the
// pilot still runs its own bookkeeping, but what it would press is not sent.
//
// Errors: reading a replay file throws UsageError naming the file and line; a file that cannot
// be written throws UsageError when the recording starts.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "harness/Options.h"
#include "harness/Script.h"

namespace platform {
struct PlatformEvent;
}

namespace harness {

struct ReplayFile {
    std::vector<std::string> options;  // as on the command line: "--seed=1", "--autoplay", ...
    std::optional<std::string> stores; // the export text of both stores at the start
    std::vector<ScriptEvent> events;
};

ReplayFile parseReplay(const std::string& text, const std::string& name = "replay");
ReplayFile loadReplay(const std::string& file);

// The options of --replay FILE with the rest of the command line: those of the file, then the
// command line's own, which may only ask for outputs (--frames, --dump-tree, --dump-state,
// --screenshot, --report, --record, --verbose, --assets, --no-gpu). Throws UsageError for any
// other option next to --replay.
std::vector<std::string> replayArguments(const std::vector<std::string>& commandLine);

// The options of a run that a replay needs, in the "#! " form.
std::vector<std::string> recordedOptions(const Options& options);

// The script line of one delivered notification (frame first), or none for one that has no
// scripted form. Positions are turned into logical units with the current screen fit.
std::optional<std::string> scriptLine(long long frame, const platform::PlatformEvent& event);
// The script form of an event ("12 click 100 200"), which parseScript reads back the same.
std::string scriptLine(const ScriptEvent& event);

// Writes the input log while the game runs; every display frame is on disk when it ends.
class Recorder {
  public:
    // Throws UsageError when the file cannot be written.
    Recorder(const std::string& file, const Options& options, const std::string& stores);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void event(long long frame, const platform::PlatformEvent& e);
    // A run on the real clock: what the clock read in that frame.
    void clock(long long frame, double ms);
    void endFrame();
    // The closing line: the number of frames run.
    void finish(long long frames);

  private:
    std::FILE* out_ = nullptr;
    std::string file_;
    bool finished_ = false;
};

} // namespace harness
