/*
 * Turns a command line into a checked Options value and derives the PlatformOptions from it. The
 * argv form hands over to the vector form, which passes the arguments through replayArguments when
 * replaying, then walks them once with an index that value-taking options move forward. Bad input
 * ends the walk with a UsageError, so a caller gets either a complete result or none. Defaults
 * that depend on other options are filled in after the walk. The help text and the cache folder
 * lookup stand apart from parsing.
 */
#include "harness/Options.h"
#include "harness/Replay.h"

#include <charconv>
#include <cstdlib>

namespace harness {

namespace {

// The whole text must be the number: std::from_chars stops at the first character it can't use, so
// for 12x the end pointer falls short and the value is refused. It takes no leading space or plus
// sign, and reports overflow as an error code.
long long parseCount(const std::string& option, const std::string& text, long long min) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min)
        throw UsageError(option + ": expected a whole number of at least " + std::to_string(min) + ", got '" +
                         text + "'");
    return value;
}

// Splits at the first colon, so 10:out:a.json means frame 10 and file out:a.json. Both halves must
// be non-empty; the frame part then goes through parseCount, which refuses negatives.
FrameFile parseFrameFile(const std::string& option, const std::string& text) {
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        throw UsageError(option + ": expected FRAME:FILE, got '" + text + "'");
    return {parseCount(option, text.substr(0, colon), 0), text.substr(colon + 1)};
}

} // namespace

Options parseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parseOptions(args);
}

