#pragma once

#include "Input/GestureRecognizer.h"

#include <memory>

namespace quillon {

// Recognizes one finger that travels at least the minimum distance, within the maximum duration, in
// an allowed direction, and reports one SwipeGesture where the finger went down as it lifts. It does not
// swallow touches. The direction is the first of right, left, up and down whose distance is reached, and
// it counts only when its bit is allowed: a diagonal swipe is its horizontal direction.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    // Empty when the recognizer cannot be made.
    static std::shared_ptr<SwipeGestureRecognizer> create();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The allowed SwipeDirection bits; none are allowed at first.
    int getDirection() const { return direction_; }
    void setDirection(int direction) { direction_ = direction; }

    // Points from where the finger went down to where it lifted, straight and along the direction.
    float minDistance = 20.0f;
    // Seconds from finger down to finger up; the default leaves only the distance and direction.
    float maxDuration = 300.0f;

protected:
    bool init();

private:
    // The direction bit of a finger from start to end, or 0 when it went nowhere far enough.
    int directionOf(engine::Vec2 start, engine::Vec2 end) const;

    int direction_ = 0;
    engine::Vec2 initialPosition_;
    TimePoint startTime_ = 0.0;
};

} // namespace quillon
