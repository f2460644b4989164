#pragma once

#include "Engine/Render/Surface.h"
#include "Engine/Scene/Application.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace quillon::desktop {

// A window with a GLES 2.0 context; frames are drawn into its framebuffer 0. With no display, SDL
// falls back to its off-screen driver and the window is never seen.
class WindowSurface : public engine::Surface {
public:
    // Empty when SDL cannot make the window or its context; the reason goes into error.
    static std::shared_ptr<WindowSurface>
    create(int width, int height, const engine::SurfaceAttributes& attributes, std::string& error);
    ~WindowSurface() override;

    int getWidth() const override;
    int getHeight() const override;
    void makeCurrent() override;
    void bindFramebuffer() override;
    void present() override;

    void setTitle(const std::string& title);
    // While held, a frame that is drawn stays in the back buffer, to be read back for a snapshot.
    void holdPresent(bool hold) { held_ = hold; }
    SDL_Window* window() const { return window_; }
    // Window coordinates (top left, y down) per pixel of the drawable.
    float pixelsPerWindowUnit() const;

private:
    WindowSurface() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool held_ = false;
};

} // namespace quillon::desktop
