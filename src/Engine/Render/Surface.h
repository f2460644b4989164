#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Where frames are drawn: an off-screen buffer or a window. Both hold a GLES 2.0 context; the renderer
// draws the same way into either.
class Surface {
public:
    virtual ~Surface() = default;

    virtual int getWidth() const = 0;  // pixels
    virtual int getHeight() const = 0; // pixels
    virtual void makeCurrent() = 0;
    // Binds the framebuffer that frames are drawn into.
    virtual void bindFramebuffer() = 0;
    // Shows the frame that was drawn (a window swaps; an off-screen buffer keeps it).
    virtual void present() = 0;
};

} // namespace engine