Options parseOptions(const std::vector<std::string>& commandLine) {
    // A replay's game options come from its file; the command line adds outputs only.
    bool replaying = false;
    // Has to run before the main loop, because a replay changes the list the loop walks. The rfind
    // call with position 0 is a prefix test, which catches the --replay=FILE spelling.
    for (const std::string& a : commandLine)
        replaying = replaying || a == "--replay" || a.rfind("--replay=", 0) == 0;
    const std::vector<std::string> args = replaying ? replayArguments(commandLine) : commandLine;
    Options o;
    bool clockGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A copy, since the =value part is cut off below while args[i] keeps the full text for the
        // unknown option message.
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            // Only the first equals sign splits, so --ship=a=b gives the value a=b. The separate
            // flag makes --script= count as an empty value, instead of consuming the next
            // argument.
            auto eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                inlineValue = true;
            }
        }
        // Works by reference on i: taking the next argument also makes the loop skip it, so a
        // branch may call this only once. Leading dashes don't matter: --frames --help fails on
        // the number and shows no help.
        auto takeValue = [&]() -> std::string {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) throw UsageError(arg + ": a value is missing");
            return args[++i];
        };
        // Without this check --headless=no would switch headless on.
        auto noValue = [&] {
            if (inlineValue) throw UsageError(arg + ": takes no value");
        };

        if (arg == "--headless") {
            noValue();
            o.headless = true;
        } else if (arg == "--virtual-clock") {
            noValue();
            o.virtualClock = true;
            clockGiven = true;
        } else if (arg == "--no-gpu") {
            noValue();
            o.noGpu = true;
        } else if (arg == "--frames") {
            // The minimum of 0 keeps -1 out of reach, since that is the default meaning run until
            // quit.
            o.frames = parseCount(arg, takeValue(), 0);
        } else if (arg == "--script") {
            o.script = takeValue();
            if (o.script.empty()) throw UsageError("--script: the file name is empty");
        } else if (arg == "--screenshot") {
            FrameFile shot = parseFrameFile(arg, takeValue());
            // The file is PNG data whatever its name: any other ending would mislabel it.
            const std::string& f = shot.file;
            // At least five characters, so a bare .png is refused. The comparison is
            // case-sensitive: shot.PNG fails too.
            if (f.size() < 5 || f.compare(f.size() - 4, 4, ".png") != 0)
                throw UsageError(
                    "--screenshot: the file is written as PNG, so its name must end in .png, got '" + f +
                    "'");
            o.screenshots.push_back(shot);
        } else if (arg == "--dump-tree") {
            o.dumps.push_back(parseFrameFile(arg, takeValue()));
        } else if (arg == "--size") {
            std::string v = takeValue();
            // For 800x600 the parts are 800 and 600. A missing side as in x600 or a second x as in
            // 1x2x3 passes this search but is refused by parseCount.
            auto x = v.find('x');
            if (x == std::string::npos) throw UsageError("--size: expected WxH, got '" + v + "'");
            o.width = static_cast<int>(parseCount(arg, v.substr(0, x), 1));
            o.height = static_cast<int>(parseCount(arg, v.substr(x + 1), 1));
            if (o.width > 16384 || o.height > 16384)
                throw UsageError("--size: at most 16384x16384, got '" + v + "'");
        } else if (arg == "--data-dir") {
            o.dataDir = takeValue();
            if (o.dataDir.empty()) throw UsageError("--data-dir: the folder name is empty");
        } else if (arg == "--cache-dir") {
            o.cacheDir = takeValue();
            if (o.cacheDir.empty()) throw UsageError("--cache-dir: the folder name is empty");
        } else if (arg == "--lang") {
            o.lang = takeValue();
            if (o.lang.empty()) throw UsageError("--lang: the language code is empty");
        } else if (arg == "--seed") {
            // The minimum of 0 makes the cast to unsigned keep the value. Parsing as signed limits
            // seeds to the largest long long.
            o.seed = static_cast<unsigned long long>(parseCount(arg, takeValue(), 0));
        } else if (arg == "--assets") {
            o.assets = takeValue();
            if (o.assets.empty()) throw UsageError("--assets: the folder name is empty");
        } else if (arg == "--validate-data") {
            noValue();
            o.validateData = true;
        } else if (arg == "--strict") {
            noValue();
            o.strict = true;
        } else if (arg == "--verbose") {
            noValue();
            o.verbose = true;
        } else if (arg == "--start-level") {
            const std::string v = takeValue();
            const auto comma = v.find(',');
            if (comma == std::string::npos) throw UsageError("--start-level: expected X,Y, got '" + v + "'");
            const long long X = parseCount(arg, v.substr(0, comma), 0);
            // The sign is taken off first, so one upper bound covers both directions: 5,-2 parses
            // as X 5 and Y 2, passes the check and is stored as 5 and -2. A doubled sign as in
            // 5,--2 still reaches parseCount as a negative number and is refused.
            const std::string ys = v.substr(comma + 1);
            const bool neg = !ys.empty() && ys[0] == '-';
            const long long Y = parseCount(arg, neg ? ys.substr(1) : ys, 0);
            if (X > 127 || Y > 2) throw UsageError("--start-level: X is 0..127 and Y -2..2, got '" + v + "'");
            o.startLevel = std::make_pair(static_cast<int>(X), static_cast<int>(neg ? -Y : Y));
        } else if (arg == "--ship") {
            o.ship = takeValue();
            if (o.ship.empty()) throw UsageError("--ship: the ship record is empty");
        } else if (arg == "--autoplay") {
            noValue();
            o.autoplay = true;
        } else if (arg == "--report") {
            o.report = takeValue();
            if (o.report.empty()) throw UsageError("--report: the file name is empty");
        } else if (arg == "--dump-state") {
            o.stateDumps.push_back(parseFrameFile(arg, takeValue()));
        } else if (arg == "--levels") {
            o.levels = parseCount(arg, takeValue(), 1);
        } else if (arg == "--soak-log") {
            o.soakLog = takeValue();
            if (o.soakLog.empty()) throw UsageError("--soak-log: the file name is empty");
        } else if (arg == "--record") {
            o.record = takeValue();
            if (o.record.empty()) throw UsageError("--record: the file name is empty");
        } else if (arg == "--replay") {
            o.replay = takeValue();
            if (o.replay.empty()) throw UsageError("--replay: the file name is empty");
        } else if (arg == "--analytics") {
            const std::string v = takeValue();
            if (v != "on" && v != "off") throw UsageError("--analytics: expected on or off, got '" + v + "'");
            o.analytics = v == "on";
        } else if (arg == "--help" || arg == "-h") {
            noValue();
            o.help = true;
        } else {
            throw UsageError("unknown option '" + args[i] + "' (see --help)");
        }
    }
    // Checked after the loop, so --no-gpu may come before --headless.
    if (o.noGpu && !o.headless) throw UsageError("--no-gpu: only with --headless");
    if (o.headless && !clockGiven) o.virtualClock = true;
    // Tests whether a seed is present, not its value: an explicit --seed 0 stays 0. The fixed 1
    // gives headless runs the same random seed each time.
    if (o.headless && !o.seed) o.seed = 1;
    return o;
}

