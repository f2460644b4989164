#include "Engine/Services/Device.h"

#include <utility>

namespace engine {

namespace {
bool accelerometerEnabled = false;
Device::Host host;
} // namespace

void Device::setHost(Host calls) { host = std::move(calls); }

void Device::vibrate(float seconds) {
    // Written this way round, an undefined time fails the test and asks for 0 too.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    if (host.vibrate) host.vibrate(seconds);
}

void Device::setAccelerometerEnabled(bool enabled) {
    if (enabled == accelerometerEnabled) return;
    accelerometerEnabled = enabled;
    if (host.switchAccelerometer) host.switchAccelerometer(enabled);
}

bool Device::isAccelerometerEnabled() { return accelerometerEnabled; }

} // namespace engine
