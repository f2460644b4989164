/*
 * Keeps the size of a surface whose context belongs to the host, and binds the framebuffer the
 * host shows. The stored size has passed isSize on either way in, as create and resize both test
 * it before anything is changed.
 */
#include "Engine/Render/HostSurface.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"

#include <EGL/egl.h>

namespace engine {

bool HostSurface::isSize(int width, int height) {
    return width > 0 && height > 0 && width <= largestSide && height <= largestSide;
}

std::shared_ptr<HostSurface> HostSurface::create(int width, int height) {
    if (!isSize(width, height)) {
        log("A surface of %d x %d pixels cannot be drawn into", width, height);
        return nullptr;
    }
    // EGL keeps the current context per thread, so this must run on the thread that will draw.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        log("The host has made no drawing context current on this thread");
        return nullptr;
    }
    return std::shared_ptr<HostSurface>(new HostSurface(width, height));
}

bool HostSurface::resize(int width, int height) {
    if (!isSize(width, height)) {
        log("A surface of %d x %d pixels cannot be drawn into; it stays %d x %d", width, height, width_,
            height_);
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void HostSurface::bindFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

} // namespace engine
