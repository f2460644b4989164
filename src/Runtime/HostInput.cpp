/*
 * Turns plain host input into engine events and drives the frame. Fingers keeps one touch per id:
 * down makes it, move updates it, and up and cancel both go through end, which removes it. Each
 * call sorts its list into touches for one event and ids to hand back. Keys and acceleration
 * samples keep no state here.
 */
#include "Runtime/HostInput.h"

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Clock.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {
engine::EventDispatcher& dispatcher() { return engine::Director::getInstance().getEventDispatcher(); }

void dispatch(engine::EventTouch::Code code, const std::vector<engine::Touch*>& touches) {
    if (!touches.empty()) dispatcher().dispatchTouches(code, touches);
}
} // namespace

std::vector<int> Fingers::down(const std::vector<Finger>& fingers) {
    std::vector<int> refused;
    std::vector<engine::Touch*> began;
    for (const Finger& finger : fingers) {
        // An id listed twice in one call is refused the second time, since the first has already
        // entered it.
        if (touches_.count(finger.id)) {
            refused.push_back(finger.id);
            continue;
        }
        auto& touch = touches_[finger.id] = std::make_unique<engine::Touch>(finger.id, finger.point);
        began.push_back(touch.get());
    }
    dispatch(engine::EventTouch::Code::Began, began);
    return refused;
}

std::vector<int> Fingers::move(const std::vector<Finger>& fingers) {
    std::vector<int> refused;
    std::vector<engine::Touch*> moved;
    for (const Finger& finger : fingers) {
        const auto found = touches_.find(finger.id);
        if (found == touches_.end()) {
            refused.push_back(finger.id);
            continue;
        }
        found->second->moveTo(finger.point);
        moved.push_back(found->second.get());
    }
    dispatch(engine::EventTouch::Code::Moved, moved);
    return refused;
}

std::vector<int> Fingers::up(const std::vector<Finger>& fingers) {
    return end(fingers, engine::EventTouch::Code::Ended);
}

std::vector<int> Fingers::cancel(const std::vector<Finger>& fingers) {
    return end(fingers, engine::EventTouch::Code::Cancelled);
}

std::vector<int> Fingers::end(const std::vector<Finger>& fingers, engine::EventTouch::Code code) {
    std::vector<int> refused;
    // The touches are kept until their end has been heard: a listener may read them to the last.
    std::vector<std::unique_ptr<engine::Touch>> ending;
    std::vector<engine::Touch*> ended;
    for (const Finger& finger : fingers) {
        auto found = touches_.find(finger.id);
        if (found == touches_.end()) {
            refused.push_back(finger.id);
            continue;
        }
        // Ownership leaves the map before the event goes out, so isDown is already false for a
        // listener. The vector may grow, but that moves only the owning pointers, so the raw ones
        // in the event stay valid.
        ending.push_back(std::move(found->second));
        touches_.erase(found);
        ending.back()->moveTo(finger.point);
        ended.push_back(ending.back().get());
    }
    dispatch(code, ended);
    return refused;
}

void Fingers::cancelAll() {
    // Copied first, because end erases from the map while it works, which would break a loop over
    // it.
    std::vector<Finger> all;
    for (const auto& [id, touch] : touches_)
        all.push_back({id, touch->getLocation()});
    cancel(all);
}

engine::Vec2 stagePointOfPixel(float x, float y) {
    auto& director = engine::Director::getInstance();
    const float perPoint = director.getPixelsPerPoint();
    // With 2 pixels per point and a window 320 points high, pixel (100, 40) becomes (50, 300).
    return {x / perPoint, director.getWinSize().height - y / perPoint};
}

void sendRemoteKey(engine::KeyCode key, bool pressed) {
    engine::EventKeyboard event(key, pressed);
    dispatcher().dispatchEvent(event);
}

void sendAcceleration(double x, double y, double z) {
    engine::EventAcceleration event({x, y, z, engine::Clock::now()});
    dispatcher().dispatchEvent(event);
}

double realFrameSeconds(double elapsed) {
    // The negated test also catches NaN, for which every comparison is false. A negative time
    // gives 0 and 3.0 gives 0.25.
    if (!(elapsed > 0.0)) return 0.0;
    return std::min(elapsed, longestFrameSeconds);
}

void advanceFrame(double seconds) {
    engine::Director::getInstance().mainLoop(seconds);
    auto& audio = engine::AudioEngine::getInstance();
    if (audio.isLoopback()) {
        audio.renderLoopbackFor(seconds);
    } else {
        audio.update();
    }
}

} // namespace quillon
