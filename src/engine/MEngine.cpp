#include "engine/MEngine.h"

#include <cmath>
#include <stdexcept>

#include "engine/Context.h"
#include "engine/MEngineLinks.h"
#include "engine/MStage.h"
#include "engine/system/Arith.h"
#include "engine/system/Keys.h"
#include "engine/system/TextInput.h"
#include "platform/Http.h"
#include "platform/RenderContext.h"

namespace engine {

namespace {
// The device's idle mode is a wish: a platform that refuses it changes nothing in the game.
void keepAwake(platform::Platform* p, bool on) {
    if (!p) return;
    try {
        p->setKeepAwake(on);
    } catch (...) {
    }
}
// Input and focus notifications get the guard that steps and renders have: a scene's press or
// key hook or a button callback that throws is reported and the game goes on.
template <class F> void guarded(const char* where, F&& f) {
    try {
        f();
    } catch (...) {
        MEngine::handleException(std::current_exception(), where);
    }
}

} // namespace

MEngine* MEngine::instance = nullptr;
bool MEngine::active = true;
double MEngine::sizeMultiplier = 1;
double MEngine::XSHIFT = 0;
double MEngine::YSHIFT = 0;
double MEngine::mouseX = 0;
double MEngine::mouseY = 0;
int MEngine::keyPresed = -1;
double MEngine::_time = 0;
int MEngine::skipLimit = 0;
double MEngine::slowMotionLevel = 1;
double MEngine::slowMotionCounter = 0;
int MEngine::delayToInit = 0;
bool MEngine::firstCall = true;
int MEngine::contextWiteCounter = 0;
double MEngine::_width = 0;
double MEngine::_height = 0;
int MEngine::bufferW = 0;
int MEngine::bufferH = 0;
std::function<void()> MEngine::onContextCreatedCallback;
std::function<void()> MEngine::onDeactivateCallBack;
std::function<void()> MEngine::onActivateCallBack;
std::string MEngine::filtring = "linear";
std::string MEngine::c_text;
std::string MEngine::c_greest;
std::string MEngine::c_classes;
std::string MEngine::c_sounds;
std::string MEngine::c_reflections;
std::string MEngine::c_sceneslib;
std::string MEngine::c_objectslib;
std::string MEngine::c_fonts;

void MEngine::resetStatics() {
    caughtExceptions = 0;
    instance = nullptr;
    active = true;
    sizeMultiplier = 1;
    XSHIFT = YSHIFT = 0;
    mouseX = mouseY = 0;
    keyPresed = -1;
    _time = 0;
    skipLimit = 0;
    slowMotionLevel = 1;
    slowMotionCounter = 0;
    delayToInit = 0;
    firstCall = true;
    contextWiteCounter = 0;
    _width = _height = 0;
    bufferW = bufferH = 0;
    onContextCreatedCallback = nullptr;
    onDeactivateCallBack = nullptr;
    onActivateCallBack = nullptr;
    filtring = "linear";
}

MEngine::MEngine(platform::Platform& platform) : platform_(&platform) {
    instance = this;
    delayToInit = 0;
    platform_->setListener(this);
    // The window is on screen from the start: the placement handler runs at once.
    placementHandler();
}

MEngine::~MEngine() {
    if (platform_ && platform_->listener() == this) platform_->setListener(nullptr);
    if (context_ && Context::context == context_.get()) Context::reset();
    if (instance == this) instance = nullptr;
}

platform::RenderContext* MEngine::renderContext() {
    return instance ? instance->context_.get() : nullptr;
}

void MEngine::debugOut(const std::string& text) {
    platform::debugLog(text);
}

void MEngine::handleException(std::exception_ptr error, const char* where) {
    ++caughtExceptions;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        debugOut(std::string(where) + ": " + e.what());
    } catch (...) {
        debugOut(std::string(where) + ": unknown exception");
    }
}

// ---------------------------------------------------------------- start-up

void MEngine::placementHandler() {
    if (phase_ == Phase::Constructed) {
        phase_ = Phase::CountingFrames;
        try {
            platform_->setStageColor(0x000000);
        } catch (...) {
            // a stage that keeps its own colour changes nothing in the game
        }
        frameHandler_ = FrameHandler::Placement;
    }
    ++delayToInit;
    if (delayToInit > 6) {
        frameHandler_ = FrameHandler::None;
        initEngine();
    }
}

void MEngine::initEngine() {
    try {
        inputListening_ = true; // key and pointer flags, then the stage's routing
        links::connect();
        focusListening_ = true;
        _width = platform_->stageWidth();
        _height = platform_->stageHeight();
        active = true;
        MStage::init();
        requestContext();
    } catch (...) {
        handleException(std::current_exception(), "engine initialisation");
        contextErrorHandling(nullptr);
    }
}

void MEngine::requestContext() {
    phase_ = Phase::WaitingForContext;
    frameHandler_ = FrameHandler::ContextWait;
    if (!creationListener_) {
        creationListener_ = true;
        errorListener_ = true;
        platform_->requestContext();
    }
}

