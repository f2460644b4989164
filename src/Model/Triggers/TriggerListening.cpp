/*
 * Puts a trigger's listener or recognizer on a node in place of the one placed before. The caller
 * keeps the weak reference `current`, through which the predecessor is found and which then refers
 * to the new one, so it must be the same variable at every placing.
 */
#include "Model/Triggers/TriggerListening.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"
#include "Engine/Services/Device.h"
#include "Model/RunningBook.h"
#include "Model/Triggers/QLTriggerManager.h"

namespace quillon {

void listenOnNode(std::weak_ptr<engine::EventListener>& current,
                  const std::shared_ptr<engine::EventListener>& listener, engine::Node& node) {
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
    if (const auto previous = current.lock()) dispatcher.removeEventListener(previous.get());
    dispatcher.addEventListenerWithSceneGraphPriority(listener, &node);
    current = listener;
}

void listenToAccelerometer(const RunningBook& book, std::weak_ptr<engine::EventListener>& current,
                           engine::Node& node,
                           std::function<void(const engine::Acceleration&, engine::Event*)> onSample) {
    // When the book does not allow it, `current` and the listener it refers to stay as they are.
    if (!book.getSupportsAccelerometer()) return;
    engine::Device::setAccelerometerEnabled(true);
    listenOnNode(current, engine::EventListenerAcceleration::create(std::move(onSample)), node);
}

void placeRecognizer(RunningBook& book, std::weak_ptr<GestureRecognizer>& current,
                     const std::shared_ptr<GestureRecognizer>& recognizer, engine::Node& node) {
    book.triggers().addGestureRecognizer(recognizer);
    // This leaves the old recognizer's entry in the trigger registry, where it is skipped once
    // expired and swept out later.
    if (const auto previous = current.lock()) previous->removeFromParent();
    node.addChild(recognizer);
    current = recognizer;
}

} // namespace quillon
