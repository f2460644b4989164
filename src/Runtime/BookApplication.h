#pragma once

#include "Engine/Scene/Application.h"

#include <string>

namespace quillon {

// The application object: sets up the surface and the view, shows the idle scene, opens a book when
// the host asks for one and shows the idle scene again when the host closes it. The host's start hook
// makes the one instance; the entry points reach it through getInstance.
class BookApplication : public engine::Application {
public:
    static constexpr float designWidth = 1136.0f;
    static constexpr float designHeight = 640.0f;

    // The application instance when it is a BookApplication.
    static BookApplication* getInstance();

    // RGBA 8 bits each, depth 24, stencil 8.
    engine::SurfaceAttributes initGLContextAttrs() override;
    // Sets up the view and shows the idle scene with the director paused: nothing is drawn or updated
    // until a book is launched.
    bool applicationDidFinishLaunching() override;
    // Stops the animation and pauses the music; effects are left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Hands the book's identity, addresses, volumes and switches to the book state, resumes the
    // director and replaces the running scene with a new loading scene, without a transition.
    void launchBook(std::string bookId, std::string bookName, std::string packageUrl, std::string versionUrl,
                    std::string splashUrl, float effectsVolume, float musicVolume, bool narrationEnabled,
                    bool accelerometerAllowed);
    // Shows a new idle scene without a transition; neither pauses the director nor clears the book state.
    void closeBook();
    // Pauses the director and stops its animation: no frames are drawn.
    void pauseNullScene();
    // The end of the engine, however the run ended; the host calls it before it lets go of the surface.
    // Each part goes before what it reaches: the scene on the stage leaves while the book state that it
    // reads is there, the book state goes with its book model first, then the director with its
    // listeners. A new start makes them again.
    void shutDown();
};

} // namespace quillon
