#pragma once

namespace engine {

// What the device does for a book beyond drawing, sound and input. The engine cannot shake the device
// itself: it tells the host through a custom event on the director's dispatcher, and the host's
// listener does the rest.
class Device {
public:
    // The custom event of a vibration; its user data points to the float seconds, valid while the
    // event is dispatched.
    static constexpr const char* vibrateEventName = "engine_vibrate";

    // Asks for a vibration of the seconds; a negative or undefined time asks for 0.
    static void vibrate(float seconds);
};

} // namespace engine
