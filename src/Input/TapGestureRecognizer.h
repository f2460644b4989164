#pragma once

#include "Input/GestureRecognizer.h"

#include <memory>

namespace quillon {

// Recognizes one or more quick taps inside the watched node and reports a Gesture at the point where
// the last tap began. It does not swallow touches. The owner sets the limits, the recognized target,
// and adds the recognizer as a child of the node.
//
// The time limits are in seconds, and their defaults are large on purpose: with them only the
// distances and the tap count decide. A book that wants a time limit sets one.
class TapGestureRecognizer : public GestureRecognizer {
public:
    // Empty when the recognizer cannot be made.
    static std::shared_ptr<TapGestureRecognizer> create();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The count starts again.
    void stopGestureRecognition() override;

    unsigned getNumberOfTapsRequired() const { return numberOfTapsRequired_; }
    void setNumberOfTapsRequired(unsigned taps) { numberOfTapsRequired_ = taps; }

    int getCurrentTapCount() const { return currentTapCount_; }

    // Seconds from touch began to touch ended that still count as a tap.
    float maxDuration = 150.0f;
    // Seconds from the end of one tap to the start of the next.
    float maxDurationBetweenTaps = 220.0f;
    // Points between where a tap began and where it ended.
    float maxDistance = 20.0f;
    // Points between where one tap ended and where the next began.
    float maxDistanceBetweenTaps = 20.0f;

protected:
    bool init();

private:
    unsigned numberOfTapsRequired_ = 1;
    int currentTapCount_ = 0;
    engine::Vec2 initialPosition_;
    engine::Vec2 finalPosition_;
    TimePoint startTime_ = 0.0;
    TimePoint endTime_ = 0.0;
};

} // namespace quillon
