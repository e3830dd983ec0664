/*
 * Turns the input of a run into script lines, and such a file back into options, stores and
 * events. When recording, the Recorder writes the header first, then takes events and clock
 * readings, and closes with the frame count. Platform events pass through scriptLine, which
 * converts device positions with the screen fit in force at that moment. For playback,
 * replayArguments checks the command line, loads the file and joins both option lists; parseReplay
 * reads the marked lines itself and leaves the events to parseScript. Writer and reader have to
 * agree on the marks and on the number format.
 */
#include "harness/Replay.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/MEngine.h"
#include "platform/Platform.h"

namespace harness {

namespace {

// The mark begins with '#', so parseScript takes these lines for comments. parseReplay cuts off
// both prefixes by fixed lengths, 3 for this one and 7 for the next, so a changed text needs those
// numbers changed too.
constexpr const char* OPTION_MARK = "#! ";
constexpr const char* STORES = "stores ";

// The shortest text that reads back as the same number.
std::string number(double v) {
    // 64 characters hold the shortest form of any double, so the "0" below is only a fallback.
    // to_chars ignores the locale: the decimal sign is a point, as the script reader expects.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// A device position back in logical units: the unit value that the harness maps to exactly
// this device value again (the division and the multiplication may differ in the last bit).
double logical(double device, double shift) {
    const double m = engine::MEngine::sizeMultiplier;
    // Written as a negated test so that a NaN multiplier is caught along with zero and negative
    // ones; the position then passes unchanged.
    if (!(m > 0)) return device;
    const double guess = (device - shift) / m;
    // The first round tries the guess itself and then its neighbours upwards, the second goes
    // downwards, eight candidates each. With m = 1.5 and shift 0, device 603.75 gives 402.5 and
    // matches at once. When no candidate hits exactly, the plain quotient is returned.
    for (double dir : {INFINITY, -INFINITY}) {
        double l = guess;
        for (int i = 0; i < 8; ++i, l = std::nextafter(l, dir))
            if (l * m + shift == device) return l;
    }
    return guess;
}

std::string position(double x, double y) {
    return number(logical(x, engine::MEngine::XSHIFT)) + " " + number(logical(y, engine::MEngine::YSHIFT));
}

// Typed text stands as it is, unless the line reader would change it (spaces at either end, a
// leading quote, a line break): then it is written as a JSON string. (The platform's typed text
// is UTF-8; bytes that are not would come back as U+FFFD from a JSON string.)
std::string typed(const std::string& t) {
    // Empty text is not plain either: a bare 'text' line is refused by parseScript, so it is
    // written as a pair of quotes. The test for it comes first because front and back need a
    // character.
    const bool plain = !t.empty() && t.front() != ' ' && t.front() != '\t' && t.back() != ' ' &&
                       t.back() != '\t' && t.front() != '"' && t.find_first_of("\r\n") == std::string::npos;
    return plain ? t : nlohmann::json(t).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Options next to --replay: outputs only. The value-taking ones are marked.
const std::map<std::string, bool>& outputOptions() {
    // The flag tells replayArguments whether the option needs a value. --replay is listed too, so
    // that the lookup accepts it before it is picked out.
    static const std::map<std::string, bool> o = {
        {"--frames", true},  {"--dump-tree", true}, {"--dump-state", true}, {"--screenshot", true},
        {"--report", true},  {"--record", true},    {"--assets", true},     {"--verbose", false},
        {"--no-gpu", false}, {"--replay", true},
    };
    return o;
}

} // namespace

// Goes over the text twice: the loop collects the marked lines, then parseScript gets the whole
// text, so the line numbers in its errors fit the file. Marks count wherever they stand, which is
// how the closing --frames line is found. A second stores line replaces the first; without one,
// stores stays unset.
ReplayFile parseReplay(const std::string& text, const std::string& name) {
    ReplayFile r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(OPTION_MARK, 0) != 0) continue;
        std::string rest = line.substr(3);
        if (rest.rfind(STORES, 0) == 0) {
            std::string json = rest.substr(7);
            if (!nlohmann::json::accept(json))
                throw UsageError(name + ":" + std::to_string(lineNo) + ": the stores are not JSON");
            r.stores = json;
        } else if (rest.rfind("--", 0) == 0) {
            r.options.push_back(rest);
        } else {
            throw UsageError(name + ":" + std::to_string(lineNo) +
                             ": expected '#! --OPTION' or '#! stores JSON'");
        }
    }
    r.events = parseScript(text, name);
    return r;
}

ReplayFile loadReplay(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UsageError("--replay: cannot read '" + file + "'");
    std::ostringstream text;
    text << in.rdbuf();
    return parseReplay(text.str(), file);
}

std::vector<std::string> replayArguments(const std::vector<std::string>& commandLine) {
    std::string file;
    std::vector<std::string> own;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        std::string arg = commandLine[i];
        const auto eq = arg.find('=');
        // Splits '--frames=100' into '--frames' and '100'. An argument without '=' is looked up
        // whole and takes its value, if it needs one, from the next argument.
        const std::string option =
            arg.rfind("--", 0) == 0 && eq != std::string::npos ? arg.substr(0, eq) : arg;
        auto known = outputOptions().find(option);
        if (known == outputOptions().end())
            throw UsageError(arg + ": a replay takes its game options from the replay file; next to --replay "
                                   "only outputs may be asked for");
        std::string value;
        if (known->second) {
            if (eq != std::string::npos)
                value = arg.substr(eq + 1);
            else if (i + 1 < commandLine.size())
                value = commandLine[++i];
            else
                throw UsageError(option + ": a value is missing");
        }
        if (option == "--replay") {
            if (!file.empty()) throw UsageError("--replay: given twice");
            file = value;
            continue;
        }
        own.push_back(option);
        if (known->second) own.push_back(value);
    }
    ReplayFile r = loadReplay(file);
    std::vector<std::string> args = r.options;
    // The events, not a pilot or a window, are the input: a replay runs headless.
    args.push_back("--headless");
    // The command line's own options follow those of the file: with a recorded --frames=3000 and
    // '--frames 100' beside --replay, the list holds both, 100 last.
    args.insert(args.end(), own.begin(), own.end());
    args.push_back("--replay=" + file);
    return args;
}

