#pragma once

#include <chrono>
#include <functional>

namespace engine {

// The host-given clock. Everything that measures time between events (gesture recognizers, timeouts of
// recognition) reads it; a scripted host makes it advance by exactly one frame per frame. The calendar
// stays real and is read from the C library where it is needed.
class Clock {
public:
    using Source = std::function<double()>;

    // Seconds on a monotonic scale.
    static double now();
    // Replaces the source; an empty source restores the steady clock.
    static void setSource(Source source);
};

} // namespace engine
