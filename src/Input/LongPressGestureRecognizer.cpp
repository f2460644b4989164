#include "Input/LongPressGestureRecognizer.h"

namespace quillon {

namespace {
constexpr const char* pressTimerKey = "long_press";
} // namespace

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::create() {
    auto recognizer = std::make_shared<LongPressGestureRecognizer>();
    if (!recognizer->init()) return nullptr;
    return recognizer;
}

bool LongPressGestureRecognizer::init() {
    if (!GestureRecognizer::init(true)) return false;
    isRecognizing_ = false;
    allowableMovement = 20.0f;
    setMinimumPressDuration(0.5f);
    return true;
}

bool LongPressGestureRecognizer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A second finger while a press is timed ends it.
    if (isRecognizing_) {
        stopGestureRecognition();
        return false;
    }
    updateFrame();
    initialPosition_ = currentPosition_ = touch->getLocation();
    if (!isPositionBetweenBounds(initialPosition_)) return false;
    schedule([this](float) { pressTimerFired(); }, getMinimumPressDuration(), pressTimerKey);
    isRecognizing_ = true;
    return true;
}

void LongPressGestureRecognizer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    currentPosition_ = touch->getLocation();
}

void LongPressGestureRecognizer::onTouchEnded(engine::Touch*, engine::Event*) { stopGestureRecognition(); }

void LongPressGestureRecognizer::pressTimerFired() {
    if (distanceBetweenPoints(initialPosition_, currentPosition_) > allowableMovement) {
        stopGestureRecognition();
        return;
    }
    auto gesture = Gesture::create();
    gesture->location = currentPosition_;
    gesture->cancelsTouchesInView = getCancelsTouchesInView();
    gestureRecognized(gesture.get());
    stopGestureRecognition();
}

void LongPressGestureRecognizer::stopGestureRecognition() {
    if (!isRecognizing_) return;
    unschedule(pressTimerKey);
    isRecognizing_ = false;
}

} // namespace quillon
