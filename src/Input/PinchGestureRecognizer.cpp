/*
 * Turns the changing distance between two held fingers into a running scale. A finger enters
 * touches_ in onTouchBegan, has its place and step refreshed by its moves, and leaves through
 * forget or abandon. The pinch rests on touches_, isRecognizing_ and lastDistance_ together; the
 * last is the base that the next ratio is taken from.
 */
#include "Input/PinchGestureRecognizer.h"

#include "Engine/Scene/Director.h"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

constexpr float shortestDistance = 50.0f;

// The two steps go opposite ways across or up.
bool opposite(engine::Vec2 a, engine::Vec2 b) {
    // A step of 0 opposes nothing: (3, 0) and (0, -2) give false, while (3, 1) and (2, -1) give
    // true through y alone.
    return (a.x > 0 && b.x < 0) || (a.x < 0 && b.x > 0) || (a.y > 0 && b.y < 0) || (a.y < 0 && b.y > 0);
}

} // namespace

bool PinchGestureRecognizer::init(bool swallowTouches) {
    if (!GestureRecognizer::init(swallowTouches)) return false;
    // The engine lets a cancelled finger go as it would a lifted one, and so does the pinch.
    touchListener_->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    touches_.clear();
    lastDistance_ = shortestDistance;
    scale_ = 1.0f;
    minScale = 0.1f;
    maxScale = 10.0f;
    threshold = 1;
    stageWidth = engine::Director::getInstance().getWinSize().width;
    return true;
}

bool PinchGestureRecognizer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A finger id comes back only once the engine has let the finger go, so one still held is stale.
    forget(touch->getId());
    updateFrame();
    if (isRecognizing_ || !isPositionBetweenBounds(touch->getLocation()) || touches_.size() >= 2)
        return false;
    touches_.push_back({touch->getId(), touch->getLocation(), touch->getDelta()});
    if (touches_.size() == 2) {
        auto gesture = PinchGesture::create();
        gesture->location = touch->getLocation();
        gesture->scale = scale_;
        gesture->cancelsTouchesInView = getCancelsTouchesInView();
        isRecognizing_ = true;
        const float distance = touches_[0].location.distance(touches_[1].location);
        // The clamp keeps the first divisor at 50 or more: fingers that land 30 apart and then
        // move to 60 give 60 / 50 = 1.2, not 2.
        lastDistance_ = std::max(shortestDistance, std::min(stageWidth, distance));
        gestureBegan(gesture.get());
    }
    return true;
}

void PinchGestureRecognizer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    for (Finger& finger : touches_) {
        if (finger.id != touch->getId()) continue;
        finger.location = touch->getLocation();
        finger.delta = touch->getDelta();
    }
    if (!isRecognizing_ || touches_.size() < 2) return;
    const engine::Vec2 first = touches_[0].delta;
    const engine::Vec2 second = touches_[1].delta;
    const auto small = [this](float step) { return std::fabs(step) < static_cast<float>(threshold); };
    if (small(first.x) && small(first.y) && small(second.x) && small(second.y)) return;

    const float distance = touches_[0].location.distance(touches_[1].location);
    if (lastDistance_ > stageWidth || distance > stageWidth) {
        abandon();
        return;
    }
    // Two fingers at the same point leave 0 here, which must not become the divisor of the ratio.
    if (lastDistance_ == 0.0f) {
        lastDistance_ = distance;
        return;
    }
    // lastDistance_ stays as it was, so movement passed over here still counts in the next
    // reported ratio.
    if (!opposite(first, second)) return;
    const float ratio = distance / lastDistance_;
    auto gesture = PinchGesture::create();
    gesture->type = ratio >= 1.01f ? PinchOpening : ratio < 0.99f ? PinchClosing : PinchNeither;
    lastDistance_ = distance;
    // From scale 1 and distance 100, a move to 120 gives 1.2, and one back to 90 gives 1.2 * 0.75
    // = 0.9. The stored scale itself is limited, so closing takes effect at once after the maximum
    // was reached.
    scale_ = std::min(maxScale, std::max(minScale, scale_ * ratio));
    gesture->scale = scale_;
    gestureRecognized(gesture.get());
}

void PinchGestureRecognizer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    isRecognizing_ = false;
    lastDistance_ = 0.0f;
    forget(touch->getId());
    auto gesture = PinchGesture::create();
    gesture->location = touch->getLocation();
    gesture->scale = scale_;
    gesture->cancelsTouchesInView = getCancelsTouchesInView();
    gestureEnded(gesture.get());
    if (getCancelsTouchesInView()) stopTouchesPropagation(event);
}

void PinchGestureRecognizer::forget(int id) {
    const auto gone = std::remove_if(touches_.begin(), touches_.end(),
                                     [id](const Finger& finger) { return finger.id == id; });
    if (gone == touches_.end()) return;
    touches_.erase(gone, touches_.end());
    if (touches_.size() < 2) isRecognizing_ = false;
}

// The fingers may still be down, but only onTouchBegan adds to touches_, so their further moves do
// nothing; a new pinch needs two new touches.
void PinchGestureRecognizer::abandon() {
    lastDistance_ = shortestDistance;
    touches_.clear();
    isRecognizing_ = false;
}

} // namespace quillon
