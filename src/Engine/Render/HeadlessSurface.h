#pragma once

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
    void present() override;

private:
    HeadlessSurface();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads the surface's last frame back (RGBA8, top row first) and saves it as a PNG. Only a snapshot
// reads pixels back; plain frames never do.
bool saveSurfaceSnapshot(Surface& surface, const std::string& pngPath);

} // namespace engine
