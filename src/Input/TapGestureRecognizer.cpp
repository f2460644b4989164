/*
 * Counts taps that follow each other closely enough and reports when the required number is
 * reached. onTouchBegan checks the pause and gap since the previous tap, onTouchEnded checks the
 * tap itself, and a failure of either sets the count back. currentTapCount_ carries the sequence
 * from one touch to the next.
 */
#include "Input/TapGestureRecognizer.h"

namespace quillon {

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create() {
    auto recognizer = std::make_shared<TapGestureRecognizer>();
    if (!recognizer->init()) return nullptr;
    return recognizer;
}

bool TapGestureRecognizer::init() {
    if (!GestureRecognizer::init(false)) return false;
    setNumberOfTapsRequired(1);
    currentTapCount_ = 0;
    maxDuration = 150.0f;
    maxDurationBetweenTaps = 220.0f;
    maxDistance = 20.0f;
    maxDistanceBetweenTaps = 20.0f;
    return true;
}

bool TapGestureRecognizer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A second finger while the first tap is still down ends the sequence.
    if (isRecognizing_ && currentTapCount_ == 0) {
        stopGestureRecognition();
        return false;
    }
    updateFrame();
    initialPosition_ = touch->getLocation();
    if (!isPositionBetweenBounds(initialPosition_)) return false;
    startTime_ = getCurrentTime();
    if (currentTapCount_ > 0 && static_cast<unsigned>(currentTapCount_) < numberOfTapsRequired_) {
        // A further tap of a multi-tap: too late or too far away, and it starts a new sequence.
        const float distance = distanceBetweenPoints(finalPosition_, initialPosition_);
        const double pause = getTimeDifference(startTime_, endTime_);
        // The late tap is not lost: the count goes back to 0 and this touch becomes the first tap
        // of a new sequence. The reset also clears isRecognizing_, so it has to come before the
        // line that sets it.
        if (pause > maxDurationBetweenTaps || distance > maxDistanceBetweenTaps) stopGestureRecognition();
    }
    isRecognizing_ = true;
    return true;
}

void TapGestureRecognizer::onTouchMoved(engine::Touch*, engine::Event*) {}

void TapGestureRecognizer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    endTime_ = getCurrentTime();
    const double duration = getTimeDifference(endTime_, startTime_);
    finalPosition_ = touch->getLocation();
    const float distance = distanceBetweenPoints(initialPosition_, finalPosition_);
    if (duration > maxDuration || distance > maxDistance) {
        stopGestureRecognition();
        return;
    }
    ++currentTapCount_;
    // With two taps required, the first leaves here with a count of 1 and isRecognizing_ still
    // set; the count above 0 is what lets the next touch past the second-finger test.
    if (static_cast<unsigned>(currentTapCount_) != numberOfTapsRequired_) return;
    auto gesture = Gesture::create();
    gesture->location = initialPosition_;
    gesture->cancelsTouchesInView = getCancelsTouchesInView();
    gestureRecognized(gesture.get());
    if (gesture->cancelsTouchesInView) stopTouchesPropagation(event);
    // The reset comes after the report, so the count is still full while gestureRecognized runs.
    stopGestureRecognition();
}

void TapGestureRecognizer::stopGestureRecognition() {
    currentTapCount_ = 0;
    isRecognizing_ = false;
}

} // namespace quillon
