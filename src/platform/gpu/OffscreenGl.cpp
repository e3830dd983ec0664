#include "platform/gpu/OffscreenGl.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

namespace platform {

OffscreenGl::OffscreenGl(int width, int height) : width_(width), height_(height) {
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
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Note for the sanitizer build: the GL driver keeps a little memory that it frees only at
    // process exit, and unloading it makes that memory look leaked. Programs that check leaks
    // keep one OffscreenGl for the whole run instead of closing it.
}

void OffscreenGl::swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

} // namespace platform
