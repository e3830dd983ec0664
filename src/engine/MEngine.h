// The application object of the engine: it waits until it is on screen, reads the game's data,
// obtains the render context, fits the 750 x 480 logical screen to the device and drives the game
// from one per-frame handler (fixed logic steps of 1/60 s, at most three per display frame, then
// one render). It also handles going to the background and back, loss of the render context and
// orderly termination. There is exactly one; its state is process-wide.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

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

    // --- state (process-wide)
    static MEngine* instance;
    static bool active;
    static double sizeMultiplier;
    static double XSHIFT;
    static double YSHIFT;
    static double mouseX;
    static double mouseY;
    static int keyPresed;
    static double _time;
    static int skipLimit;
    static double slowMotionLevel;
    static double slowMotionCounter;
    static int delayToInit;
    static bool firstCall;
    static int contextWiteCounter;
    static double _width;
    static double _height;
    static int bufferW;
    static int bufferH;
    static std::function<void()> onContextCreatedCallback;
    static std::function<void()> onDeactivateCallBack;
    static std::function<void()> onActivateCallBack;
    static std::string filtring;

    // The eight data texts, handed over by the application class before initialisation.
    static std::string c_text;
    static std::string c_greest;
    static std::string c_classes;
    static std::string c_sounds;
    static std::string c_reflections;
    static std::string c_sceneslib;
    static std::string c_objectslib;
    static std::string c_fonts;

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
    // Exceptions the frame loop caught so far in this run.
    static inline long long caughtExceptions = 0;
    static void debugCLS() {}
    // Disposes the current render context, so that the loss path runs.
    void imitateContextLose();

    // Where the engine stands in its life (see the state table in the docs of each member).
    enum class Phase { Constructed, CountingFrames, WaitingForContext, Running, Ended };
    Phase phase() const { return phase_; }
    bool ended() const { return phase_ == Phase::Ended; }

    // Back to the initial process-wide state (for a fresh engine in the same process).
    static void resetStatics();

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

    // Exception handling of the frame loop: the message goes to debugOut, nothing else happens.
    static void handleException(std::exception_ptr error, const char* where);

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
