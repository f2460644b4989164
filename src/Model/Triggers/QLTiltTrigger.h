#pragma once

#include "Model/Triggers/QLTrigger.h"

#include <memory>

namespace engine {
class Event;
class EventListener;
struct Acceleration;
} // namespace engine

namespace quillon {

// Fires when the device is tilted sideways past an angle, and again only after the tilt has come back
// within it. It listens to the accelerometer on its node, only when the host allows the accelerometer;
// it fires by name in any case.
class QLTiltTrigger : public QLTrigger {
public:
    explicit QLTiltTrigger(RunningBook& book) : QLTrigger(book) {}
    QLTiltTrigger(RunningBook& book, const engine::ValueMap& map);
    ~QLTiltTrigger() override;

    void cleanup() override;
    void setup() override;
    // The base's reading, then "threshold" and "absolute"; the trigger is armed again.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    // Places the trigger and, when the host allows it, switches the accelerometer on and listens to it
    // on the node.
    void setOnNode(engine::Node& node) override;

    // Degrees.
    float getAngularThreshold() const { return tilt_.angularThreshold; }
    void setAngularThreshold(float degrees) { tilt_.angularThreshold = degrees; }
    // Whether the magnitudes are compared (true) or the signed angle with the signed threshold.
    bool getAbsolute() const { return tilt_.absolute; }
    void setAbsolute(bool absolute) { tilt_.absolute = absolute; }

    // Since the last firing the tilt has stayed past the threshold.
    bool getTilted() const { return tilt_.tilted; }

    // One sample: x in g is a sideways tilt of x × 90 degrees.
    void onAcceleration(const engine::Acceleration& acceleration, engine::Event* event);

private:
    // Every field that setup() puts back, with its default.
    struct TiltFields {
        float angularThreshold = 45.0f;
        bool absolute = true;
        bool tilted = false;
    };
    TiltFields tilt_;
    std::weak_ptr<engine::EventListener> listener_;
};

} // namespace quillon
