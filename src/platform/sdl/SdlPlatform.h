// The platform on SDL2: a resizable window with an OpenGL ES 2.0 context, or (headless) a hidden
// window on SDL's offscreen EGL driver, or no video at all with the recording context.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Platform.h"

struct SDL_Window;
union SDL_Event;

namespace platform::sdl {

class SdlPlatform : public Platform {
  public:
    explicit SdlPlatform(const PlatformOptions& options);
    ~SdlPlatform() override;

    double now() const override;
    void setNextFrameTime(double ms) override { nextTime_ = ms; }
    int stageWidth() const override { return drawableW_; }
    int stageHeight() const override { return drawableH_; }
    void placeLayer(double x, double y) override;
    void toggleFullscreen() override;
    bool fullscreen() const override { return fullscreen_; }
    void requestContext() override;
    std::string language() const override;
    void setKeepAwake(bool on) override;
    bool openURL(const std::string& url, const std::string& window = "_blank") override;
    void showFatalError(const std::string& text) override;

    // One logic step plus a nanosecond: with the virtual clock every display frame owes exactly
    // one step however the frame loop's sums round (a second one only after days of play).
    static constexpr double kVirtualFrameMs = 1000.0 / 60.0 + 1e-6;

  protected:
    void beginFrame() override;
    void deliverContextAnswers() override;

  private:
    void handle(const SDL_Event& e);
    void readDrawableSize();
    void applyPlacement();
    void paceFrame();
    void makeContext();
    void dropGlContext();
    int fingerId(std::int64_t sdlFinger, bool create);

    PlatformOptions options_;
    bool video_ = false; // SDL video is up (a window exists)
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::shared_ptr<RenderContext> context_;
    bool contextRequested_ = false;
    int drawableW_ = 0;
    int drawableH_ = 0;
    bool fullscreen_ = false;
    int windowedW_ = 0, windowedH_ = 0; // the window's size before it went fullscreen
    bool focused_ = true;
    double virtualNow_ = 0;
    double frameNow_ = 0;            // the real clock when the current frame began
    std::optional<double> nextTime_; // setNextFrameTime
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point nextFrame_;
    double frameMs_ = 1000.0 / 60.0;
    std::map<std::int64_t, int> fingers_;
    int nextFinger_ = 1;
};

} // namespace platform::sdl
