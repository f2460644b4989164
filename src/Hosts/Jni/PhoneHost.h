#pragma once

#include "Runtime/HostInput.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class HostSurface;
}

namespace quillon::jni {

// A finger as the host's view reports it: its pointer id, and where it is in surface pixels from the top
// left.
struct SurfaceFinger {
    int id = 0;
    float x = 0.0f, y = 0.0f;
};

enum class TouchPhase { Down, Move, Up, Cancel };

// The engine inside the phone's app: it draws into the GL surface that the app keeps current, runs a frame
// each time the app draws one, and takes the app's input. Every call is made on the GL thread (see
// GlThread); each logs and does nothing when it cannot act.
class PhoneHost {
public:
    static PhoneHost& get();

    // Takes the surface made current by the app, the writable folder, the folder of the app's own assets
    // and the sound device, and finishes the application's launch (which leaves the idle scene paused).
    void start(int width, int height, const std::string& storagePath, const std::string& assetsPath,
               bool loopbackSound);
    bool isStarted() const { return surface_ != nullptr; }
    // The app has launched a book: input reaches the engine from now on.
    void bookLaunched() { bookLaunched_ = true; }

    void resize(int width, int height);
    // The app's context was lost and a new one is current, of this size.
    void contextRecreated(int width, int height);
    // One frame, at the app's display time in nanoseconds: the engine advances by the real time since
    // the last frame, within what the main loop takes.
    void frame(long long displayNanos);

    void touches(TouchPhase phase, const std::vector<SurfaceFinger>& fingers);
    // Android's key codes: the remote's arrows and centre (Enter too), back, escape and menu.
    void key(int keyCode, bool pressed);
    // A sample of the sensor in m/s2, in the axes of the surface (x to its right, y up it, z out of it),
    // gravity included: at rest face up it reads +9.81 on z.
    void accelerometer(float x, float y, float z);
    void background();
    void foreground();

    // The library is being unloaded: the engine ends while the app's context may still be there.
    void end();

private:
    PhoneHost() = default;
    bool takesInput(const char* entry) const;

    std::shared_ptr<engine::HostSurface> surface_;
    Fingers fingers_;
    std::optional<long long> lastFrame_;
    bool bookLaunched_ = false;
};

} // namespace quillon::jni
