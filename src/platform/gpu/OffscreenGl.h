// A hidden window with an OpenGL ES 2.0 context, for tests, benchmarks and tools that need real
// GL without a screen. With SDL_VIDEODRIVER=offscreen (set when nothing is set) it runs through
// EGL on Mesa without any display server.
#pragma once

#include <memory>
#include <string>

namespace platform {

class OffscreenGl {
  public:
    // Makes the window and context (or takes a closed one of the same size) and makes the
    // context current. Throws std::runtime_error with SDL's reason when that is impossible.
    // A taken one keeps the GL state its last user left; Gles2Context resets what it uses.
    OffscreenGl(int width, int height);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void swap();
    // Makes this context current again (after other GL windows of the process were used or
    // closed). Throws std::runtime_error with SDL's reason when it cannot.
    void makeCurrent();

  private:
    void* window_ = nullptr;  // SDL_Window
    void* context_ = nullptr; // SDL_GLContext
    int width_, height_;
};

} // namespace platform