// Seed, start level and analytics are tested for being set, not for their value, so seed 0 and
// analytics off are written too. The frame count is not known yet at this point; Recorder::finish
// adds it.
std::vector<std::string> recordedOptions(const Options& o) {
    std::vector<std::string> out;
    if (o.headless) out.push_back("--headless");
    if (o.noGpu) out.push_back("--no-gpu");
    if (o.virtualClock) out.push_back("--virtual-clock");
    out.push_back("--size=" + std::to_string(o.width) + "x" + std::to_string(o.height));
    if (!o.lang.empty()) out.push_back("--lang=" + o.lang);
    if (o.seed) out.push_back("--seed=" + std::to_string(*o.seed));
    if (o.startLevel)
        out.push_back("--start-level=" + std::to_string(o.startLevel->first) + "," +
                      std::to_string(o.startLevel->second));
    if (!o.ship.empty()) out.push_back("--ship=" + o.ship);
    if (o.autoplay) out.push_back("--autoplay");
    if (o.analytics) out.push_back(std::string("--analytics=") + (*o.analytics ? "on" : "off"));
    return out;
}

std::optional<std::string> scriptLine(long long frame, const platform::PlatformEvent& e) {
    using T = platform::PlatformEvent::Type;
    const std::string f = std::to_string(frame) + " ";
    switch (e.type) {
    case T::KeyDown:
        return f + "key " + std::to_string(e.code);
    case T::KeyUp:
        return f + "keyup " + std::to_string(e.code);
    case T::PointerDown:
        return f + "down " + position(e.x, e.y);
    case T::PointerMove:
        return f + "move " + position(e.x, e.y);
    case T::PointerUp:
        return f + "up " + position(e.x, e.y);
    case T::TouchBegin:
        return f + "touch-begin " + std::to_string(e.code) + " " + position(e.x, e.y);
    case T::TouchMove:
        return f + "touch-move " + std::to_string(e.code) + " " + position(e.x, e.y);
    case T::TouchEnd:
        return f + "touch-end " + std::to_string(e.code) + " " + position(e.x, e.y);
    case T::Activate:
        return f + "activate";
    case T::Deactivate:
        return f + "deactivate";
    case T::TextInput:
        return f + "text " + typed(e.text);
    case T::Resize:
        // The size is cut to whole numbers and, unlike a position, does not go through the screen
        // fit.
        return f + "resize " + std::to_string(static_cast<int>(e.x)) + " " +
               std::to_string(static_cast<int>(e.y));
    case T::CloseRequest:
        return f + "close";
    case T::Action:
        // An action's text is used as the script event itself, so only the frame goes in front of
        // it.
        if (e.text.empty()) return std::nullopt;
        return f + e.text;
    }
    return std::nullopt;
}

