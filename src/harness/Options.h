// The game's command line: the same options start a normal game, a headless run or the
// in-process test fixture.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace harness {

// A command line or script that cannot be used. The game prints the message and exits with 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "FRAME:FILE" of --screenshot and --dump-tree.
struct FrameFile {
    long long frame = 0;
    std::string file;
};

struct Options {
    bool headless = false;
    bool virtualClock = false;
    bool noGpu = false;    // headless without any GPU: the recording context
    long long frames = -1; // -1: run until quit
    std::string script;    // file of scripted input
    std::vector<FrameFile> screenshots;
    std::vector<FrameFile> dumps;
    int width = 750;
    int height = 480;
    std::string dataDir; // stores; empty: the default folder (headless: a fresh temporary one)
    std::string lang;    // device language; empty: the system's
    // --cache-dir DIR: rasterised pictures kept between runs; empty: none (the game in a window
    // uses defaultCacheDir(), headless runs and tests keep nothing unless given a folder).
    std::string cacheDir;
    std::optional<unsigned long long> seed; // platform random seed (headless: 1 unless given)
    std::string assets;                     // folder holding data/ and content/; empty: the built-in default
    bool validateData = false;
    bool strict = false; // with validateData: warnings count as errors
    bool verbose = false;
    bool help = false;
    // The pilot (docs/COMMANDLINE.md).
    std::optional<std::pair<int, int>> startLevel; // --start-level X,Y
    std::string ship;                              // --ship RECORD; empty: the new-game ship
    bool autoplay = false;
    std::string report;                // --report FILE
    std::vector<FrameFile> stateDumps; // --dump-state FRAME:FILE
    long long levels = -1;             // --levels N: the run ends when N levels have ended
    std::string soakLog;               // --soak-log FILE: a line per level start and end, with memory
    // Replays (src/harness/Replay.h).
    std::string record; // --record FILE: the run's input log
    std::string replay; // --replay FILE: the input log played back
    // --analytics on|off: the player's analytics consent overridden for the run; none: as stored.
    std::optional<bool> analytics;

    // The platform these options ask for.
    platform::PlatformOptions platformOptions() const;
};

// Parses argv[1..argc-1]. Throws UsageError naming the bad option or value.
Options parseOptions(int argc, const char* const* argv);
Options parseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string usageText();
// The user's cache folder of the game: $XDG_CACHE_HOME/vellorum, else ~/.cache/vellorum; empty
// when neither is known.
std::string defaultCacheDir();

} // namespace harness