platform::PlatformOptions Options::platformOptions() const {
    platform::PlatformOptions p;
    p.headless = headless;
    p.virtualClock = virtualClock;
    p.width = width;
    p.height = height;
    // noGpu alone picks the recording context; parseOptions has already made sure that it comes
    // with headless, but Options filled in by hand skip that check.
    p.context = noGpu ? platform::ContextKind::Recording : platform::ContextKind::Gpu;
    if (seed) p.seed = *seed;
    p.language = lang;
    return p;
}

std::string defaultCacheDir() {
    // The base directory rules: a relative XDG_CACHE_HOME is ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // The first character test covers an empty variable too, since that character is then the
    // terminating null. Unset, empty or relative values fall through to HOME, which gets the same
    // test.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/vellorum";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/vellorum";
    // Neither variable gives an absolute path: the empty string tells the caller there's no
    // folder.
    return {};
}

// The limits and defaults here are plain text, repeated from the Options fields and parseOptions:
// 750x480, the headless seed 1, X 0..127. Change them together. Line breaks in the raw string are
// output as written.
std::string usageText() {
    return R"(Usage: vellorum [OPTIONS]

Starts the game in a window. With --headless the same game runs without a window, driven by a
virtual clock and scripted input, and can write tree dumps and screenshots.

  --headless              no visible window; offscreen GL, null sound, stores in a fresh temporary
                          folder unless --data-dir is given
  --no-gpu                (with --headless) no GPU at all: draw into the recording context
  --virtual-clock         every display frame advances the clock by exactly one logic step
                          (the default when headless)
  --frames N              run N display frames, flush the stores, exit 0
  --script FILE           scripted input, one event a line: FRAME EVENT ARGS (logical units)
  --screenshot FRAME:FILE write a PNG (FILE ends in .png) of the game's picture after that frame:
                          the back buffer, that is the fitted 750x480 screen without the letterbox
                          bars (repeatable)
  --dump-tree FRAME:FILE  write the current scene, dialog and transition trees as JSON after that
                          frame; FILE - is standard output (repeatable)
  --size WxH              device size in pixels (default 750x480)
  --data-dir DIR          folder of the persistent stores
  --cache-dir DIR         folder of rasterised pictures kept between runs (default: none when
                          headless, else $XDG_CACHE_HOME/vellorum or ~/.cache/vellorum)
  --lang CODE             device language code (e.g. en, ru)
  --seed N                seed of the platform random source (headless default 1)
  --assets DIR            folder holding data/ and content/
  --validate-data         load every data file and all content, report every problem, exit 1 if any
  --strict                with --validate-data: content not built yet counts as an error too
  --verbose               diagnostics and the log go to standard error
  --start-level X,Y       a fresh game straight in that planet's level (X 0..127, Y -2..2)
  --ship RECORD           the ship of that game (default the new-game ship)
  --autoplay              the built-in pilot plays (keys only, as a player would)
  --report FILE           at exit: frames, scene, caught exceptions, crystals and every level
                          played with its outcome
  --dump-state FRAME:FILE the level's state as JSON after that frame (repeatable)
  --levels N              end the run when N levels have ended (won, lost or left)
  --soak-log FILE         a line per level started and ended, with the frame and resident memory
  --record FILE           write the run's input log (options, seed, stores, every event) as a
                          replay file
  --replay FILE           play a replay file back headless: the same game, frame by frame; next
                          to it only outputs (--frames, --dump-*, --screenshot, --report, --record)
  --analytics on|off      for this run, the analytics are allowed or not, whatever the player
                          chose in the settings (events go to analytics.jsonl in the data folder)
  --help                  this text

Script events: click X Y | down X Y | move X Y | up X Y | key CODE | keyup CODE |
  touch-begin ID X Y | touch-move ID X Y | touch-end ID [X Y] | deactivate | activate |
  lose-context | call PATH | text TEXT | resize W H | close | kill | crash
Blank lines and lines starting with # are ignored. Exit status: 0 done, 1 failure, 2 bad usage.
)";
}

} // namespace harness
