/*
 * Runs the display frames and routes queued events to the one listener, with process-wide sinks
 * for debug and problem lines beside it. post() only appends to queue_; runFrame() takes that list
 * over, passes each event to deliver(), then lets the back end answer context requests and calls
 * onFrame(). quit() just sets a flag, which is tested between these steps, so a handler that quits
 * still returns normally.
 */
#include "platform/Platform.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {
// A function-local static is built on first use, so a line can be logged even while other static
// objects are being constructed.
std::function<void(const std::string&)>& logSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
std::function<void(const std::string&)>& problemSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
} // namespace

void debugLog(const std::string& line) {
    if (logSink()) logSink()(line);
}

void setDebugLogSink(std::function<void(const std::string&)> sink) {
    logSink() = std::move(sink);
}

void problemLog(const std::string& line) {
    if (problemSink())
        problemSink()(line);
    else
        std::fprintf(stderr, "vellorum: %s\n", line.c_str());
}

void setProblemLogSink(std::function<void(const std::string&)> sink) {
    problemSink() = std::move(sink);
}

bool Platform::runFrame() {
    if (quit_) return false;
    ++frames_;
    beginFrame();
    // Deliver what is queued now; what a handler posts meanwhile waits for the next frame.
    // Two lists in turn, so that a steady run of input needs no new memory (a frame run from
    // inside a handler takes a list of its own).
    std::vector<PlatformEvent> nested;
    // The destructor lowers the depth even when a handler throws. Without that, later frames would
    // count as nested and stop using delivering_.
    struct Depth {
        int& d;
        ~Depth() { --d; }
    } depth{++deliveringDepth_};
    std::vector<PlatformEvent>& events = deliveringDepth_ == 1 ? delivering_ : nested;
    events.clear();
    // Handlers may post freely during the loop: push_back grows queue_, never the list being
    // walked.
    events.swap(queue_);
    for (const PlatformEvent& e : events) {
        // Events still undelivered when a handler quits are dropped by the clear() below, not
        // requeued.
        if (quit_) break;
        if (tap_) tap_(frames_ - 1, e);
        deliver(e);
    }
    events.clear();
    if (!quit_) deliverContextAnswers();
    if (!quit_ && listener_) listener_->onFrame();
    return !quit_;
}

int Platform::run(long long maxFrames) {
    // frames_ counts from the platform's creation, so maxFrames is a total: after 10 frames,
    // run(15) runs 5 more.
    while (maxFrames < 0 || frames_ < maxFrames) {
        if (!runFrame()) return exitStatus_;
    }
    return quit_ ? exitStatus_ : 0;
}

void Platform::quit(int status) {
    // The first call wins; a later quit() cannot change the exit status.
    if (quit_) return;
    quit_ = true;
    exitStatus_ = status;
}

void Platform::post(const PlatformEvent& event) {
    queue_.push_back(event);
}

double Platform::random() {
    // 53 random bits: uniform in [0, 1).
    return static_cast<double>(random_() >> 11) * (1.0 / 9007199254740992.0);
}

void Platform::deliver(const PlatformEvent& e) {
    using T = PlatformEvent::Type;
    PlatformListener* l = listener_;
    switch (e.type) {
    case T::Resize:
        if (l) l->onResize(static_cast<int>(e.x), static_cast<int>(e.y));
        return;
    case T::CloseRequest:
        if (l) l->onCloseRequest();
        return;
    case T::Action:
        if (e.action) e.action();
        return;
    case T::Activate:
        if (l) l->onActivate();
        return;
    case T::Deactivate:
        if (l) l->onDeactivate();
        return;
    case T::KeyDown:
        if (l) l->onKeyDown(e.code);
        return;
    case T::KeyUp:
        if (l) l->onKeyUp(e.code);
        return;
    case T::TextInput:
        if (l) l->onTextInput(e.text);
        return;
    case T::PointerDown:
        if (l) l->onPointerDown(e.x, e.y);
        return;
    case T::PointerMove:
        if (l) l->onPointerMove(e.x, e.y);
        return;
    case T::PointerUp:
        if (l) l->onPointerUp(e.x, e.y);
        return;
    case T::TouchBegin: {
        ++fingersDown_;
        bool primary = false;
        // With finger 5 down as primary, finger 6 is touch only. If 5 lifts while 6 stays, a new
        // finger 7 makes the count 2 and gets no pointer either; all must lift first.
        if (primaryFinger_ < 0 && fingersDown_ == 1) {
            primaryFinger_ = e.code;
            primary = true;
        }
        if (primary && l) l->onPointerDown(e.x, e.y);
        if (l) l->onTouchBegin(e.code, e.x, e.y);
        return;
    }
    case T::TouchMove:
        if (l) l->onTouchMove(e.code, e.x, e.y);
        if (e.code == primaryFinger_ && l) l->onPointerMove(e.x, e.y);
        return;
    case T::TouchEnd:
        if (fingersDown_ > 0) --fingersDown_;
        if (e.code == primaryFinger_) {
            // Cleared before the callbacks, so a frame run from inside onPointerUp already sees no
            // primary finger.
            primaryFinger_ = -1;
            if (l) l->onPointerUp(e.x, e.y);
        }
        if (l) l->onTouchEnd(e.code, e.x, e.y);
        return;
    }
}

} // namespace platform
