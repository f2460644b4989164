#include "Engine/Services/Device.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"

namespace engine {

namespace {
bool accelerometerEnabled = false;
} // namespace

void Device::vibrate(float seconds) {
    // Written this way round, an undefined time fails the test and asks for 0 too.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    Director::getInstance().getEventDispatcher().dispatchCustomEvent(vibrateEventName, &seconds);
}

void Device::setAccelerometerEnabled(bool enabled) {
    if (enabled == accelerometerEnabled) return;
    accelerometerEnabled = enabled;
    Director::getInstance().getEventDispatcher().dispatchCustomEvent(accelerometerEventName, &enabled);
}

bool Device::isAccelerometerEnabled() { return accelerometerEnabled; }

} // namespace engine
