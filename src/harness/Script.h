// Scripted input of a headless run: one event a line, "FRAME EVENT ARGS", positions in logical
// units. Blank lines and lines starting with '#' are ignored.
#pragma once

#include <string>
#include <vector>

namespace harness {

struct ScriptEvent {
    enum class Type {
        Click, // press and release at one point
        Down,
        Move,
        Up,
        Key, // key press (code)
        KeyUp,
        TouchBegin, // id, x, y
        TouchMove,
        TouchEnd, // id, optionally x, y (else where the touch last was)
        Deactivate,
        Activate,
        LoseContext,
        Call,   // a call path run from the current scene
        Text,   // typed text (the rest of the line, UTF-8; or a JSON string)
        Resize, // the window's drawable area changed: x, y are the new width and height in pixels
        Close,  // the window's close button
        Clock,  // this frame's clock reads x milliseconds (virtual clock: a replay of a real-clock run)
        Kill,   // the process ends at once, writing nothing more (as kill -9 ends it)
        Crash,  // the game dies on a bad memory access (SIGSEGV), as a fault in its code would
    };
    long long frame = 0;
    Type type = Type::Click;
    int code = 0; // key code or touch id
    double x = 0;
    double y = 0;
    bool hasPosition = false;
    std::string path; // Call: the call path; Text: the typed text
    int line = 0;     // line number in the script, from 1
};

// Parses a script. Throws UsageError "NAME:LINE: what is wrong" on the first malformed line.
// The events come back ordered by frame, lines of one frame in file order.
std::vector<ScriptEvent> parseScript(const std::string& text, const std::string& name = "script");

// Reads and parses a script file. Throws UsageError when it cannot be read or is malformed.
std::vector<ScriptEvent> loadScript(const std::string& file);

} // namespace harness
