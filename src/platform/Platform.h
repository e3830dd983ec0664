// The device the game runs on: a window (or none), display frames, a millisecond clock, focus,
// input, the hardware render context, the device language, keep-awake, the browser and a random
// source. The engine sees only this interface; SDL lives below it in platform/sdl/.
//
// Everything the platform reports is delivered to one PlatformListener, between display frames
// and in the order it happened: first the queued notifications (input, focus, context creation or
// error, quit), then onFrame(). Nothing is ever delivered during onFrame().
//
// Coordinates of pointer and touch notifications are device pixels of the window's drawable area
// (the same pixels as the back buffer), origin top left.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace platform {

class RenderContext; // platform/RenderContext.h

// Key codes handed to the listener: the common desktop key codes.
namespace key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Pause = 19;
inline constexpr int CapsLock = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;  // Digit0 + n for the digit n
inline constexpr int A = 65;       // A + n for the n-th letter, upper-case codes
inline constexpr int Keypad0 = 96; // Keypad0 + n for keypad digit n
inline constexpr int F1 = 112;     // F1 + n - 1 for F1..F12
inline constexpr int F11 = 122;
// The device's back key (phones). It is a code of its own; the stage treats it like Escape.
inline constexpr int Back = 16777238;
} // namespace key

// Where a notification goes. Every member has an empty default.
class PlatformListener {
  public:
    virtual ~PlatformListener() = default;

    // One display frame.
    virtual void onFrame() {}

    // The application came to the foreground (focus gained, restored) / went to the background
    // (focus lost, minimised).
    virtual void onActivate() {}
    virtual void onDeactivate() {}

    virtual void onKeyDown(int /*code*/) {}
    virtual void onKeyUp(int /*code*/) {}
    // Text typed by the user (UTF-8: one or more characters as the keyboard or input method made
    // them), apart from the key codes above; never control characters.
    virtual void onTextInput(const std::string& /*text*/) {}

    // Mouse, or the first finger of a touch (see below), in device pixels.
    virtual void onPointerDown(double /*x*/, double /*y*/) {}
    virtual void onPointerMove(double /*x*/, double /*y*/) {}
    virtual void onPointerUp(double /*x*/, double /*y*/) {}

    // Individual touch points with the device's finger ids. The first finger that touches while
    // no other finger is down is the primary one: it is also delivered as the pointer, in the
    // order pointer down then touch begin, touch move then pointer move, pointer up then touch
    // end. Mouse notifications that the system makes up from touches are never delivered, so one
    // tap is one pointer press and one touch, not two presses.
    virtual void onTouchBegin(int /*id*/, double /*x*/, double /*y*/) {}
    virtual void onTouchMove(int /*id*/, double /*x*/, double /*y*/) {}
    virtual void onTouchEnd(int /*id*/, double /*x*/, double /*y*/) {}

    // Answer to requestContext(): a new render context (the listener keeps it), or an error text.
    virtual void onContextCreated(std::shared_ptr<RenderContext> /*context*/) {}
    virtual void onContextError(const std::string& /*message*/) {}

    // The drawable area changed size (window resized, fullscreen toggled), in device pixels.
    virtual void onResize(int /*width*/, int /*height*/) {}

    // The user asked to close the window. The default listener does nothing; the engine answers
    // with its orderly quit.
    virtual void onCloseRequest() {}
};

// A queued notification. Back ends turn their system events into these; the harness posts its
// scripted input the same way.
struct PlatformEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        Activate,
        Deactivate,
        Resize,
        CloseRequest,
        Action,    // runs `action` when delivered (the harness's own steps between other events)
        TextInput, // typed text in `text`
    };
    PlatformEvent() = default;
    explicit PlatformEvent(Type t, int c = 0, double px = 0, double py = 0)
        : type(t), code(c), x(px), y(py) {}

    Type type = Type::KeyDown;
    int code = 0; // key code, or finger id for touches
    double x = 0; // device pixels; for Resize the new width and height
    double y = 0;
    std::function<void()> action;
    std::string text; // TextInput: UTF-8. Action: its scripted form ("call PATH", "lose-context"), if any
};

// How the render context is made.
enum class ContextKind {
    Gpu,       // OpenGL ES 2.0 through SDL (an offscreen EGL surface when headless)
    Recording, // no GPU at all: a recording context that keeps every call
    Never,     // requests are never answered (tests of the engine's waiting)
    Failing,   // every request is answered with a context error (tests)
};

struct PlatformOptions {
    bool headless = false;     // no visible window, no system input, null sound
    bool virtualClock = false; // the clock advances by one logic step per display frame
    int width = 750;           // window / device size in pixels
    int height = 480;
    ContextKind context = ContextKind::Gpu;
    std::optional<std::uint64_t> seed; // random source seed; none: seeded from the system
    std::string language;              // device language code; empty: from the system
    std::string title = "Vellorum";
};

class Platform {
  public:
    virtual ~Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    void setListener(PlatformListener* listener) { listener_ = listener; }
    PlatformListener* listener() const { return listener_; }

