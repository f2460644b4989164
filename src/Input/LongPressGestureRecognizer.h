#pragma once

#include "Input/GestureRecognizer.h"

#include <memory>

namespace quillon {

// Recognizes a finger held on the watched node: when the press duration is over and the finger is
// still down and near where it went down, it reports a Gesture at the finger's position. It swallows the
// touches it claims. Only one press is timed at a time; the timer runs on the scheduler, so it follows
// the frames and the time scale.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    // Empty when the recognizer cannot be made.
    static std::shared_ptr<LongPressGestureRecognizer> create();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The press timer stops.
    void stopGestureRecognition() override;

    // Seconds the finger must stay down.
    float getMinimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(float seconds) { minimumPressDuration_ = seconds; }

    // Points the finger may be from where it went down when the press duration is over.
    float allowableMovement = 20.0f;

protected:
    bool init();

private:
    void pressTimerFired();

    float minimumPressDuration_ = 0.5f;
    engine::Vec2 initialPosition_;
    engine::Vec2 currentPosition_;
};

} // namespace quillon
