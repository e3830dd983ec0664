/*
 * Reads a script, one event per line, into a list ordered by frame. Each line is split into words:
 * the frame, the event name, which is looked up in a table of shapes, and the arguments, which are
 * checked against that shape. Call and text take the rest of the line instead, and clock takes a
 * single time. The first bad line ends the reading with a UsageError that names the place, so a
 * caller gets the whole script or nothing.
 */
#include "harness/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "harness/Options.h"

namespace harness {

namespace {

// The bounds count the words after the event name; usage is quoted in the error when the count is
// wrong.
struct Shape {
    ScriptEvent::Type type;
    int minArgs;
    int maxArgs;
    const char* usage;
};

const std::map<std::string, Shape>& shapes() {
    using T = ScriptEvent::Type;
    // For call and text the bounds are not consulted, since parseScript takes the rest of their
    // line before it counts. touch-end is the one entry whose bounds differ.
    static const std::map<std::string, Shape> table = {
        {"click", {T::Click, 2, 2, "click X Y"}},
        {"down", {T::Down, 2, 2, "down X Y"}},
        {"move", {T::Move, 2, 2, "move X Y"}},
        {"up", {T::Up, 2, 2, "up X Y"}},
        {"key", {T::Key, 1, 1, "key CODE"}},
        {"keyup", {T::KeyUp, 1, 1, "keyup CODE"}},
        {"touch-begin", {T::TouchBegin, 3, 3, "touch-begin ID X Y"}},
        {"touch-move", {T::TouchMove, 3, 3, "touch-move ID X Y"}},
        {"touch-end", {T::TouchEnd, 1, 3, "touch-end ID [X Y]"}},
        {"deactivate", {T::Deactivate, 0, 0, "deactivate"}},
        {"activate", {T::Activate, 0, 0, "activate"}},
        {"lose-context", {T::LoseContext, 0, 0, "lose-context"}},
        {"call", {T::Call, 1, 1, "call PATH"}},
        {"text", {T::Text, 1, 1, "text TEXT"}},
        {"resize", {T::Resize, 2, 2, "resize W H"}},
        {"close", {T::Close, 0, 0, "close"}},
        {"clock", {T::Clock, 1, 1, "clock MS"}},
        {"kill", {T::Kill, 0, 0, "kill"}},
        {"crash", {T::Crash, 0, 0, "crash"}},
    };
    return table;
}

bool parseInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // The whole word has to be used up: '12x' stops at the x and is refused.
    return !s.empty() && ec == std::errc() && p == end;
}

bool parseReal(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // from_chars also reads 'inf' and 'nan', which the last test keeps out of positions and times.
    return !s.empty() && ec == std::errc() && p == end && std::isfinite(out);
}

} // namespace

std::vector<ScriptEvent> parseScript(const std::string& text, const std::string& name) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Always throws, so the code after a failed check can rely on the condition, as the use of
        // the table entry does below.
        auto fail = [&](const std::string& what) {
            throw UsageError(name + ":" + std::to_string(lineNo) + ": " + what + " in '" + raw + "'");
        };
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;

        ScriptEvent e;
        e.line = lineNo;
        if (!parseInt(w[0], e.frame) || e.frame < 0) fail("the frame must be a whole number of at least 0");
        if (w.size() < 2) fail("an event is missing");
        auto it = shapes().find(w[1]);
        if (it == shapes().end()) fail("unknown event '" + w[1] + "'");
        const Shape& shape = it->second;
        e.type = shape.type;
        std::vector<std::string> args(w.begin() + 2, w.end());

        if (e.type == ScriptEvent::Type::Call || e.type == ScriptEvent::Type::Text) {
            // The path or text is the rest of the line (keep what is there).
            const bool isCall = e.type == ScriptEvent::Type::Call;
            // The first match is the event name itself, because the frame before it has already
            // been checked to be a number and holds no letters. Both names have four letters,
            // hence the 4 below.
            auto pos = raw.find(isCall ? "call" : "text");
            std::string rest = raw.substr(pos + 4);
            // Carriage returns at its ends belong to the line (as one ending it does), not to it.
            auto first = rest.find_first_not_of(" \t\r");
            if (first == std::string::npos) fail(isCall ? "expected 'call PATH'" : "expected 'text TEXT'");
            rest = rest.substr(first);
            auto last = rest.find_last_not_of(" \t\r");
            e.path = rest.substr(0, last + 1);
            // Typed text that the line cannot hold as it is (spaces at an end, control
            // characters) stands as a JSON string.
            if (!isCall && e.path.size() >= 2 && e.path.front() == '"' && e.path.back() == '"') {
                // Parsing without exceptions yields a discarded value on bad JSON, which is not a
                // string either, so both cases end in the same error with its line number.
                nlohmann::json j = nlohmann::json::parse(e.path, nullptr, false);
                if (!j.is_string()) fail("the quoted text is not a JSON string");
                e.path = j.get<std::string>();
            }
            events.push_back(e);
            continue;
        }
        int n = static_cast<int>(args.size());
        // The last test refuses a touch-end with an id and only one coordinate: 'touch-end 1 5'
        // has n = 2, which lies within the bounds 1 to 3.
        if (n < shape.minArgs || n > shape.maxArgs || (shape.minArgs != shape.maxArgs && n == 2))
            fail(std::string("expected '") + shape.usage + "'");
        std::size_t next = 0;
        bool idFirst = e.type == ScriptEvent::Type::Key || e.type == ScriptEvent::Type::KeyUp ||
                       e.type == ScriptEvent::Type::TouchBegin || e.type == ScriptEvent::Type::TouchMove ||
                       e.type == ScriptEvent::Type::TouchEnd;
        if (e.type == ScriptEvent::Type::Clock) {
            if (!parseReal(args[0], e.x) || e.x < 0) fail("'" + args[0] + "' is not a time in milliseconds");
            events.push_back(e);
            continue;
        }
        if (idFirst) {
            long long code = 0;
            // The upper bound is the largest 32-bit int, checked before the cast so that the code
            // cannot change its value.
            if (!parseInt(args[0], code) || code < 0 || code > 0x7fffffff)
                fail("'" + args[0] + "' is not a key code or touch id");
            e.code = static_cast<int>(code);
            next = 1;
        }
        // Whatever follows the id is a position if it is a pair. 'touch-end 3 10 20' leaves 3 - 1
        // = 2 words and sets hasPosition; 'touch-end 3' leaves none. The width and height of a
        // resize come through here as x and y.
        if (args.size() - next == 2) {
            if (!parseReal(args[next], e.x) || !parseReal(args[next + 1], e.y))
                fail("'" + args[next] + " " + args[next + 1] + "' is not a position");
            e.hasPosition = true;
        }
        events.push_back(e);
    }
    // Lines may stand in any order of frames. The sort has to be stable, so that events of the
    // same frame, such as a down and its up, keep their order in the file.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

std::vector<ScriptEvent> loadScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UsageError("--script: cannot read '" + file + "'");
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str(), file);
}

} // namespace harness
