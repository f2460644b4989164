#pragma once

#include "Engine/Scene/Application.h"

#include <memory>
#include <string>

namespace quillon {

class BookManager;

// The application object: sets up the surface and the view, shows the idle scene, opens a book when
// the host asks for one and shows the idle scene again when the host closes it. It owns the state of the
// book launched last. The host's start hook makes the one instance; the entry points reach it through
// getInstance.
class BookApplication : public engine::Application {
public:
    static constexpr float designWidth = 1136.0f;
    static constexpr float designHeight = 640.0f;

    BookApplication();
    // The host calls shutDown first.
    ~BookApplication() override;

    // The application instance when it is a BookApplication.
    static BookApplication* getInstance();

    // The state of the book launched last; none before the first launch and after shutDown.
    BookManager* getBookState() const { return bookState_.get(); }

    // RGBA 8 bits each, depth 24, stencil 8.
    engine::SurfaceAttributes initGLContextAttrs() override;
    // Sets up the view and shows the idle scene with the director paused: nothing is drawn or updated
    // until a book is launched.
    bool applicationDidFinishLaunching() override;
    // Stops the animation and pauses the music; effects are left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Makes a new book state and hands it the book's identity, addresses, volumes and switches, resumes
    // the director and replaces the running scene with a new loading scene, without a transition. The
    // state of an earlier launch goes first, after the scene on the stage, which may read it, has left.
    void launchBook(std::string bookId, std::string bookName, std::string packageUrl, std::string versionUrl,
                    std::string splashUrl, float effectsVolume, float musicVolume, bool narrationEnabled,
                    bool accelerometerAllowed);
    // Shows a new idle scene without a transition; neither pauses the director nor lets the book state go.
    void closeBook();
    // Pauses the director and stops its animation: no frames are drawn.
    void pauseNullScene();
    // The end of the engine, however the run ended; the host calls it before it lets go of the surface.
    // Each part goes before what it reaches: the scene on the stage leaves while the book state that it
    // reads is there, the book state goes with its book model first, then the director with its
    // listeners. A new start makes them again.
    void shutDown();

private:
    // The scene on the stage leaves while the book state that it reads is there; then the state goes.
    void releaseBookState();

    std::unique_ptr<BookManager> bookState_;
};

} // namespace quillon
