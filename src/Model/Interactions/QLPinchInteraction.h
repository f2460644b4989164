#pragma once

#include "Model/Interactions/QLInteraction.h"

namespace quillon {

// "pinch": the reader zooms the object with two fingers. The node's scale is the initial scale times
// the pinch's factor, which grows as the fingers spread and shrinks as they close, stays within
// "min_zoom" and "max_zoom", and carries over from one pinch to the next. "start_pinch_actions" run as
// the second finger lands, "while_pinch_actions" every "rate" seconds while the pinch lasts, and
// "end_pinch_actions" each time a finger that the pinch claimed lifts. The recognizer takes the limits
// and "threshold" as the object is placed.
class QLPinchInteraction : public QLInteraction {
public:
    explicit QLPinchInteraction(RunningBook& book) : QLInteraction(book) {}
    QLPinchInteraction(RunningBook& book, const engine::ValueMap& map);
    ~QLPinchInteraction() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    // Puts a pinch recognizer on the node, which lets the touches pass on; an initial scale of exactly
    // (1, 1) becomes the node's own.
    void setOnNode(engine::Node& node) override;

    engine::Vec2 getInitialScale() const { return pinch_.initialScale; }
    float getMinZoom() const { return pinch_.minZoom; }
    float getMaxZoom() const { return pinch_.maxZoom; }

    virtual void gestureStartHandler(Gesture* gesture);
    virtual void gestureProgressHandler(Gesture* gesture);
    virtual void gestureEndHandler(Gesture* gesture);
    // The repeating call while the pinch lasts.
    void whilePinching();

private:
    // Every field that setup() puts back, with its default.
    struct PinchFields {
        engine::Vec2 initialScale{1.0f, 1.0f};
        float minZoom = 0.5f;
        float maxZoom = 2.0f;
        // Points.
        int threshold = 1;
        QLActionPtrVector startPinchActions;
        QLActionPtrVector whilePinchActions;
        QLActionPtrVector endPinchActions;
    };
    PinchFields pinch_;
};

} // namespace quillon
