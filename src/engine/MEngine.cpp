// Sections: reading the data texts · start-up · frames · background and return · quit · input.
#include "engine/MEngine.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/Context.h"
#include "engine/Lib.h"
#include "engine/MEngineLinks.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/reest/Reests.h"
#include "engine/sound/Music.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Arith.h"
#include "engine/system/Keys.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/MT.h"
#include "engine/system/TextInput.h"
#include "engine/system/TouchPoint.h"
#include "engine/system/text/MFont.h"
#include "platform/Audio.h"
#include "platform/Http.h"
#include "platform/RenderContext.h"

namespace engine {

namespace {
// The device's idle mode is a wish: a platform that refuses it changes nothing in the game.
void keepAwake(platform::Platform* p, bool on) {
    if (!p) return;
    try {
        p->setKeepAwake(on);
    } catch (const std::exception& e) {
        MEngine::debugOut(std::string("keep-awake refused: ") + e.what());
    }
}
// Input and focus notifications get the guard that steps and renders have: a scene's press or
// key hook or a button callback that throws is reported and the game goes on.
template <class F> void guarded(const char* where, F&& f) {
    try {
        f();
    } catch (...) {
        MEngine::handleException(std::current_exception(), MEngine::Guard::Input, where);
    }
}

// ---------------------------------------------------------------- reading the data texts
// The first render-context set-up reads them. An engine started without data (the engine's own
// tests) has no texts to read: each step then leaves its part empty, as it was before any data.
void readTextTable(const std::string& text) {
    if (text.empty()) return;
    if (platform::Platform* p = MEngine::platform()) system::MLocale::deviceLanguage = p->language();
    system::MLocale::init(text);
}

void readRegistries(const std::string& textures, const std::string& classes, const std::string& sounds) {
    if (!textures.empty()) reest::Reests::greest.fromXML(textures);
    if (!classes.empty()) reest::Reests::oreest.fromXML(classes);
    if (!sounds.empty()) reest::Reests::sreest.fromXML(sounds);
}

void readReflections(const std::string& text) {
    if (!text.empty()) Lib::reflectionsFromXML(text);
}

void readLibraries(const std::string& scenes, const std::string& objects) {
    if (!scenes.empty() || !objects.empty())
        Lib::fromXML(scenes.empty() ? "<scenes/>" : scenes, objects.empty() ? "<objects/>" : objects);
}

void soundFrameTick() {
    // Without a device the loopback mixer only moves when asked: one display frame of sound.
    if (platform::Audio::mode() == platform::Audio::Mode::Loopback) {
        static std::vector<float> frame(platform::Audio::LOOPBACK_RATE / MEngine::fps);
        platform::Audio::render(frame.data(), static_cast<int>(frame.size()));
    }
    sound::Sounder::onFrame();
}

} // namespace

MEngine::MEngine(platform::Platform& platform) : platform_(&platform) {
    // Set before anything else, because the static platform() and renderContext() go through it.
    instance = this;
    delayToInit = 0;
    platform_->setListener(this);
    // The window is on screen from the start: the placement handler runs at once.
    placementHandler();
}

MEngine::~MEngine() {
    // Another engine may have subscribed since, so the listener, the shared Context and instance
    // are cleared only where they still belong to this one.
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

std::string MEngine::handleException(std::exception_ptr error, Guard guard, const char* where) {
    ++caughtExceptions;
    ++st.caughtBy[static_cast<size_t>(guard)];
    std::string line = where;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        line += std::string(": ") + e.what();
    } catch (...) {
        line += ": unknown exception";
    }
    if (st.firstCaught.empty()) st.firstCaught = line;
    if (guard == Guard::SetUp)
        system::problem(line);
    else
        debugOut(line);
    return line;
}

std::string MEngine::caughtSummary() {
    if (caughtExceptions == 0) return {};
    static const char* const names[GUARDS] = {"logic steps", "renders", "set-up", "input", "quitting"};
    std::string parts;
    for (int g = 0; g < GUARDS; ++g) {
        if (st.caughtBy[size_t(g)] == 0) continue;
        parts += (parts.empty() ? "" : ", ") + std::to_string(st.caughtBy[size_t(g)]) + " in " + names[g];
    }
    return std::to_string(caughtExceptions) + (caughtExceptions == 1 ? " exception" : " exceptions") +
           " caught (" + parts + "); the first: " + st.firstCaught;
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
    // The constructor makes the first call, so the count reaches 7 on the sixth display frame and
    // initialisation starts there.
    if (delayToInit > 6) {
        // Cleared before initEngine, because requestContext selects the next handler; clearing it
        // afterwards would undo that choice.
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
        handleException(std::current_exception(), Guard::SetUp, "engine initialisation");
        contextErrorHandling(nullptr);
    }
}

void MEngine::requestContext() {
    phase_ = Phase::WaitingForContext;
    frameHandler_ = FrameHandler::ContextWait;
    // One request at a time. The flags are set before the platform call, so an answer arriving
    // during that call is still accepted.
    if (!creationListener_) {
        creationListener_ = true;
        errorListener_ = true;
        platform_->requestContext();
    }
}

void MEngine::contextWaitHandler() {
    ++contextWiteCounter;
    // The 161st waiting frame gives up. Before any context this only logs, and a late context is
    // still accepted because creationListener_ stays set; after a loss it ends the game.
    if (contextWiteCounter > CONTEXT_WAIT_LIMIT) {
        frameHandler_ = FrameHandler::None;
        contextErrorHandling(nullptr);
        errorListener_ = false;
    }
}

void MEngine::contextErrorHandling(const std::string* message) {
    if (!contextEverCreated_) {
        // The game cannot show anything yet; a context that arrives later still starts it.
        if (message)
            system::problem("Context error: " + *message);
        else
            system::problem("Context error: no render context after " + std::to_string(CONTEXT_WAIT_LIMIT) +
                            " display frames; still waiting for one");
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
        // What each step of the set-up took, for the debug log.
        using Clock = std::chrono::steady_clock;
        std::string times;
        Clock::time_point last = Clock::now();
        auto lap = [&](const char* step) {
            const Clock::time_point now = Clock::now();
            times +=
                std::string(times.empty() ? "" : ", ") + step + " " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()) +
                " ms";
            last = now;
        };
        resizeScreen(_width, _height);
        if (firstCall) {
            readTextTable(c_text);
            readRegistries(c_greest, c_classes, c_sounds);
            readReflections(c_reflections);
            lap("data");
            Lib::resolveRegistries();
            lap("pictures");
            readLibraries(c_sceneslib, c_objectslib);
            lap("libraries");
        }
        system::MT::initAll();
        lap("textures");
        if (firstCall) {
            sound::Sounder::initAllSounds();
            lap("sounds");
            links::readFonts(c_fonts);
            lap("fonts");
            init();
            lap("game");
        }
        debugOut("context set-up: " + times);
        frameHandler_ = FrameHandler::Main;
        phase_ = Phase::Running;
        resetTimer();
        firstCall = false;
        if (onContextCreatedCallback) onContextCreatedCallback();
    } catch (...) {
        std::string line = handleException(std::current_exception(), Guard::SetUp, "context set-up");
        if (firstCall) startFailed(line);
    }
}