void MEngine::contextWaitHandler() {
    ++contextWiteCounter;
    if (contextWiteCounter > CONTEXT_WAIT_LIMIT) {
        frameHandler_ = FrameHandler::None;
        contextErrorHandling(nullptr);
        errorListener_ = false;
    }
}

void MEngine::contextErrorHandling(const std::string* message) {
    if (!contextEverCreated_) {
        if (message)
            debugOut("Context error: " + *message);
        else
            debugOut("Context error: no render context");
        return;
    }
    // A context existed: without a new one the game cannot go on.
    errorListener_ = false;
    if (message) debugOut("Context error: " + *message);
    onTerminateInner();
}

void MEngine::onContextError(const std::string& message) {
    if (!errorListener_ || ended()) return;
    if (!contextEverCreated_) errorListener_ = false; // the first listener hears one error only
    contextErrorHandling(&message);
}

void MEngine::onContextCreated(std::shared_ptr<platform::RenderContext> context) {
    if (!creationListener_ || ended() || !context) return;
    context_ = std::move(context);
    contextCreated();
}

// The first set-up reads every data text; each later one (after a loss) only rebuilds what lives
// on the GPU.
void MEngine::contextCreated() {
    try {
        if (frameHandler_ == FrameHandler::ContextWait) frameHandler_ = FrameHandler::None;
        creationListener_ = false;
        contextEverCreated_ = true;
        resizeScreen(_width, _height);
        if (firstCall) {
            links::readTextTable(c_text);
            links::readRegistries(c_greest, c_classes, c_sounds);
            links::readReflections(c_reflections);
            links::resolveRegistries();
            links::readLibraries(c_sceneslib, c_objectslib);
        }
        links::createTextures();
        if (firstCall) {
            links::setUpSoundTable();
            links::readFonts(c_fonts);
            init();
        }
        frameHandler_ = FrameHandler::Main;
        phase_ = Phase::Running;
        resetTimer();
        firstCall = false;
        if (onContextCreatedCallback) onContextCreatedCallback();
    } catch (...) {
        handleException(std::current_exception(), "context set-up");
    }
}

void MEngine::resizeScreen(double deviceWidth, double deviceHeight) {
    double usedW = deviceWidth;
    double usedH = deviceHeight;
    if (deviceHeight > 0 && deviceWidth / deviceHeight > ASPECT)
        usedW = deviceHeight * ASPECT;
    else
        usedH = deviceWidth / ASPECT;
    sizeMultiplier = usedW / W;
    XSHIFT = std::trunc(deviceWidth - usedW) / 2;
    YSHIFT = std::trunc(deviceHeight - usedH) / 2;
    debugOut("screen fit: " + std::to_string(usedW) + " x " + std::to_string(usedH) + " at " +
             std::to_string(XSHIFT) + ", " + std::to_string(YSHIFT) + ", multiplier " +
             std::to_string(sizeMultiplier));
    platform_->placeLayer(XSHIFT, YSHIFT);
    bufferW = arith::toInt(usedW);
    bufferH = arith::toInt(usedH);
    if (context_ && !context_->disposed()) {
        Context::init(context_.get());
        context_->configureBackBuffer(bufferW, bufferH, false, false);
    }
}

// ---------------------------------------------------------------- frames

void MEngine::onFrame() {
    // Web answers arrive between frames, like every other notification.
    guarded("http", [] { platform::Http::pollInUse(); });
    switch (frameHandler_) {
    case FrameHandler::Placement:
        placementHandler();
        break;
    case FrameHandler::ContextWait:
        contextWaitHandler();
        break;
    case FrameHandler::Main:
        frameHandler();
        break;
    case FrameHandler::None:
        break;
    }
}

void MEngine::frameHandler() {
    // A lost context describes itself as "Disposed"; its predicate says so without building the text.
    if (context_ && context_->disposed()) {
        if (active) requestContext();
        return;
    }
    links::soundFrameTick();
    double now = platform_->now();
    if (slowMotionLevel < 1) {
        slowMotionLevel *= 1.018;
        if (slowMotionLevel > 1) slowMotionLevel = 1;
    }
    if (active) {
        skipLimit = 0;
        if (now - _time > fps_inv) {
            while (now - _time > fps_inv) {
                _time += fps_inv;
                ++skipLimit;
                if (skipLimit >= 4) {
                    _time = now; // the backlog is dropped
                    break;
                }
                slowMotionCounter += slowMotionLevel;
                if (slowMotionCounter >= 1) {
                    slowMotionCounter -= 1;
                    logicStep();
                }
            }
            renderFrame();
        }
    } else {
        try {
            modalDialogStep();
        } catch (...) {
            handleException(std::current_exception(), "logic step");
        }
        _time = now;
    }
}

void MEngine::logicStep() {
    try {
        MStage::updateGlobal();
        modalDialogStep();
    } catch (...) {
        handleException(std::current_exception(), "logic step");
    }
}

