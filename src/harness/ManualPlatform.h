// A platform for tests of the frame loop: no window, a clock that moves only when told to, and
// the recording render context (or none, or errors). Events are posted as on any platform.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace harness {

class ManualPlatform : public platform::Platform {
  public:
    explicit ManualPlatform(int width = 750, int height = 480,
                            platform::ContextKind kind = platform::ContextKind::Recording)
        : width_(width), height_(height), kind_(kind) {}

    double now() const override { return now_; }
    void setNow(double ms) { now_ = ms; }
    void advance(double ms) { now_ += ms; }
    // Advances the clock, then runs one display frame.
    bool frameAfter(double ms) {
        advance(ms);
        return runFrame();
    }

    int stageWidth() const override { return width_; }
    int stageHeight() const override { return height_; }
    void resize(int width, int height) {
        width_ = width;
        height_ = height;
        post(platform::PlatformEvent(platform::PlatformEvent::Type::Resize, 0, width, height));
    }

    void requestContext() override {
        ++requests_;
        requested_ = true;
    }
    int contextRequests() const { return requests_; }
    // What the next requests are answered with.
    void setContextKind(platform::ContextKind kind) { kind_ = kind; }
    // Answers a request that was left unanswered (kind Never) with a context now.
    void answerLate();
    std::shared_ptr<platform::RenderContext> lastContext() const { return last_; }

    std::string language() const override { return language_; }
    void setLanguage(std::string code) { language_ = std::move(code); }
    bool openURL(const std::string& url, const std::string& = "_blank") override {
        recordOpenedURL(url);
        return true;
    }

  protected:
    void beginFrame() override {}
    void deliverContextAnswers() override;

  private:
    int width_;
    int height_;
    platform::ContextKind kind_;
    double now_ = 1000;
    bool requested_ = false;
    bool late_ = false;
    int requests_ = 0;
    std::string language_ = "en";
    std::shared_ptr<platform::RenderContext> last_;
};

} // namespace harness
