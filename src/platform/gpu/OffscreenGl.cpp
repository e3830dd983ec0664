#include "platform/gpu/OffscreenGl.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// Closed offscreen windows are kept for the next OffscreenGl of the same size instead of being
// destroyed. Closing the last one would unload the GL driver, which frees some of its own memory
// only at process exit; the sanitizer build would then report that memory as leaked by whoever
// drew last. Parked windows keep it reachable, and reusing them is faster too.
struct Parked {
    SDL_Window* window;
    SDL_GLContext context;
    int width, height;
};

std::vector<Parked>& parked() {
    static std::vector<Parked>* list = new std::vector<Parked>(); // outlives every static user
    return *list;
}

} // namespace

OffscreenGl::OffscreenGl(int width, int height) : width_(width), height_(height) {
    auto& list = parked();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->width != width || it->height != height) continue;
        window_ = it->window;
        context_ = it->context;
        list.erase(it);
        makeCurrent();
        return;
    }

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_Window* w = SDL_CreateWindow("vellorum-offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make an offscreen window: " + why);
    }
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make an OpenGL ES 2 context: " + why);
    }
    SDL_GL_MakeCurrent(w, c);
    window_ = w;
    context_ = c;
}

OffscreenGl::~OffscreenGl() {
    parked().push_back(
        Parked{static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_), width_, height_});
}

void OffscreenGl::makeCurrent() {
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) != 0)
        throw std::runtime_error(std::string("cannot make the offscreen context current: ") + SDL_GetError());
}

void OffscreenGl::swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

} // namespace platform
