// The phone library's frame beside the desktop player's, on the example book, in one run: the library
// draws into a surface that its app made current (here an EGL pbuffer, as a phone's GL view gives one),
// the player off screen into a framebuffer of its own. Both run the engine's own frame (the director and
// the sound, as either host runs it) with every frame drawn and waited for, in turns, from the book's first
// page opened afresh. Then, on the library's surface, how many frames after a tap given between two
// frames the page turn is taken and the drawn picture changes: the moon's tap turns the page.
#include "BenchSupport.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/HostSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/QLBook.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/HostInput.h"
#include "Runtime/PageWatch.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int width = 1136, height = 640;
constexpr int turns = 15;
constexpr int warmFrames = 30;
constexpr int timedFrames = 120;
constexpr int mostFrames = 30;
constexpr double frameSeconds = 1.0 / 60.0;
const std::string assets = QUILLON_SOURCE_DIR "/examples/moon/bookassets/";

// The app's side of the library's road: a GLES 2.0 context over a pbuffer of the surface's size.
struct AppSurface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;

    bool open() {
        auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getDisplay) return false;
        display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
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
        EGLConfig config = nullptr;
        EGLint found = 0;
        if (!eglChooseConfig(display, configAttributes, &config, 1, &found) || found == 0) return false;
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, size);
        return context != EGL_NO_CONTEXT && surface != EGL_NO_SURFACE && makeCurrent();
    }
    bool makeCurrent() { return eglMakeCurrent(display, surface, surface, context) == EGL_TRUE; }
};

std::unique_ptr<quillon::BookManager> bookState;

void closeBook() {
    auto& director = engine::Director::getInstance();
    director.replaceScene(engine::Scene::create());
    director.mainLoop(frameSeconds);
    bookState.reset();
    quillon::PageWatch::reset();
    engine::TextureCache::getInstance().removeAllTextures();
}

void openBook() {
    if (bookState) closeBook();
    const engine::ValueMap map =
        engine::FileUtils::getInstance().getValueMapFromFile(assets + "bookmap.plist");
    engine::PathGate::setBookRoot(assets);
    bookState = std::make_unique<quillon::BookManager>();
    auto book = bookState->openBook(map, assets);
    book->setCurrentPageNumber(0);
    bookState->setBook(book);
    engine::Director::getInstance().replaceScene(quillon::BookScene::createScene(*bookState));
}

// One frame as a host runs it, drawn and waited for, as the player's off-screen present does.
void frame() {
    quillon::advanceFrame(frameSeconds);
    glFinish();
}

// The engine moves to a road: its context is made current and everything the engine drew with is made
// again in it, as after a lost context, so that no name of the other context is used.
void switchTo(const std::shared_ptr<engine::Surface>& surface, AppSurface* app) {
    if (app) {
        app->makeCurrent();
    } else {
        surface->makeCurrent();
    }
    auto& director = engine::Director::getInstance();
    director.surfaceContextRecreated();
    director.setSurface(surface);
    openBook();
    for (int i = 0; i < warmFrames; ++i)
        frame();
}

double frameMilliseconds() {
    const double seconds = bench::secondsOf([] {
        for (int i = 0; i < timedFrames; ++i)
            frame();
    });
    return seconds * 1000.0 / timedFrames;
}

// Frames from a tap on the moon, given between two frames, to the first frame that runs another scene (the
// page turn taken) and to the first that draws a different picture; 0 when none does within the limit.
struct Latency {
    int scene = 0;
    int picture = 0;
};

Latency tapLatency(engine::Surface& surface) {
    const std::vector<std::uint8_t> before = engine::readSurfacePixels(surface).getData();
    const engine::Scene* page = engine::Director::getInstance().getRunningScene();
    quillon::Fingers fingers;
    const engine::Vec2 moon = quillon::stagePointOfPixel(0.5f * width, (1.0f - 0.62f) * height);
    fingers.down({{1, moon}});
    fingers.up({{1, moon}});
    Latency latency;
    for (int frames = 1; frames <= mostFrames && !latency.picture; ++frames) {
        frame();
        if (!latency.scene && engine::Director::getInstance().getRunningScene() != page)
            latency.scene = frames;
        if (engine::readSurfacePixels(surface).getData() != before) latency.picture = frames;
    }
    return latency;
}

} // namespace

int main() {
    bench::ScratchFolder scratch;
    if (!scratch.ok()) return 1;
    engine::FileUtils::getInstance().setWritablePath(scratch.file(""));
    engine::FileUtils::getInstance().setAppAssetsPath(QUILLON_APP_ASSETS);
    engine::setLogSink([](const std::string&) {});

    std::shared_ptr<engine::Surface> player = engine::HeadlessSurface::create(width, height);
    AppSurface app;
    if (!player || !app.open()) {
        std::fprintf(stderr, "no off-screen surface or no pbuffer\n");
        return 1;
    }
    std::shared_ptr<engine::Surface> library = engine::HostSurface::create(width, height);
    if (!library) return 1;
    engine::Director::getInstance().runWithScene(engine::Scene::create());

    std::vector<double> libraryFrames, playerFrames, ratios;
    std::vector<Latency> latencies;
    for (int turn = 0; turn < turns; ++turn) {
        switchTo(library, &app);
        libraryFrames.push_back(frameMilliseconds());
        if (!quillon::PageWatch::isPageOnScreen()) {
            std::fprintf(stderr, "the first page did not come on screen\n");
            return 1;
        }
        latencies.push_back(tapLatency(*library));
        switchTo(player, nullptr);
        playerFrames.push_back(frameMilliseconds());
        ratios.push_back(libraryFrames.back() / playerFrames.back());
    }
    closeBook();

    const double libraryMedian = bench::median(libraryFrames), playerMedian = bench::median(playerFrames);
    // The ratio is taken turn by turn, each turn's two roads a moment apart, so that a machine shared with
    // other work moves both alike.
    std::printf("the example book's first page, every frame drawn: the library %.3f ms a frame, the player "
                "%.3f ms; the library's over the player's, turn by turn, %.3fx (goal: within 1.1x); medians "
                "of %d turns of %d frames each\n",
                libraryMedian, playerMedian, bench::median(ratios), turns, timedFrames);
    std::printf("a tap between two frames turns the page in frame / changes the picture of frame:");
    for (const Latency& latency : latencies)
        std::printf(" %d/%d", latency.scene, latency.picture);
    std::printf(" after it (0: not within %d)\n", mostFrames);
    engine::Director::reset();
    return 0;
}
