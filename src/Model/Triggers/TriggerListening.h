#pragma once

#include "Input/GestureRecognizer.h"

#include <functional>
#include <memory>

namespace engine {
struct Acceleration;
class Event;
class EventListener;
class Node;
} // namespace engine

namespace quillon {

class RunningBook;

// What the gesture, sensor and key triggers do alike when they are placed on a node.

// The trigger as a weak reference of its own class, for the call-backs that it binds into listeners
// and recognizers: they live with the node and may outlive the trigger. Empty when the trigger is not
// held by a shared pointer (owners always hold it so).
template <class Trigger> std::weak_ptr<Trigger> weakTrigger(Trigger& trigger) {
    return std::static_pointer_cast<Trigger>(trigger.weak_from_this().lock());
}

// Ties the listener to the node on the director's dispatcher, in place of the trigger's previous one,
// so that a trigger placed twice hears each event once.
void listenOnNode(std::weak_ptr<engine::EventListener>& current,
                  const std::shared_ptr<engine::EventListener>& listener, engine::Node& node);

// Tilt and shake triggers listen to the accelerometer only when the host allowed it, in which case the
// device's accelerometer is switched on and the listener tied to the node in place of `current`; the
// page scene switches the accelerometer off as it leaves the page. Each sample goes to onSample.
void listenToAccelerometer(const RunningBook& book, std::weak_ptr<engine::EventListener>& current,
                           engine::Node& node,
                           std::function<void(const engine::Acceleration&, engine::Event*)> onSample);

// The same for a trigger with onAcceleration(acceleration, event): the samples reach it while it lives.
template <class Trigger>
void listenToAccelerometer(Trigger& trigger, std::weak_ptr<engine::EventListener>& current,
                           engine::Node& node) {
    listenToAccelerometer(
        trigger.book(), current, node,
        [self = weakTrigger(trigger)](const engine::Acceleration& acceleration, engine::Event* event) {
            if (const auto held = self.lock()) held->onAcceleration(acceleration, event);
        });
}

// A recognizer's call-back into one of the trigger's handlers (virtual ones dispatch as usual), for as
// long as the trigger lives: the recognizer lives with the node, which may outlive the trigger.
template <class Trigger>
GestureCallback callTrigger(Trigger& trigger, void (Trigger::*handler)(Gesture*, GestureRecognizer*)) {
    return [self = weakTrigger(trigger), handler](Gesture* gesture, GestureRecognizer* reporter) {
        if (const auto held = self.lock()) ((*held).*handler)(gesture, reporter);
    };
}

// Registers the recognizer with the book's trigger registry and adds it to the node, in place of the
// trigger's previous one: one trigger, one recognizer, however often it is placed.
void placeRecognizer(RunningBook& book, std::weak_ptr<GestureRecognizer>& current,
                     const std::shared_ptr<GestureRecognizer>& recognizer, engine::Node& node);

} // namespace quillon