void MEngine::startFailed(const std::string& reason) {
    const std::string text = "The game cannot start: " + reason;
    system::problem(text);
    platform_->showFatalError(text);
    phase_ = Phase::Ended;
    frameHandler_ = FrameHandler::None;
    platform_->quit(1);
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
    soundFrameTick();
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
            handleException(std::current_exception(), Guard::Step, "logic step");
        }
        _time = now;
    }
}

void MEngine::logicStep() {
    try {
        MStage::updateGlobal();
        modalDialogStep();
    } catch (...) {
        handleException(std::current_exception(), Guard::Step, "logic step");
    }
}

void MEngine::modalDialogStep() {
    MStage::modalDialogStep();
    // Cleared only after both the stage and the dialog have had the key, so one press serves one
    // logic step, even when slow motion delays that step.
    keyPresed = -1;
}

void MEngine::renderFrame() {
    if (!context_ || context_->disposed()) return;
    try {
        MStage::renderGlobal();
    } catch (...) {
        handleException(std::current_exception(), Guard::Render, "render");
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
    // With multiplier 2.25 and XSHIFT 116, a raw x of 1241 becomes 500.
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
        guarded("deactivation", [] { sound::Music::deactivate(); });
    }
    system::TouchPoint::clear();
    system::Keys::resetAll();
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
        sound::Music::activate();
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
        handleException(std::current_exception(), Guard::Quit, "terminate");
    }
    if (MStage::onExitCallback) {
        try {
            MStage::onExitCallback();
        } catch (...) {
            handleException(std::current_exception(), Guard::Quit, "exit callback");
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
        keyPresed = system::Keys::keyDown(code);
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
    guarded("input", [code] { system::Keys::keyUp(code); });
}

void MEngine::onPointerDown(double x, double y) {
    if (!inputListening_ || ended()) return;
    guarded("input", [x, y] {
        system::Keys::pointerDown();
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
        system::Keys::pointerUp();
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
