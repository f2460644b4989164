#pragma once

#include "Model/Triggers/QLTrigger.h"

#include <memory>

namespace quillon {

class SwipeGestureRecognizer;

// Fires when the reader swipes across the owner's node in the one direction that the trigger names,
// far enough and quickly enough. The direction is the first of right, left, up and down that the stroke
// passes, so a stroke that goes further down than right is still a right swipe. The keys are read with
// the trigger; a trigger that cannot read them answers swipes in every direction.
class QLSwipeTrigger : public QLTrigger {
public:
    explicit QLSwipeTrigger(RunningBook& book) : QLTrigger(book) {}
    QLSwipeTrigger(RunningBook& book, const engine::ValueMap& map);
    ~QLSwipeTrigger() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    // Puts a new swipe recognizer on the node, in place of the trigger's previous one.
    void setOnNode(engine::Node& node) override;

    // SwipeDirection bits.
    int getDirection() const { return swipe_.direction; }
    void setDirection(int direction) { swipe_.direction = direction; }
    float getMaxDuration() const { return swipe_.maxDuration; }
    void setMaxDuration(float seconds) { swipe_.maxDuration = seconds; }
    float getMinDistance() const { return swipe_.minDistance; }
    void setMinDistance(float points) { swipe_.minDistance = points; }

    // The recognizer put on the node by the last placing, while that node holds it.
    std::shared_ptr<SwipeGestureRecognizer> getRecognizer() const;

private:
    // Every field that setup() puts back, with its default.
    struct SwipeFields {
        // All four directions.
        int direction = 15;
        // Seconds.
        float maxDuration = 300.0f;
        // Points.
        float minDistance = 20.0f;
    };

    SwipeFields swipe_;
    std::weak_ptr<GestureRecognizer> recognizer_;
};

} // namespace quillon
