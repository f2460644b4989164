#pragma once

#include "Hosts/Desktop/DesktopBridge.h"
#include "Hosts/Desktop/LocalBook.h"
#include "Hosts/Desktop/Script.h"
#include "Runtime/HostInput.h"

#include "Engine/Core/Geometry.h"
#include "Engine/Scene/Event.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Surface;
}

namespace quillon {
class BookApplication;
}

namespace quillon::desktop {

class WindowSurface;

struct PlayOptions {
    enum class BookKind { Remote, Zip, Folder };

    std::string book;
    BookKind kind = BookKind::Remote;
    std::string id;
    std::string name;
    std::string versionUrl;
    std::string splashUrl;
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;
    bool narration = true;
    bool accelerometer = true;
    int width = 1136;
    int height = 640;
    bool headless = false;
    // Off screen, a frame is drawn only when its pixels are needed, unless this asks for every one.
    bool drawEveryFrame = false;
    std::optional<Script> script;
    std::uint64_t seed = 1;
    std::string audioOut;
};

// How a run ended: the exit status, and for a status other than 0 the one line that says why.
struct Outcome {
    int status = 0;
    std::string message;
};

// Plays one book: makes the surface and the sound device, opens the book through the application's
// launch, and runs frames until the book or the reader closes it, or the script ends.
class Player {
public:
    Player(BookApplication& application, const PlayOptions& options);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    Outcome run();

private:
    std::optional<Outcome> setUp();
    void tearDown();
    void launch();

    // One frame: a scripted one lasts exactly 1/60 s and waits first for network work under way.
    void runFrame(double seconds);
    void runFrames(long long count);
    void close();
    bool scripted() const { return options_.script.has_value(); }

    Outcome runScript();
    // Draws the last frame before the command at the index changes the stage, if a snapshot may want it.
    void keepLastFrame(std::size_t index, const SnapshotsAhead& ahead);
    std::optional<Outcome> runCommand(const ScriptCommand& command);
    void runInteractive();

    // Input, in scene points.
    engine::Vec2 stagePoint(float x, float y) const;
    bool touchDown(int id, engine::Vec2 location);
    bool touchMove(int id, engine::Vec2 location);
    bool touchUp(int id, engine::Vec2 location);
    bool snapshot(const std::string& file);

    // The window's events: the mouse as a finger, Ctrl+drag as a pinch, keys as the remote and tilt.
    void pollWindow();
    engine::Vec2 windowPoint(int x, int y) const;

    BookApplication& application_;
    const PlayOptions& options_;
    std::shared_ptr<DesktopBridge> bridge_;
    std::shared_ptr<engine::Surface> surface_;
    WindowSurface* window_ = nullptr;
    LocalBookServer server_;
    std::string packageUrl_, versionUrl_, splashUrl_;

    Fingers fingers_;
    std::map<long long, int> screenFingers_;
    bool mouseFinger_ = false;
    bool pinching_ = false;
    engine::Vec2 pinchCentre_;
    std::deque<engine::Acceleration> coming_;

    long long frames_ = 0;
    bool ended_ = false;
    // Set when the run cannot go on, such as a book whose description cannot be read.
    std::optional<Outcome> failure_;
};

} // namespace quillon::desktop
