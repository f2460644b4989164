#include "Input/PanGestureRecognizer.h"

namespace quillon {

namespace {

std::shared_ptr<PanGesture> panAt(const engine::Touch& touch, engine::Vec2 delta) {
    auto gesture = PanGesture::create();
    gesture->location = touch.getLocation();
    gesture->delta = delta;
    return gesture;
}

} // namespace

bool PanGestureRecognizer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A second finger leaves the first one followed and is not claimed; the flag only guards new fingers.
    if (isRecognizing_) {
        isRecognizing_ = false;
        return false;
    }
    updateFrame();
    if (!isPositionBetweenBounds(touch->getLocation())) return false;
    isRecognizing_ = true;
    gestureBegan(panAt(*touch, {}).get());
    return true;
}

void PanGestureRecognizer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    gestureRecognized(panAt(*touch, touch->getDelta()).get());
}

void PanGestureRecognizer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    auto gesture = panAt(*touch, touch->getDelta());
    gesture->cancelsTouchesInView = getCancelsTouchesInView();
    gestureEnded(gesture.get());
    isRecognizing_ = false;
    if (gesture->cancelsTouchesInView) stopTouchesPropagation(event);
}

} // namespace quillon
