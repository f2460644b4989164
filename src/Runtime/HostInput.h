#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Scene/Event.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace quillon {

// What a host hands the engine, whatever its platform: fingers, the remote's keys, acceleration samples
// and frames of real time. Every call is made on the thread that runs the frames.

// A finger as the host numbers it, at a point of the stage.
struct Finger {
    int id = 0;
    engine::Vec2 point;
};

// The fingers on the screen, each a touch of the director's dispatch from its down to its up or cancel.
// Fingers that change together go in one event. A finger that is down already, or that is not down, is
// left out of the event and returned, for the host to report; an event left empty is not sent.
class Fingers {
public:
    std::vector<int> down(const std::vector<Finger>& fingers);
    std::vector<int> move(const std::vector<Finger>& fingers);
    std::vector<int> up(const std::vector<Finger>& fingers);
    std::vector<int> cancel(const std::vector<Finger>& fingers);
    // Ends every finger that is down as cancelled, as when the host loses its surface or goes away.
    void cancelAll();
    bool isDown(int id) const { return touches_.count(id) != 0; }

private:
    std::vector<int> end(const std::vector<Finger>& fingers, engine::EventTouch::Code code);

    std::map<int, std::unique_ptr<engine::Touch>> touches_;
};

// The point of the stage under a pixel of the surface, counted from its top left, y down.
engine::Vec2 stagePointOfPixel(float x, float y);

void sendRemoteKey(engine::KeyCode key, bool pressed);
// In g, the device's axes: x to the right of the screen, y up it, z out of it; at rest face up z is -1.
void sendAcceleration(double x, double y, double z);

// The longest frame that the main loop is given: a host that was held up (the window was dragged, the
// machine slept) goes on with a short frame rather than a jump.
constexpr double longestFrameSeconds = 0.25;
// The frame time for real seconds elapsed since the last frame: held within 0 and the longest frame.
double realFrameSeconds(double elapsed);

// One frame of the director and of the sound: a loopback device renders the frame's samples, a real one
// refills its queues.
void advanceFrame(double seconds);

} // namespace quillon
