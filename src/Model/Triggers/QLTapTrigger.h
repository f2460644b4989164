#pragma once

#include "Model/Triggers/QLTrigger.h"

#include <memory>

namespace quillon {

class TapGestureRecognizer;

// Fires when the reader taps the owner's node the required number of times. Placing the trigger puts
// a tap recognizer on the node; its report stops the other trigger recognizers and fires. The
// recognizer cancels touches, so the end of the reporting tap does not reach the nodes behind.
//
// The keys are read each time the trigger is placed. The durations are seconds and the distances
// points, as the recognizer compares them; with the large default durations only the distances and
// the count decide.
class QLTapTrigger : public QLTrigger {
public:
    explicit QLTapTrigger(RunningBook& book) : QLTrigger(book) {}
    QLTapTrigger(RunningBook& book, const engine::ValueMap& map);
    ~QLTapTrigger() override;

    void cleanup() override;
    void setup() override;
    // Reads the tap keys and puts a new recognizer on the node, in place of the trigger's previous one.
    void setOnNode(engine::Node& node) override;

    int getTapCount() const { return tap_.tapCount; }
    void setTapCount(int count) { tap_.tapCount = count; }
    float getMaxDuration() const { return tap_.maxDuration; }
    void setMaxDuration(float seconds) { tap_.maxDuration = seconds; }
    float getMaxDurationBetweenTaps() const { return tap_.maxDurationBetweenTaps; }
    void setMaxDurationBetweenTaps(float seconds) { tap_.maxDurationBetweenTaps = seconds; }
    float getMaxDistance() const { return tap_.maxDistance; }
    void setMaxDistance(float points) { tap_.maxDistance = points; }
    float getMaxDistanceBetweenTaps() const { return tap_.maxDistanceBetweenTaps; }
    void setMaxDistanceBetweenTaps(float points) { tap_.maxDistanceBetweenTaps = points; }

    // The recognizer put on the node by the last placing, while that node holds it.
    std::shared_ptr<TapGestureRecognizer> getRecognizer() const;

private:
    // Every field that setup() puts back, with its default.
    struct TapFields {
        // Without "tap_count" it stays 0, and a count of 0 is never reached.
        int tapCount = 0;
        float maxDuration = 150.0f;
        float maxDurationBetweenTaps = 220.0f;
        float maxDistance = 20.0f;
        float maxDistanceBetweenTaps = 20.0f;
    };
    // Reads the tap keys; every placing starts from the default limits.
    void readTapKeys();

    TapFields tap_;
    std::weak_ptr<GestureRecognizer> recognizer_;
};

} // namespace quillon
