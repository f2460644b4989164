#pragma once

#include "Model/Interactions/QLInteraction.h"

#include <memory>

namespace engine {
class Event;
class EventListener;
struct Acceleration;
} // namespace engine

namespace quillon {

// "tilt": the object turns as the reader tilts the device sideways, to multiplier × the tilt angle
// (x in g × 90 degrees), and the threshold list runs once each time the tilt goes past the threshold. It
// listens to the accelerometer on its node, only when the host allows the accelerometer.
class QLTiltInteraction : public QLInteraction {
public:
    explicit QLTiltInteraction(RunningBook& book) : QLInteraction(book) {}
    QLTiltInteraction(RunningBook& book, const engine::ValueMap& map);
    ~QLTiltInteraction() override;

    void cleanup() override;
    void setup() override;
    // The base's reading, then "threshold_actions", "threshold", "absolute" and "multiplier".
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    void setOnNode(engine::Node& node) override;

    // One sample: the node turns, and the threshold is tested on the tilt angle alone.
    void onAcceleration(const engine::Acceleration& acceleration, engine::Event* event);

private:
    // Every field that setup() puts back, with its default.
    struct TiltFields {
        // Degrees.
        float angularThreshold = 45.0f;
        bool absolute = true;
        float multiplier = 1.0f;
        // The threshold list has run for the tilt's current excursion past the threshold.
        bool thresholdFired = false;
        QLActionPtrVector thresholdActions;
    };
    TiltFields tilt_;
    std::weak_ptr<engine::EventListener> listener_;
};

} // namespace quillon
