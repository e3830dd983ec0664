// The application object of the engine: it waits until it is on screen, reads the game's data,
// obtains the render context, fits the 750 x 480 logical screen to the device and drives the game
// from one per-frame handler (fixed logic steps of 1/60 s, at most three per display frame, then
// one render). It also handles going to the background and back, loss of the render context and
// orderly termination. There is exactly one; its state is process-wide.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/system/State.h"
#include "platform/Platform.h"

namespace platform {
class RenderContext;
}

namespace engine {

class MEngine : public platform::PlatformListener {
  public:
    // --- constants
    static constexpr int W = 750;
    static constexpr int H = 480;
    static constexpr int fps = 60;
    static constexpr double fps_inv = 1000.0 / 60.0; // 16.666666666666668
    static constexpr double PI2 = 6.283185307179586;
    static constexpr double ASPECT = 750.0 / 480.0; // 1.5625
    // Display frames a context request may wait, counted over the whole run.
    static constexpr int CONTEXT_WAIT_LIMIT = 160;

    // The frame loop's exception guards: what was running when an exception was caught.
    enum class Guard { Step, Render, SetUp, Input, Quit };
    static constexpr int GUARDS = 5;

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        MEngine* instance = nullptr;
        bool active = true;
        double sizeMultiplier = 1;
        double XSHIFT = 0;
        double YSHIFT = 0;
        double mouseX = 0;
        double mouseY = 0;
        int keyPresed = -1;
        double _time = 0;
        int skipLimit = 0;
        double slowMotionLevel = 1;
        double slowMotionCounter = 0;
        int delayToInit = 0;
        bool firstCall = true;
        int contextWiteCounter = 0;
        double _width = 0;
        double _height = 0;
        int bufferW = 0;
        int bufferH = 0;
        std::function<void()> onContextCreatedCallback;
        std::function<void()> onDeactivateCallBack;
        std::function<void()> onActivateCallBack;
        std::string filtring = "linear";
        std::string c_text;
        std::string c_greest;
        std::string c_classes;
        std::string c_sounds;
        std::string c_reflections;
        std::string c_sceneslib;
        std::string c_objectslib;
        std::string c_fonts;
        long long caughtExceptions = 0;
        std::array<long long, GUARDS> caughtBy{}; // per Guard
        std::string firstCaught;                  // "where: message" of the first one
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(MEngine)

    static inline auto& instance = st.instance;
    static inline auto& active = st.active;
    static inline auto& sizeMultiplier = st.sizeMultiplier;
    static inline auto& XSHIFT = st.XSHIFT;
    static inline auto& YSHIFT = st.YSHIFT;
    static inline auto& mouseX = st.mouseX;
    static inline auto& mouseY = st.mouseY;
    static inline auto& keyPresed = st.keyPresed;
    static inline auto& _time = st._time;
    static inline auto& skipLimit = st.skipLimit;
    static inline auto& slowMotionLevel = st.slowMotionLevel;
    static inline auto& slowMotionCounter = st.slowMotionCounter;
    static inline auto& delayToInit = st.delayToInit;
    static inline auto& firstCall = st.firstCall;
    static inline auto& contextWiteCounter = st.contextWiteCounter;
    static inline auto& _width = st._width;
    static inline auto& _height = st._height;
    static inline auto& bufferW = st.bufferW;
    static inline auto& bufferH = st.bufferH;
    static inline auto& onContextCreatedCallback = st.onContextCreatedCallback;
    static inline auto& onDeactivateCallBack = st.onDeactivateCallBack;
    static inline auto& onActivateCallBack = st.onActivateCallBack;
    static inline auto& filtring = st.filtring;

    // The eight data texts, handed over by the application class before initialisation.
    static inline auto& c_text = st.c_text;
    static inline auto& c_greest = st.c_greest;
    static inline auto& c_classes = st.c_classes;
    static inline auto& c_sounds = st.c_sounds;
    static inline auto& c_reflections = st.c_reflections;
    static inline auto& c_sceneslib = st.c_sceneslib;
    static inline auto& c_objectslib = st.c_objectslib;
    static inline auto& c_fonts = st.c_fonts;

