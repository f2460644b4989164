/*
 * Gives the engine an SDL window to draw in, with a GLES 2.0 context. The factory sets SDL up in a
 * fixed order: hints, subsystems, context attributes, window, context. The surface object owns
 * what has been made so far, so its destructor also cleans up when a later step fails. After that
 * the engine makes the context current, binds the framebuffer, draws and presents.
 */
#include "Hosts/Desktop/WindowSurface.h"

#include <GLES2/gl2.h>
#include <SDL.h>

namespace quillon::desktop {

std::shared_ptr<WindowSurface> WindowSurface::create(int width, int height,
                                                     const engine::SurfaceAttributes& attributes,
                                                     std::string& error) {
    // The engine draws with GLES through EGL, in a window as off screen.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Fingers of a touch screen arrive as fingers, not as a mouse as well.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // No surface exists yet at this point, so the destructor's SDL_QuitSubSystem does not run
        // for a failed init.
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so setting them later
    // would have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // The constructor is private, which rules out std::make_shared. From here on, each early
    // return destroys the surface; the error text is copied before that, while SDL still holds it.
    auto surface = std::shared_ptr<WindowSurface>(new WindowSurface());
    surface->window_ = SDL_CreateWindow("Quillon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!surface->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    surface->context_ = SDL_GL_CreateContext(surface->window_);
    if (!surface->context_) {
        error = std::string("cannot make a GLES 2.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(surface->window_, surface->context_);
    SDL_GL_SetSwapInterval(1);
    return surface;
}

WindowSurface::~WindowSurface() {
    // The context goes before its window, and the subsystems last. Both pointers can be null after
    // a failed create.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int WindowSurface::getWidth() const {
    int width = 0, height = 0;
    // Asks for the size in pixels, which can differ from the window size on a scaled display.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return width;
}

int WindowSurface::getHeight() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return height;
}

void WindowSurface::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void WindowSurface::bindFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

void WindowSurface::present() {
    // The back buffer's content is undefined after a swap, so a frame that is to be read back must
    // not be swapped first.
    if (!held_) SDL_GL_SwapWindow(window_);
}

void WindowSurface::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

float WindowSurface::pixelsPerWindowUnit() const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // For example, a drawable 2272 pixels wide in a window 1136 units wide gives 2. A width of
    // zero gives 1, which avoids a division by zero.
    return windowWidth > 0 ? static_cast<float>(getWidth()) / static_cast<float>(windowWidth) : 1.0f;
}

} // namespace quillon::desktop
