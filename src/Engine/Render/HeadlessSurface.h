#pragma once

#include "Engine/Render/Image.h"
#include "Engine/Render/Surface.h"

#include <memory>
#include <string>

namespace engine {

// An off-screen surface: a GLES 2.0 context on EGL's surfaceless platform, drawing into a framebuffer
// object of its own (RGBA8, depth 24, stencil 8). No display is needed.
class HeadlessSurface : public Surface {
public:
    // Empty when no context can be made (logged).
    static std::shared_ptr<HeadlessSurface> create(int width, int height);
    ~HeadlessSurface() override;

    int getWidth() const override;
    int getHeight() const override;
    void makeCurrent() override;
    void bindFramebuffer() override;
    // Waits until the frame is drawn, as a window's swap would.
    void present() override;

private:
    HeadlessSurface();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The surface's last frame, top row first, as the screen shows it (opaque RGB). Only a snapshot reads
// pixels back; plain frames never do.
Image readSurfacePixels(Surface& surface);
bool saveSurfaceSnapshot(Surface& surface, const std::string& pngPath);

} // namespace engine