    // The engine lives on this platform (which outlives it) and subscribes itself to it.
    explicit MEngine(platform::Platform& platform);
    ~MEngine() override;
    MEngine(const MEngine&) = delete;
    MEngine& operator=(const MEngine&) = delete;

    static platform::Platform* platform() { return instance ? instance->platform_ : nullptr; }
    // The current render context, or nullptr.
    static platform::RenderContext* renderContext();

    // --- operations
    // Run once at the end of the first render-context set-up.
    virtual void init() {}
    // Run by onTerminateInner before the platform exit.
    virtual void onTerminate() {}
    // Orderly quit: flush the stores, onTerminate, the stage's exit callback, platform exit.
    void onTerminateInner();
    static void resetTimer();
    static void slowMotion(double level = 0.08);
    static void updateKeepAvake();
    // Raw device pixels to the logical pointer (only while the pointer is pressed).
    static void updateMousePos(double rawX, double rawY);
    void resizeScreen(double deviceWidth, double deviceHeight);
    static void debugOut(const std::string& text);
    // Exceptions the frame loop caught so far in this run: all of them, and those of one guard.
    static inline auto& caughtExceptions = st.caughtExceptions;
    static long long caught(Guard guard) { return st.caughtBy[static_cast<size_t>(guard)]; }
    // One line for the end of a run: "3 exceptions caught (2 in logic steps, 1 in input); the
    // first: logic step: MESSAGE"; empty when none was caught.
    static std::string caughtSummary();
    static void debugCLS() {}
    // Disposes the current render context, so that the loss path runs.
    void imitateContextLose();

    // Where the engine stands in its life (see the state table in the docs of each member).
    enum class Phase { Constructed, CountingFrames, WaitingForContext, Running, Ended };
    Phase phase() const { return phase_; }
    bool ended() const { return phase_ == Phase::Ended; }

    // --- platform notifications
    void onFrame() override;
    void onActivate() override;
    void onDeactivate() override;
    void onKeyDown(int code) override;
    void onTextInput(const std::string& text) override;
    void onKeyUp(int code) override;
    void onPointerDown(double x, double y) override;
    void onPointerMove(double x, double y) override;
    void onPointerUp(double x, double y) override;
    void onTouchBegin(int id, double x, double y) override;
    void onTouchMove(int id, double x, double y) override;
    void onTouchEnd(int id, double x, double y) override;
    void onContextCreated(std::shared_ptr<platform::RenderContext> context) override;
    void onContextError(const std::string& message) override;
    void onResize(int width, int height) override;
    void onCloseRequest() override;

    // Exception handling of the frame loop: the exception is counted under its guard and its
    // message goes to debugOut (set-up failures, which are problems of the game's data, also to
    // standard error); nothing else happens, the game goes on.
    // Returns the line it reported ("where: message").
    static std::string handleException(std::exception_ptr error, Guard guard, const char* where);
    // The first render-context set-up failed, so the game cannot start: says so on standard error
    // and to the player (Platform::showFatalError), and quits with status 1 instead of leaving a
    // black screen.
    void startFailed(const std::string& reason);

  private:
    enum class FrameHandler { None, Placement, ContextWait, Main };

    void placementHandler();
    void initEngine();
    void requestContext();
    void contextWaitHandler();
    void contextErrorHandling(const std::string* message);
    void contextCreated();
    void frameHandler();
    void logicStep();
    void modalDialogStep();
    void renderFrame();

    platform::Platform* platform_;
    std::shared_ptr<platform::RenderContext> context_;
    FrameHandler frameHandler_ = FrameHandler::None;
    Phase phase_ = Phase::Constructed;
    bool inputListening_ = false;
    bool focusListening_ = false;
    bool creationListener_ = false;
    bool errorListener_ = false;
    bool contextEverCreated_ = false;
};

} // namespace engine