std::string scriptLine(const ScriptEvent& e) {
    using T = ScriptEvent::Type;
    std::string s = std::to_string(e.frame) + " ";
    // A ScriptEvent already holds logical units, so its numbers are written without the conversion
    // that the overload above needs.
    auto at = [&] { return number(e.x) + " " + number(e.y); };
    switch (e.type) {
    case T::Click:
        return s + "click " + at();
    case T::Down:
        return s + "down " + at();
    case T::Move:
        return s + "move " + at();
    case T::Up:
        return s + "up " + at();
    case T::Key:
        return s + "key " + std::to_string(e.code);
    case T::KeyUp:
        return s + "keyup " + std::to_string(e.code);
    case T::TouchBegin:
        return s + "touch-begin " + std::to_string(e.code) + " " + at();
    case T::TouchMove:
        return s + "touch-move " + std::to_string(e.code) + " " + at();
    case T::TouchEnd:
        // The position is left out when the event had none; otherwise it would read back as an end
        // at a real place.
        return s + "touch-end " + std::to_string(e.code) + (e.hasPosition ? " " + at() : std::string());
    case T::Deactivate:
        return s + "deactivate";
    case T::Activate:
        return s + "activate";
    case T::LoseContext:
        return s + "lose-context";
    case T::Call:
        return s + "call " + e.path;
    case T::Text:
        return s + "text " + typed(e.path);
    case T::Resize:
        return s + "resize " + number(e.x) + " " + number(e.y);
    case T::Close:
        return s + "close";
    case T::Clock:
        return s + "clock " + number(e.x);
    case T::Kill:
        return s + "kill";
    case T::Crash:
        return s + "crash";
    }
    return s;
}

Recorder::Recorder(const std::string& file, const Options& options, const std::string& stores) : file_(file) {
    // Binary mode keeps the line ends as written, and an existing file is emptied.
    out_ = std::fopen(file.c_str(), "wb");
    if (!out_) throw UsageError("--record: cannot write '" + file + "'");
    std::string head = "# vellorum replay (build/release/vellorum --replay FILE plays it back)\n";
    for (const std::string& o : recordedOptions(options))
        head += OPTION_MARK + o + "\n";
    // The stores text has to be a single line: parseReplay takes the mark and its JSON from one
    // line, and whatever follows a break would be read as script.
    head += std::string(OPTION_MARK) + STORES + stores + "\n";
    std::fputs(head.c_str(), out_);
    // Flushed at once, so that a run that dies in its first frame still leaves its options and
    // stores behind.
    std::fflush(out_);
}

Recorder::~Recorder() {
    // Adds no closing line. Without a call to finish the file has no frame count, which
    // parseReplay accepts.
    if (out_) std::fclose(out_);
}

void Recorder::event(long long frame, const platform::PlatformEvent& e) {
    if (!out_ || finished_) return;
    if (std::optional<std::string> line = scriptLine(frame, e)) {
        *line += '\n';
        std::fputs(line->c_str(), out_);
    }
}

void Recorder::clock(long long frame, double ms) {
    if (out_ && !finished_) std::fprintf(out_, "%lld clock %s\n", frame, number(ms).c_str());
}

void Recorder::endFrame() {
    // Flushing once per frame instead of per event: an abrupt end can cost lines of the current
    // frame, but not those of frames already ended.
    if (out_) std::fflush(out_);
}

void Recorder::finish(long long frames) {
    if (!out_ || finished_) return;
    // From here on event and clock write nothing, which keeps the frame count the last line, and a
    // second call to finish has no effect.
    finished_ = true;
    std::fprintf(out_, "%s--frames=%lld\n", OPTION_MARK, frames);
    std::fflush(out_);
}

} // namespace harness
