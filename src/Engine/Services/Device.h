#pragma once

#include <functional>

namespace engine {

// What the device does for a book beyond drawing, sound and input. The engine cannot shake the device or
// start its sensor itself: the host does, through the calls it installs here. They do not go through the
// director's dispatcher, whose listeners a page removes as it leaves.
class Device {
public:
    struct Host {
        // A vibration of the seconds, never negative.
        std::function<void(float seconds)> vibrate;
        // The accelerometer's switch has changed to the value given.
        std::function<void(bool enabled)> switchAccelerometer;
    };
    // Replaces the host's calls; an empty call is not made.
    static void setHost(Host host);

    // Asks for a vibration of the seconds; a negative or undefined time asks for 0.
    static void vibrate(float seconds);

    // The accelerometer. The engine keeps only the switch: the host starts or stops its sensor when
    // told, and delivers the samples as acceleration events through the director's dispatcher.
    // Sets the switch; the host is told only when the switch changes.
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
};

} // namespace engine
