// The test's own window system: a GLES 2.0 context over an EGL pbuffer, made current on the calling
// thread, as a phone's view makes one for the library. It can be resized, lost and made again, and read.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Pbuffer {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0, height = 0;
};

// The one surface of the process, shared by all functions below. A context is current only on the
// thread that made it so, which ties the drawing and reading calls to the thread that opened the
// surface.
Pbuffer state;

// Must follow the failed call directly, since eglGetError reports on the latest EGL call of the
// thread. It returns false so that callers can end with it in one expression.
bool fail(const char* what) {
    std::fprintf(stderr, "test surface: %s (EGL error 0x%x)\n", what, eglGetError());
    return false;
}

bool openDisplay() {
    // destroy leaves the display open, so opening again or replacing a lost context reuses it
    // along with its configuration.
    if (state.display != EGL_NO_DISPLAY) return true;
    // Asked without a display, EGL lists the extensions of the client itself, or returns null if
    // it does not support that query.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
        return fail("no surfaceless platform");
    // A function of an extension need not be exported by the library, so its address is looked up
    // at run time.
    auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return fail("no platform displays");
    // The surfaceless platform needs no window server, so the tests can run on a machine without a
    // screen.
    state.display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (state.display == EGL_NO_DISPLAY || !eglInitialize(state.display, nullptr, nullptr))
        return fail("cannot open the display");
    // Sets which API the thread's later eglCreateContext calls make contexts for.
    eglBindAPI(EGL_OPENGL_ES_API);
    // Pairs of name and value, closed by EGL_NONE. The sizes are minimums, so the configuration
    // found may have more bits than asked for.
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 24,
                                 EGL_STENCIL_SIZE,
                                 8,
                                 EGL_NONE};
    EGLint found = 0;
    if (!eglChooseConfig(state.display, attributes, &state.config, 1, &found) || found == 0)
        return fail("no pbuffer configuration");
    return true;
}

bool makeSurface(int width, int height) {
    // A pbuffer has a fixed size, so resizing means making another. The old one is released from
    // the thread first, because EGL puts off destroying a surface that is still current. The
    // context is kept, and with it the textures, buffers and programs made in it.
    if (state.surface != EGL_NO_SURFACE) {
        eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(state.display, state.surface);
    }
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    state.surface = eglCreatePbufferSurface(state.display, state.config, attributes);
    if (state.surface == EGL_NO_SURFACE) return fail("cannot make the pbuffer");
    // Kept for the pixel readers, which need the height to turn rows upside down, and for making a
    // surface of equal size after a loss.
    state.width = width;
    state.height = height;
    // The context must exist by now, so makeContext comes before the first makeSurface.
    return eglMakeCurrent(state.display, state.surface, state.surface, state.context) == EGL_TRUE ||
           fail("cannot make the context current");
}

bool makeContext() {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // No context is named to share with, so a new one starts without any object of an earlier one.
    state.context = eglCreateContext(state.display, state.config, EGL_NO_CONTEXT, attributes);
    return state.context != EGL_NO_CONTEXT || fail("cannot make a GLES 2.0 context");
}

void destroy() {
    // Nothing was opened yet, so there is nothing to release; closing before opening does no harm.
    if (state.display == EGL_NO_DISPLAY) return;
    // Surface and context are released from the thread first; otherwise EGL would only mark them
    // and free them later.
    eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (state.surface != EGL_NO_SURFACE) eglDestroySurface(state.display, state.surface);
    if (state.context != EGL_NO_CONTEXT) eglDestroyContext(state.display, state.context);
    // The cleared handles keep a second call from destroying them twice, and let makeSurface skip
    // its release step.
    state.surface = EGL_NO_SURFACE;
    state.context = EGL_NO_CONTEXT;
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_corvane_quillon_TestSurface_open(JNIEnv*, jclass, jint width,
                                                                     jint height) {
    // The order is fixed: the display supplies the configuration for the context, and the surface
    // is made current together with that context. The first failure stops the chain.
    return openDisplay() && makeContext() && makeSurface(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_corvane_quillon_TestSurface_resize(JNIEnv*, jclass, jint width,
                                                                       jint height) {
    return makeSurface(width, height) ? JNI_TRUE : JNI_FALSE;
}

// The context goes with everything made in it, and a new one takes its place, as when a phone takes the
// app's context away while it is in the background.
JNIEXPORT jboolean JNICALL Java_com_corvane_quillon_TestSurface_loseContext(JNIEnv*, jclass) {
    const int width = state.width, height = state.height;
    // The display and its configuration survive this, so only the context and the surface have to
    // be made again.
    destroy();
    return makeContext() && makeSurface(width, height) ? JNI_TRUE : JNI_FALSE;
}

// The colour at a pixel counted from the top left, as 0xRRGGBB.
JNIEXPORT jint JNICALL Java_com_corvane_quillon_TestSurface_pixel(JNIEnv*, jclass, jint x, jint y) {
    // Starts at zero, so a read that GL rejects comes out as black.
    unsigned char rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Framebuffer 0 is the pbuffer itself. The code under test may have left another one bound,
    // and that binding is not restored afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL counts rows from the bottom: with a height of 480, y = 0 reads row 479.
    glReadPixels(x, state.height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
}

JNIEXPORT jintArray JNICALL Java_com_corvane_quillon_TestSurface_pixels(JNIEnv* env, jclass, jint x, jint y,
                                                                        jint width, jint height) {
    // Also keeps a negative size from turning into a huge number in the casts below.
    if (width <= 0 || height <= 0) return env->NewIntArray(0);
    // Four bytes a pixel, multiplied as size_t because the product could exceed an int.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL takes the lower left corner of the rectangle. In a surface 480 high, 20 rows from y = 10
    // start at row 450 and end at row 469, which is y = 10 from the top.
    glReadPixels(x, state.height - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<jint> colours;
    colours.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // GL's rows start at the bottom.
    for (int row = height - 1; row >= 0; --row) {
        for (int column = 0; column < width; ++column) {
            // Rows follow each other without padding: at a width of 4, row 1 and column 2 start at
            // byte (4 + 2) * 4 = 24.
            const unsigned char* p = &rgba[(static_cast<std::size_t>(row) * width + column) * 4];
            colours.push_back((p[0] << 16) | (p[1] << 8) | p[2]);
        }
    }
    jintArray result = env->NewIntArray(static_cast<jsize>(colours.size()));
    // NewIntArray returns null when memory runs out, with a Java exception pending; the null goes
    // back to Java, where the exception is thrown.
    if (result) env->SetIntArrayRegion(result, 0, static_cast<jsize>(colours.size()), colours.data());
    return result;
}

// Paints the whole surface, so that a frame that draws nothing is told from one that draws.
JNIEXPORT void JNICALL Java_com_corvane_quillon_TestSurface_paint(JNIEnv*, jclass, jfloat r, jfloat g,
                                                                  jfloat b) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear honours the scissor box, so one left on would restrict the paint to part of the
    // surface. The test stays off after the call, and the clear colour stays set.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Ends the context and the surface but not the display, so the surface can be opened again.
JNIEXPORT void JNICALL Java_com_corvane_quillon_TestSurface_close(JNIEnv*, jclass) { destroy(); }

} // extern "C"
