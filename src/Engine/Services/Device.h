#pragma once

namespace engine {

// What the device does for a book beyond drawing, sound and input. The engine cannot shake the device or
// start its sensor itself: it tells the host through custom events on the director's dispatcher, and the
// host's listeners do the rest.
class Device {
public:
    // The custom event of a vibration; its user data points to the float seconds, valid while the
    // event is dispatched.
    static constexpr const char* vibrateEventName = "engine_vibrate";

    // Asks for a vibration of the seconds; a negative or undefined time asks for 0.
    static void vibrate(float seconds);

    // The accelerometer. The engine keeps only the switch: the host starts or stops its sensor when
    // told, and delivers the samples as acceleration events through the director's dispatcher.

    // The custom event of a change of the switch; its user data points to the bool now in force,
    // valid while the event is dispatched.
    static constexpr const char* accelerometerEventName = "engine_accelerometer";

    // Sets the switch; the event goes out only when the switch changes.
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
};

} // namespace engine
