#include "Model/Triggers/TriggerListening.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Services/Device.h"
#include "Model/RunningBook.h"

namespace quillon {

void listenOnNode(std::weak_ptr<engine::EventListener>& current,
                  const std::shared_ptr<engine::EventListener>& listener, engine::Node& node) {
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
    if (const auto previous = current.lock()) dispatcher.removeEventListener(previous.get());
    dispatcher.addEventListenerWithSceneGraphPriority(listener, &node);
    current = listener;
}

bool startAccelerometer() {
    if (!runningBook().getSupportsAccelerometer()) return false;
    engine::Device::setAccelerometerEnabled(true);
    return true;
}

} // namespace quillon
