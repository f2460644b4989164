#pragma once

namespace engine {

// What the drawing surface is made of, in bits per component.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 0, stencil = 0;
    bool operator==(const SurfaceAttributes&) const = default;
};

// The base of the one application object of the process. A host makes its subclass, asks it for the
// surface attributes, makes the surface with them, gives it to the director and then calls
// applicationDidFinishLaunching once; after that it reports the app leaving and re-entering the
// foreground.
class Application {
public:
    // The instance made last, or none.
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual SurfaceAttributes initGLContextAttrs() { return {}; }
    // The surface is there (or there is none); returns whether the application could start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

} // namespace engine
