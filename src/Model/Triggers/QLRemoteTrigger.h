#pragma once

#include "Engine/Scene/Event.h"
#include "Model/Triggers/QLTrigger.h"

#include <memory>

namespace engine {
class EventListener;
} // namespace engine

namespace quillon {

// Fires when a direction key of a remote control or D-pad is pressed: "key" names it, "left",
// "right", "up", "down" or "center". It listens to key presses on its node; it fires by name too.
class QLRemoteTrigger : public QLTrigger {
public:
    explicit QLRemoteTrigger(RunningBook& book) : QLTrigger(book) {}
    // The base's reading, then "key". Without "key", or with a name that is not one of the five, the
    // trigger is made all the same and only fires by name; a missing key is logged.
    QLRemoteTrigger(RunningBook& book, const engine::ValueMap& map);

    // Places the trigger and listens to key presses on the node.
    void setOnNode(engine::Node& node) override;

    // KeyCode::None while no key fires the trigger.
    engine::KeyCode getKeyCode() const { return keyCode_; }

    void onKeyPressed(engine::KeyCode code, engine::Event* event);

private:
    // Read once, as the trigger is made.
    engine::KeyCode keyCode_ = engine::KeyCode::None;
    std::weak_ptr<engine::EventListener> listener_;
};

} // namespace quillon
