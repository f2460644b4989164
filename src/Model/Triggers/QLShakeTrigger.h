#pragma once

#include "Model/Triggers/QLTrigger.h"

#include <memory>

namespace engine {
class Event;
class EventListener;
struct Acceleration;
} // namespace engine

namespace quillon {

// Fires when the device is shaken: a sample beyond 2 g on some axis. One shake gives several such
// samples, so after a firing the next shaken sample only arms the trigger again: the first, third,
// fifth shaken sample fire, however far apart they come. It listens to the accelerometer on its node,
// only when the host allows the accelerometer; it fires by name in any case.
class QLShakeTrigger : public QLTrigger {
public:
    // Beyond this many g on one axis, a sample is shaken.
    static constexpr double shakeThreshold = 2.0;

    explicit QLShakeTrigger(RunningBook& book) : QLTrigger(book) {}
    QLShakeTrigger(RunningBook& book, const engine::ValueMap& map);
    ~QLShakeTrigger() override;

    void cleanup() override;
    void setup() override;
    // Places the trigger and, when the host allows it, switches the accelerometer on and listens to it
    // on the node.
    void setOnNode(engine::Node& node) override;

    // The next shaken sample only arms the trigger again.
    bool getSkipNextSample() const { return skipNextSample_; }

    void onAcceleration(const engine::Acceleration& acceleration, engine::Event* event);

private:
    bool skipNextSample_ = false;
    std::weak_ptr<engine::EventListener> listener_;
};

} // namespace quillon
