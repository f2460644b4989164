/*
 * Draws with GLES 2.0 into a framebuffer in memory, with no window, and reads any surface back as
 * an image. create opens the shared EGL display, makes a context current and then builds the
 * framebuffer in it; if a step fails, the destructor releases whatever was made. readSurfacePixels
 * selects the surface, reads its pixels and turns them upright, and saveSurfaceSnapshot writes
 * that image to a file.
 */
#include "Engine/Render/HeadlessSurface.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <vector>

namespace engine {

namespace {

// One display serves every surface, opened with the first and kept for the process: letting it go
// unloads the driver, which leaves its own allocations behind with no module to tell them by.
EGLDisplay& sharedDisplay() {
    static EGLDisplay display = EGL_NO_DISPLAY;
    return display;
}

// Matches whole names in a space-separated list, since one name can begin another:
// "GL_OES_depth_texture" must not be found inside "GL_OES_depth_texture_cube_map". A null list has
// no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

EGLDisplay openDisplay() {
    EGLDisplay& shared = sharedDisplay();
    if (shared != EGL_NO_DISPLAY) return shared;
    // Asked without a display, this lists what the EGL library itself supports. It is null where
    // such queries are unknown, which hasExtension takes as missing.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        log("Off-screen drawing needs EGL's surfaceless platform, which is missing");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = EGL_NO_DISPLAY;
    // The core entry point is preferred and the extension's is the fallback. They need separate
    // casts because their attribute lists differ in type.
    if (auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYPROC>(eglGetProcAddress("eglGetPlatformDisplay"))) {
        display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    } else if (auto getDisplayExt = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                   eglGetProcAddress("eglGetPlatformDisplayEXT"))) {
        display = getDisplayExt(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        log("Cannot open the off-screen display (EGL error 0x%x)", eglGetError());
        return EGL_NO_DISPLAY;
    }
    // Stored only once initialised, so after a failure the next surface tries again from the
    // start.
    shared = display;
    return display;
}

} // namespace

// The EGL and GL handles of one surface. Zero, or EGL's "no" value, means not made yet, and
// destroy relies on that after a partial setup. Width and height must be set before
// makeFramebuffer.
struct HeadlessSurface::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depthStencil = 0;
    GLuint stencil = 0;
    int width = 0;
    int height = 0;

    bool makeContext();
    bool makeFramebuffer();
    void destroy();
};

bool HeadlessSurface::Impl::makeContext() {
    display = openDisplay();
    if (display == EGL_NO_DISPLAY) return false;
    eglBindAPI(EGL_OPENGL_ES_API);
    // A surface type of 0 accepts any configuration. Left out, it would default to window support,
    // which a display without windows need not offer.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // The call can succeed and still match nothing, so the count is checked too.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &found) || found == 0) {
        log("No GLES 2.0 configuration on the off-screen display (EGL error 0x%x)", eglGetError());
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        log("Cannot make a GLES 2.0 context (EGL error 0x%x)", eglGetError());
        return false;
    }
    // Binding a context with no surface depends on the driver supporting it. The GL calls in
    // makeFramebuffer need this context to be current.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        log("Cannot use a context without a surface (EGL error 0x%x)", eglGetError());
        return false;
    }
    return true;
}

// Builds a colour texture with depth and stencil buffers of the same size, and leaves the
// framebuffer bound. The context must be current.
bool HeadlessSurface::Impl::makeFramebuffer() {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    // The default minifying filter expects mipmaps, and this texture has a single level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);

    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    // With the packed format one renderbuffer serves both attachments, and stencil stays 0. GLES
    // 2.0 has no combined attachment point, so it is attached twice.
    if (hasExtension(extensions, "GL_OES_packed_depth_stencil")) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    } else {
        // 16-bit depth is the format GLES 2.0 guarantees; 24 bits need the extension.
        const bool depth24 = hasExtension(extensions, "GL_OES_depth24");
        glRenderbufferStorage(GL_RENDERBUFFER, depth24 ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16,
                              width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        glGenRenderbuffers(1, &stencil);
        glBindRenderbuffer(GL_RENDERBUFFER, stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Drivers may refuse a combination of formats or a size, and this check is where that shows.
    // On false, create gives up the surface and its destructor frees the objects.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("The off-screen framebuffer of %d x %d is incomplete (0x%x)", width, height, status);
        return false;
    }
    return true;
}

void HeadlessSurface::Impl::destroy() {
    if (context != EGL_NO_CONTEXT) {
        // GL names mean something only in their own context, and another surface's may be current,
        // so this one is selected before deleting.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (color) glDeleteTextures(1, &color);
        if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
        if (stencil) glDeleteRenderbuffers(1, &stencil);
        // A context that is still current would only be marked for destruction. Afterwards the
        // thread has no current context, so another surface must be made current before it is
        // drawn to. The shared display stays open.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        context = EGL_NO_CONTEXT;
    }
}

HeadlessSurface::HeadlessSurface() : impl_(std::make_unique<Impl>()) {}

std::shared_ptr<HeadlessSurface> HeadlessSurface::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("An off-screen surface of %d x %d pixels is empty", width, height);
        return nullptr;
    }
    std::shared_ptr<HeadlessSurface> surface(new HeadlessSurface());
    surface->impl_->width = width;
    surface->impl_->height = height;
    // The order matters: the framebuffer is made only in a context that is already current.
    // Returning null drops the last reference, and the destructor cleans up.
    if (!surface->impl_->makeContext() || !surface->impl_->makeFramebuffer()) return nullptr;
    return surface;
}

HeadlessSurface::~HeadlessSurface() { impl_->destroy(); }

int HeadlessSurface::getWidth() const { return impl_->width; }
int HeadlessSurface::getHeight() const { return impl_->height; }

void HeadlessSurface::makeCurrent() {
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context);
}

// With no EGL surface there is no usable default framebuffer, so drawing has to go to this one.
void HeadlessSurface::bindFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer); }

// There are no buffers to swap; this waits until the drawing given so far is done.
void HeadlessSurface::present() { glFinish(); }

// Leaves the surface current and its framebuffer bound. A surface without area gives an empty
// image before any GL call is made.
Image readSurfacePixels(Surface& surface) {
    const int width = surface.getWidth(), height = surface.getHeight();
    Image image;
    if (width <= 0 || height <= 0) return image;
    surface.makeCurrent();
    surface.bindFramebuffer();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGBA bytes are the one format and type GLES 2.0 lets every such framebuffer be read in, so
    // the alpha is dropped afterwards.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The screen shows no alpha: keep the colours only.
    std::vector<std::uint8_t> rgb;
    // Three bytes are kept of every four: 2 x 2 pixels are 16 bytes read and 12 kept.
    rgb.reserve(rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), &rgba[i], &rgba[i] + 3);
    image.initWithRawData(std::move(rgb), width, height, Image::Format::RGB8);
    // GL's rows start at the bottom.
    image.flipVertically();
    return image;
}

bool saveSurfaceSnapshot(Surface& surface, const std::string& pngPath) {
    const Image image = readSurfacePixels(surface);
    // An empty image means there was nothing to read, so no file is written.
    if (image.isEmpty()) {
        log("Cannot take a snapshot of an empty surface");
        return false;
    }
    return image.saveToFile(pngPath);
}

} // namespace engine
