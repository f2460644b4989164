#pragma once

#include "Model/Triggers/QLTrigger.h"

#include <memory>

namespace quillon {

class LongPressGestureRecognizer;

// Fires when the reader keeps a finger on the owner's node for the trigger's duration and the finger is
// still near where it went down when the time is up. The recognizer swallows the touches it claims, so
// the recognizers that stand behind it on the node (triggers listed before it) do not hear them. The keys
// are read each time the trigger is placed.
class QLHoldTrigger : public QLTrigger {
public:
    explicit QLHoldTrigger(RunningBook& book) : QLTrigger(book) {}
    QLHoldTrigger(RunningBook& book, const engine::ValueMap& map);
    ~QLHoldTrigger() override;

    void cleanup() override;
    void setup() override;
    // Reads the hold keys and puts a new recognizer on the node, in place of the trigger's previous one.
    void setOnNode(engine::Node& node) override;

    // Seconds.
    float getDuration() const { return hold_.duration; }
    void setDuration(float seconds) { hold_.duration = seconds; }
    // Points.
    float getDistanceTolerance() const { return hold_.distanceTolerance; }
    void setDistanceTolerance(float points) { hold_.distanceTolerance = points; }

    // The recognizer put on the node by the last placing, while that node holds it.
    std::shared_ptr<LongPressGestureRecognizer> getRecognizer() const;

private:
    // Every field that setup() puts back, with its default.
    struct HoldFields {
        float duration = 1.0f;
        float distanceTolerance = 20.0f;
    };

    HoldFields hold_;
    std::weak_ptr<GestureRecognizer> recognizer_;
};

} // namespace quillon
