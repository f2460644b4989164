#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Where frames are drawn: an off-screen buffer or a window. Both hold a GLES 2.0 context; the renderer
// draws the same way into either and keeps all GL state to itself.
class Surface {
public:
    // The context goes with the surface: textures and programs made in it become stale.
    virtual ~Surface();

    virtual int getWidth() const = 0;  // pixels
    virtual int getHeight() const = 0; // pixels
    virtual void makeCurrent() = 0;
    // Binds the framebuffer that frames are drawn into.
    virtual void bindFramebuffer() = 0;
    // Shows the frame that was drawn (a window swaps; an off-screen buffer keeps it).
    virtual void present() = 0;
};

// The surface's context was lost and a new one is current on this thread. Names of the old one are
// neither used nor deleted again; the textures that can be drawn again and every program are made again
// in the new one, in place (see Texture2D::keepAcrossContexts), and buffers remake themselves when next
// used.
void remakeAfterContextLoss();

} // namespace engine