void MEngine::modalDialogStep() {
    MStage::modalDialogStep();
    keyPresed = -1;
}

void MEngine::renderFrame() {
    if (!context_ || context_->disposed()) return;
    try {
        MStage::renderGlobal();
    } catch (...) {
        handleException(std::current_exception(), "render");
    }
}

void MEngine::resetTimer() {
    if (platform()) _time = platform()->now();
}

void MEngine::slowMotion(double level) {
    slowMotionLevel = level;
}

void MEngine::updateMousePos(double rawX, double rawY) {
    // Only a pressed pointer moves the logical pointer, and only within twice the logical width.
    if (!system::Keys::is_click || !(rawX < 2 * W * sizeMultiplier) || sizeMultiplier <= 0) return;
    mouseX = (rawX - XSHIFT) / sizeMultiplier;
    mouseY = (rawY - YSHIFT) / sizeMultiplier;
}

void MEngine::imitateContextLose() {
    if (context_) context_->dispose();
}

// ---------------------------------------------------------------- background and return

void MEngine::onDeactivate() {
    if (!focusListening_ || ended()) return;
    keepAwake(platform_, false);
    guarded("deactivation", [] {
        if (onDeactivateCallBack) onDeactivateCallBack();
    });
    if (active) {
        active = false;
        keyPresed = -1;
        guarded("deactivation", [] { links::musicDeactivate(); });
    }
    links::touchClear();
    links::keysResetAll();
    links::flushStores();
    // The held press is released (and may click its button, whose callback may throw).
    guarded("input", [] {
        MStage::onMouseUp(mouseX * sizeMultiplier + XSHIFT, mouseY * sizeMultiplier + YSHIFT, false);
    });
}

void MEngine::onActivate() {
    if (!focusListening_ || ended()) return;
    active = true;
    if (MStage::currentScene)
        updateKeepAvake();
    else
        keepAwake(platform_, false);
    guarded("activation", [] {
        if (onActivateCallBack) onActivateCallBack();
        links::musicActivate();
    });
    resetTimer();
}

void MEngine::updateKeepAvake() {
    keepAwake(platform(), MStage::currentSceneKeepsAwake());
}

// ---------------------------------------------------------------- quit

void MEngine::onTerminateInner() {
    if (ended()) return;
    links::flushStores();
    try {
        onTerminate();
    } catch (...) {
        handleException(std::current_exception(), "terminate");
    }
    if (MStage::onExitCallback) {
        try {
            MStage::onExitCallback();
        } catch (...) {
            handleException(std::current_exception(), "exit callback");
        }
    }
    phase_ = Phase::Ended;
    frameHandler_ = FrameHandler::None;
    platform_->quit(0);
}

void MEngine::onCloseRequest() {
    onTerminateInner();
}

void MEngine::onResize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    // The placement and the back buffer follow the window at once; before the first context
    // only the size is remembered.
    if (context_ && !context_->disposed()) guarded("resize", [this] { resizeScreen(_width, _height); });
}

// ---------------------------------------------------------------- input

// The key and pointer flags see every notification before the stage's routing does.
void MEngine::onKeyDown(int code) {
    if (!inputListening_ || ended()) return;
    guarded("input", [code] {
        links::keysDown(code);
        if (system::TextInput::deliverKey(code)) return; // an editing key of the text being typed
        MStage::onKeyDown(code);
    });
}

void MEngine::onTextInput(const std::string& text) {
    if (!inputListening_ || ended()) return;
    guarded("input", [&text] { system::TextInput::deliver(text); });
}

void MEngine::onKeyUp(int code) {
    if (!inputListening_ || ended()) return;
    guarded("input", [code] { links::keysUp(code); });
}

void MEngine::onPointerDown(double x, double y) {
    if (!inputListening_ || ended()) return;
    guarded("input", [x, y] {
        links::keysPointer(true);
        MStage::onMouseDown(x, y, true);
    });
}

void MEngine::onPointerMove(double x, double y) {
    if (!inputListening_ || ended()) return;
    guarded("input", [x, y] { MStage::onMouseMove(x, y); });
}

void MEngine::onPointerUp(double x, double y) {
    if (!inputListening_ || ended()) return;
    guarded("input", [x, y] {
        links::keysPointer(false);
        MStage::onMouseUp(x, y, true);
    });
}

void MEngine::onTouchBegin(int id, double x, double y) {
    if (!inputListening_ || ended()) return;
    guarded("input", [id, x, y] { MStage::onTouchBegin(id, x, y); });
}

void MEngine::onTouchMove(int id, double x, double y) {
    if (!inputListening_ || ended()) return;
    guarded("input", [id, x, y] { MStage::onTouchMove(id, x, y); });
}

void MEngine::onTouchEnd(int id, double, double) {
    if (!inputListening_ || ended()) return;
    guarded("input", [id] { MStage::onTouchEnd(id); });
}

} // namespace engine
