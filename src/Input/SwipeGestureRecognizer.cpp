/*
 * Judges a swipe only when the finger lifts, from the start point and time that onTouchBegan
 * stored; the path taken in between is not looked at.
 */
#include "Input/SwipeGestureRecognizer.h"

namespace quillon {

std::shared_ptr<SwipeGestureRecognizer> SwipeGestureRecognizer::create() {
    auto recognizer = std::make_shared<SwipeGestureRecognizer>();
    if (!recognizer->init()) return nullptr;
    return recognizer;
}

bool SwipeGestureRecognizer::init() {
    if (!GestureRecognizer::init(false)) return false;
    // With no bit set, the test in onTouchEnded rejects every swipe until setDirection allows one.
    setDirection(0);
    minDistance = 20.0f;
    maxDuration = 300.0f;
    return true;
}

bool SwipeGestureRecognizer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A second finger ends the swipe of the first and is not claimed.
    if (isRecognizing_) {
        isRecognizing_ = false;
        return false;
    }
    updateFrame();
    initialPosition_ = touch->getLocation();
    if (!isPositionBetweenBounds(initialPosition_)) return false;
    startTime_ = getCurrentTime();
    isRecognizing_ = true;
    return true;
}

void SwipeGestureRecognizer::onTouchMoved(engine::Touch*, engine::Event*) {}

void SwipeGestureRecognizer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    const engine::Vec2 end = touch->getLocation();
    const float distance = distanceBetweenPoints(initialPosition_, end);
    const double duration = getTimeDifference(getCurrentTime(), startTime_);
    const int swiped = directionOf(initialPosition_, end);
    isRecognizing_ = false;
    // Distance is measured straight but direction along each axis: a move of (19, 19) is about
    // 26.9 long and passes a minimum of 20, yet it has no direction, and a swiped value of 0
    // matches no bit.
    if (distance < minDistance || duration > maxDuration || !(swiped & getDirection())) return;
    auto gesture = SwipeGesture::create();
    gesture->direction = swiped;
    gesture->location = initialPosition_;
    gesture->cancelsTouchesInView = getCancelsTouchesInView();
    gestureRecognized(gesture.get());
    if (gesture->cancelsTouchesInView) stopTouchesPropagation(event);
}

int SwipeGestureRecognizer::directionOf(engine::Vec2 start, engine::Vec2 end) const {
    // The order decides a diagonal: a move of (30, 60) with a minimum of 20 is Right, even though
    // it goes further up.
    if (end.x - start.x >= minDistance) return SwipeDirectionRight;
    if (start.x - end.x >= minDistance) return SwipeDirectionLeft;
    if (end.y - start.y >= minDistance) return SwipeDirectionUp;
    if (start.y - end.y >= minDistance) return SwipeDirectionDown;
    return 0;
}

} // namespace quillon
