#include "Engine/Services/Device.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"

namespace engine {

namespace {
bool accelerometerEnabled = false;
} // namespace

void Device::setAccelerometerEnabled(bool enabled) {
    if (enabled == accelerometerEnabled) return;
    accelerometerEnabled = enabled;
    Director::getInstance().getEventDispatcher().dispatchCustomEvent(accelerometerEventName, &enabled);
}

bool Device::isAccelerometerEnabled() { return accelerometerEnabled; }

} // namespace engine
