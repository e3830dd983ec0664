/*
 * Runs the game's window, clock, input and render context on SDL. Each frame begins by fixing the
 * time that now() will report and, with a visible window, draining SDL's queue into PlatformEvents
 * measured in drawable pixels. Context requests are only noted and are answered later through the
 * listener, so making a context and reporting its failure share one path. The drawable size is
 * shared state: it scales the input, places the GL output and answers the stage size queries.
 * Teardown runs from the render context to the GL context to the window.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/RenderContext.h"
#include "platform/gpu/Gles2Context.h"
#include "platform/gpu/RecordingContext.h"
#include "platform/sdl/SdlKeys.h"

namespace platform::sdl {

namespace {

// "de_DE.UTF-8" -> "de", "zh_TW" -> "zh-TW": the language, with the region only for Chinese.
std::string normaliseLanguage(std::string code) {
    // Drops the encoding and any modifier, so "sr_RS@latin" becomes "sr_RS".
    auto cut = code.find_first_of(".@");
    if (cut != std::string::npos) code.resize(cut);
    std::replace(code.begin(), code.end(), '_', '-');
    auto dash = code.find('-');
    std::string lang = code.substr(0, dash);
    for (char& c : lang)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "C.UTF-8" has been cut and lowered to "c" by now; such a locale names no language, so
    // English stands in.
    if (lang.empty() || lang == "c" || lang == "posix") return "en";
    if (lang == "zh" && dash != std::string::npos) {
        std::string region = code.substr(dash + 1);
        for (char& c : region)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return lang + "-" + region;
    }
    return lang;
}

} // namespace

SdlPlatform::SdlPlatform(const PlatformOptions& options) : options_(options) {
    start_ = std::chrono::steady_clock::now();
    nextFrame_ = start_;
    // Two 32-bit draws make one 64-bit seed, the first multiplied by 2^32 to fill the upper half.
    // A seed given in the options replaces both, which makes a run repeatable.
    seedRandom(options.seed ? *options.seed
                            : std::random_device{}() * 4294967296ull + std::random_device{}());
    // These stay the stage size when no window exists; otherwise readDrawableSize replaces them
    // below.
    drawableW_ = options.width;
    drawableH_ = options.height;

    // Without a GPU nothing of SDL's video is needed (the recording context draws nowhere).
    video_ = !options.headless || options.context == ContextKind::Gpu;
    if (!video_) return;

    // The driver is chosen while the video subsystem starts, so this hint has to come before
    // SDL_InitSubSystem.
    if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A touch must not also arrive as a made-up mouse press, nor a mouse press as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    applyKeyHints();
    // The destructor does not run when a constructor throws, so each later failure here must quit
    // the subsystems itself.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
    if (!options.headless) {
        // Without a display SDL falls back to a driver that shows nothing: the game would run
        // for ever without a window. Only a driver asked for by name is taken as meant.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error("no display to open a window on (SDL found only its \"" + driver +
                                     "\" video driver): start the game where a display is available, or "
                                     "run it with --headless");
        }
    }
    // SDL applies these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    // Video and the GL driver stay loaded for the rest of the process once started: drivers keep
    // state behind their own globals, and unloading them (a new platform per test, per run) only
    // costs time and hides that state from the leak checker of the sanitizer build.
    static const bool keptLoaded = [] {
        // SDL counts the starts of a subsystem. This extra one is never matched by a quit, so a
        // destructor lowers the count from 2 to 1 and the video stays up.
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_GL_LoadLibrary(nullptr);
        return true;
    }();
    (void)keptLoaded;

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= options.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        // Copied before the quit, because later SDL calls may replace the error text.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("the window could not be made: " + error);
    }
    readDrawableSize();
    SDL_DisplayMode mode;
    // A refresh rate of 0 means SDL does not know it, and the default of 60 Hz stays. A 144 Hz
    // display gives about 6.94 ms per frame.
    if (!options.headless && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0)
        frameMs_ = 1000.0 / mode.refresh_rate;
}

SdlPlatform::~SdlPlatform() {
    // Disposed first, while the GL context and the window it draws to still exist.
    if (context_) context_->dispose();
    context_.reset();
    dropGlContext();
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

double SdlPlatform::now() const {
    // Both values change only in beginFrame, so repeated calls within a frame agree.
    return options_.virtualClock ? virtualNow_ : frameNow_;
}

void SdlPlatform::readDrawableSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // An empty size is ignored and the last usable one kept, so the stage does not shrink to
    // nothing.
    if (w > 0 && h > 0) {
        drawableW_ = w;
        drawableH_ = h;
    }
}

void SdlPlatform::placeLayer(double x, double y) {
    // The base class goes first because applyPlacement reads the position back through layerX()
    // and layerY().
    Platform::placeLayer(x, y);
    applyPlacement();
}

void SdlPlatform::applyPlacement() {
    // The cast gives null for a recording context or when there is none, and then nothing is
    // placed. A GL context made later receives the position in makeContext.
    if (auto* gl = dynamic_cast<Gles2Context*>(context_.get()))
        gl->setPlacement({static_cast<int>(layerX()), static_cast<int>(layerY()), drawableW_, drawableH_});
}

void SdlPlatform::toggleFullscreen() {
    if (!window_ || options_.headless) return;
    fullscreen_ = !fullscreen_;
    // Must be read before the switch below, while the window still has its windowed size.
    if (fullscreen_) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager nobody restores the window's size, and the size events may never
    // come: the window is given its size back, and the new drawable size is passed on at once.
    if (!fullscreen_ && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    const int oldW = drawableW_, oldH = drawableH_;
    readDrawableSize();
    // SDL's own size event may still follow, so a listener can get a second Resize with the same
    // size.
    if (drawableW_ != oldW || drawableH_ != oldH)
        post(PlatformEvent{PlatformEvent::Type::Resize, 0, static_cast<double>(drawableW_),
                           static_cast<double>(drawableH_)});
}

void SdlPlatform::requestContext() {
    // Several requests before the next delivery collapse into one context, and the listener is not
    // called from inside the request.
    contextRequested_ = true;
}

void SdlPlatform::dropGlContext() {
    if (glContext_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
        glContext_ = nullptr;
    }
}

void SdlPlatform::makeContext() {
    // The old context and every handle made on it are dead from here on.
    if (context_) context_->dispose();
    context_.reset();
    switch (options_.context) {
    case ContextKind::Never:
        // Neither callback is made here, so a requester hears nothing at all.
        return;
    case ContextKind::Failing:
        if (listener()) listener()->onContextError("no hardware context on this device");
        return;
    case ContextKind::Recording:
        context_ = std::make_shared<RecordingContext>();
        break;
    case ContextKind::Gpu: {
        // SDL's context goes only after the render context above it has been disposed.
        dropGlContext();
        SDL_GLContext gl = SDL_GL_CreateContext(window_);
        if (!gl) {
            if (listener())
                listener()->onContextError(std::string("Context creation failed: ") + SDL_GetError());
            return;
        }
        glContext_ = gl;
        SDL_GL_MakeCurrent(window_, gl);
        // Presenting does not wait for the display, since paceFrame already does the waiting; both
        // together could delay a frame twice.
        SDL_GL_SetSwapInterval(0);
        // The present callback captures this plain pointer, not the platform, so the window must
        // outlive the render context, as the destructor's order ensures.
        SDL_Window* window = window_;
        try {
            Gles2Placement placement{static_cast<int>(layerX()), static_cast<int>(layerY()), drawableW_,
                                     drawableH_};
            auto gl2 = std::make_shared<Gles2Context>(placement, [window] { SDL_GL_SwapWindow(window); });
            gl2->setFinishAfterPresent(options_.headless);
            context_ = std::move(gl2);
        } catch (const std::exception& e) {
            // context_ is still empty from the reset above, so a failure leaves no half-made
            // context behind.
            dropGlContext();
            if (listener()) listener()->onContextError(std::string("Context creation failed: ") + e.what());
            return;
        }
        break;
    }
    }
    if (listener()) listener()->onContextCreated(context_);
}

void SdlPlatform::deliverContextAnswers() {
    if (!contextRequested_) return;
    // Cleared before the call, so a request made from inside a listener callback survives for the
    // next delivery.
    contextRequested_ = false;
    makeContext();
}

std::string SdlPlatform::language() const {
    // A language from the options is returned as written, without normalising.
    if (!options_.language.empty()) return options_.language;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code;
        // SDL ends its list with an entry whose language is null, so this also covers an empty
        // list. Only the first preference is used.
        if (locales[0].language) {
            code = locales[0].language;
            if (locales[0].country) code += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
        if (!code.empty()) return normaliseLanguage(code);
    }
    // The usual POSIX precedence: the first variable that is not empty decides, so LC_ALL=C gives
    // English even when LANG says "de_DE".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return normaliseLanguage(v);
    }
    return "en";
}

void SdlPlatform::setKeepAwake(bool on) {
    Platform::setKeepAwake(on);
    if (!video_) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool SdlPlatform::openURL(const std::string& url, const std::string&) {
    // Recorded before the early return, so headless runs keep a trace of the request although
    // nothing opens.
    recordOpenedURL(url);
    if (options_.headless || !video_) return true;
    return SDL_OpenURL(url.c_str()) == 0;
}

void SdlPlatform::showFatalError(const std::string& text) {
    Platform::showFatalError(text);
    if (options_.headless || !video_) return;
    // A box the system may refuse (no window manager): the text is on standard error anyway.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, options_.title.c_str(), text.c_str(), window_) != 0)
        debugLog(std::string("the error box was refused: ") + SDL_GetError());
}

void SdlPlatform::paceFrame() {
    auto now = std::chrono::steady_clock::now();
    auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(frameMs_));
    // The deadline advances by whole frames, not from the current time, so oversleeping does not
    // add up. At 60 Hz, a frame arriving 5 ms after the last deadline sleeps about 11.7 ms. A
    // delay of up to ten frames is made up by frames that do not sleep.
    nextFrame_ += frame;
    if (nextFrame_ > now)
        std::this_thread::sleep_until(nextFrame_);
    else if (now - nextFrame_ > 10 * frame)
        nextFrame_ = now; // far behind (a debugger, a slow machine): do not race to catch up
}

void SdlPlatform::beginFrame() {
    if (options_.virtualClock) {
        // A time given through setNextFrameTime serves one frame; later frames step on from it.
        virtualNow_ = nextTime_ ? *nextTime_ : virtualNow_ + kVirtualFrameMs;
        nextTime_.reset();
    } else {
        if (frameCount() > 1) paceFrame();
        // One reading for the whole frame, so that everything the frame does sees one time (and
        // an input log can give it back).
        frameNow_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    // Headless runs leave SDL's queue unread, so no window or device event disturbs them.
    if (!video_ || options_.headless) return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
}

int SdlPlatform::fingerId(std::int64_t sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // SDL's 64-bit finger ids become small numbers counting up from 1. A number is not reused
    // after its finger lifts, and -1 means a finger that is not down.
    int id = nextFinger_++;
    fingers_[sdlFinger] = id;
    return id;
}

void SdlPlatform::handle(const SDL_Event& e) {
    using T = PlatformEvent::Type;
    // Window points to drawable pixels (they differ on high-density screens).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // A window 800 points wide with 1600 drawable pixels gives 2, so a click at x = 100 is posted
    // as 200. The guards avoid dividing by zero.
    double sx = ww > 0 ? static_cast<double>(drawableW_) / ww : 1.0;
    double sy = wh > 0 ? static_cast<double>(drawableH_) / wh : 1.0;
    switch (e.type) {
    case SDL_QUIT:
        post(PlatformEvent{T::CloseRequest, 0, 0, 0});
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Minimising can bring several of these events in a row; the focused_ flag lets only
            // the first post Deactivate, and the cases below do the same for Activate.
            if (focused_) post(PlatformEvent{T::Deactivate, 0, 0, 0});
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (!focused_) post(PlatformEvent{T::Activate, 0, 0, 0});
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            readDrawableSize();
            post(PlatformEvent{T::Resize, 0, static_cast<double>(drawableW_),
                               static_cast<double>(drawableH_)});
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
        if (k == SDLK_F11 || altEnter) {
            // Holding the key repeats it, and without this test the window would flip back and
            // forth. The press itself is not passed on to the game.
            if (!e.key.repeat) toggleFullscreen();
            break;
        }
        // A held key gives one KeyDown; repeated characters still arrive as text input.
        if (e.key.repeat) break;
        if (int code = desktopKeyCode(k)) post(PlatformEvent{T::KeyDown, code, 0, 0});
        break;
    }
    case SDL_TEXTINPUT: {
        PlatformEvent t{T::TextInput};
        t.text = e.text.text;
        post(t);
        break;
    }
    case SDL_KEYUP: {
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F11) break;
        if (int code = desktopKeyCode(k)) post(PlatformEvent{T::KeyUp, code, 0, 0});
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Besides the hints set at startup, presses that SDL made up from touches are dropped
        // here, so one tap does not count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        post(PlatformEvent{e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, 0, e.button.x * sx,
                           e.button.y * sy});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        post(PlatformEvent{T::PointerMove, 0, e.motion.x * sx, e.motion.y * sy});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Finger positions run from 0 to 1 across the window, so they are multiplied by the
        // drawable size and not by sx: 0.5 of 1600 is 800.
        double x = e.tfinger.x * drawableW_;
        double y = e.tfinger.y * drawableH_;
        if (e.type == SDL_FINGERDOWN) {
            post(PlatformEvent{T::TouchBegin, fingerId(e.tfinger.fingerId, true), x, y});
        } else if (e.type == SDL_FINGERMOTION) {
            int id = fingerId(e.tfinger.fingerId, false);
            // A finger whose start was not seen has no number, so its movement is dropped.
            if (id >= 0) post(PlatformEvent{T::TouchMove, id, x, y});
        } else {
            int id = fingerId(e.tfinger.fingerId, false);
            if (id >= 0) post(PlatformEvent{T::TouchEnd, id, x, y});
            // Forgotten after the lookup above, so that SDL reusing the id starts a new touch with
            // a new number.
            fingers_.erase(e.tfinger.fingerId);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace platform::sdl

namespace platform {
std::unique_ptr<Platform> createPlatform(const PlatformOptions& options) {
    // Exceptions from the constructor, such as a missing display, pass straight to the caller.
    return std::make_unique<sdl::SdlPlatform>(options);
}
} // namespace platform
