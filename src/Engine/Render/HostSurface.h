#pragma once

#include "Engine/Render/Surface.h"

#include <memory>

namespace engine {

// The surface of a host that makes its own GLES 2.0 context and keeps it current on the thread that runs
// the frames: frames are drawn into its framebuffer 0 and the host shows them once a frame returns. The
// host says how large it is and when it has changed.
class HostSurface : public Surface {
public:
    // The largest side taken; beyond it a size is refused, as no phone's surface is that large.
    static constexpr int largestSide = 16384;
    // Whether a size can be a surface's: both sides above 0 and at most the largest.
    static bool isSize(int width, int height);

    // Empty when the size is not one (logged) or no context is current on this thread (logged).
    static std::shared_ptr<HostSurface> create(int width, int height);
    // False, with a log line and the size kept, when it is not a size.
    bool resize(int width, int height);

    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    // The host keeps its context current.
    void makeCurrent() override {}
    void bindFramebuffer() override;
    // The host shows the frame.
    void present() override {}

private:
    HostSurface(int width, int height) : width_(width), height_(height) {}
    int width_;
    int height_;
};

} // namespace engine
