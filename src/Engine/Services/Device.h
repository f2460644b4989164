#pragma once

namespace engine {

// What the device does for a book beyond drawing, sound and input.
class Device {
public:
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