    // --- frames
    // One display frame: advance the clock (virtual clock), gather system events, deliver every
    // queued notification, then onFrame(). Returns false once quit() has been asked for.
    bool runFrame();
    // Runs display frames until quit() (or until maxFrames frames when maxFrames >= 0). Returns
    // the exit status given to quit(), 0 when the frame count ran out.
    int run(long long maxFrames = -1);
    long long frameCount() const { return frames_; }

    // Milliseconds since an arbitrary start. It reads the same all through one display frame: the
    // time the frame began. With the virtual clock it advances by one logic step a frame.
    virtual double now() const = 0;
    // Virtual clock only: the next frame's clock reads this instead of one step more (a replay of
    // a run on the real clock). Ignored by a real clock.
    virtual void setNextFrameTime(double /*ms*/) {}

    // Application exit: runFrame() returns false from now on.
    void quit(int status = 0);
    bool quitRequested() const { return quit_; }
    int exitStatus() const { return exitStatus_; }

    // --- notifications
    // Queues a notification; it is delivered before the next onFrame(). Pointer and touch
    // positions are in device pixels.
    void post(const PlatformEvent& event);
    // Sees every notification just before it is delivered, with the index of the display frame
    // that delivers it (0 for the first): the input log of --record.
    using EventTap = std::function<void(long long frame, const PlatformEvent&)>;
    void setEventTap(EventTap tap) { tap_ = std::move(tap); }

    // --- the stage and the hardware layer
    // The drawable size in device pixels.
    virtual int stageWidth() const = 0;
    virtual int stageHeight() const = 0;
    // Colour shown around the hardware layer (0xRRGGBB).
    virtual void setStageColor(std::uint32_t rgb) { stageColor_ = rgb; }
    std::uint32_t stageColor() const { return stageColor_; }
    // Top-left corner of the hardware layer (the back buffer) on the stage, in device pixels.
    virtual void placeLayer(double x, double y) {
        layerX_ = x;
        layerY_ = y;
    }
    double layerX() const { return layerX_; }
    double layerY() const { return layerY_; }
    virtual void toggleFullscreen() {}
    virtual bool fullscreen() const { return false; }

    // Asks for a hardware render context. The answer (onContextCreated or onContextError) comes
    // between display frames. The previous context, if any, is disposed first.
    virtual void requestContext() = 0;

    // --- device services
    virtual std::string language() const = 0;
    // Keep the display awake (true) or let the device idle normally (false).
    virtual void setKeepAwake(bool on) { keepAwake_ = on; }
    bool keepAwake() const { return keepAwake_; }
    // Opens the address in the browser. Returns false when it could not be opened.
    virtual bool openURL(const std::string& url, const std::string& window = "_blank") = 0;
    // The last addresses asked for (newest last), for the harness and tests.
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // The game cannot go on (it could not start): says so where the player looks. A window shows
    // the text in a message box; headless, nothing more is shown (the game also writes it to
    // standard error). The texts shown so far are kept for the harness and tests.
    virtual void showFatalError(const std::string& text) { fatalErrors_.push_back(text); }
    const std::vector<std::string>& fatalErrors() const { return fatalErrors_; }

    // The platform's own uniform random numbers in [0, 1). Seedable so headless runs repeat.
    double random();
    void seedRandom(std::uint64_t seed) { random_.seed(seed); }

  protected:
    Platform() = default;

    // Back end: advance the virtual clock (if any), then turn system events into post() calls.
    virtual void beginFrame() = 0;
    // Back end: deliver answers to context requests (called while delivering notifications).
    virtual void deliverContextAnswers() = 0;
    void recordOpenedURL(const std::string& url) { openedURLs_.push_back(url); }

  private:
    void deliver(const PlatformEvent& event);

    PlatformListener* listener_ = nullptr;
    EventTap tap_;
    std::vector<PlatformEvent> queue_;
    std::vector<PlatformEvent> delivering_; // the events of the frame being delivered
    int deliveringDepth_ = 0;
    long long frames_ = 0;
    bool quit_ = false;
    int exitStatus_ = 0;
    std::uint32_t stageColor_ = 0;
    double layerX_ = 0;
    double layerY_ = 0;
    bool keepAwake_ = false;
    std::vector<std::string> openedURLs_;
    std::vector<std::string> fatalErrors_;
    std::mt19937_64 random_{1};
    int primaryFinger_ = -1;
    int fingersDown_ = 0;
};

// Makes the platform for these options (SDL window, hidden offscreen window, or no video at all
// with the recording context). Throws std::runtime_error when the system refuses.
std::unique_ptr<Platform> createPlatform(const PlatformOptions& options);

// The platform's debug log. Silent unless a sink is set (the game's --verbose sets one that
// writes to standard error).
void debugLog(const std::string& line);
void setDebugLogSink(std::function<void(const std::string&)> sink);
// Problems of the game's data or content, and a start that fails: never silent. They go to the
// problem sink when one is set (the harness records them and writes them to standard error),
// else to standard error as "vellorum: LINE".
void problemLog(const std::string& line);
void setProblemLogSink(std::function<void(const std::string&)> sink);

} // namespace platform
