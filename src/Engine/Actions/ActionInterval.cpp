/*
 * Turns frame times into the fraction of the duration that update(t) takes, and keeps the elapsed
 * time unclamped so that getLeftover can tell how far the last step overshot.
 */
#include "Engine/Actions/ActionInterval.h"

#include "Engine/Core/Log.h"

#include <algorithm>

namespace engine {

ActionInterval::ActionInterval(float duration) {
    // Negated so that NaN, which fails every ordered comparison, also lands here.
    if (!(duration >= 0.0f)) {
        log("An action of duration %g runs at once", static_cast<double>(duration));
        duration = 0.0f;
    }
    duration_ = duration;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

void ActionInterval::step(float delta) {
    elapsed_ += delta;
    const double duration = duration_;
    // Set first: the update may run code that asks whether this action is done.
    done_ = duration <= 0.0 || elapsed_ >= duration;
    const double t = duration > 0.0 ? std::clamp(elapsed_ / duration, 0.0, 1.0) : 1.0;
    update(static_cast<float>(t));
}

float ActionInterval::getLeftover() const {
    // A duration of 1 with 1.25 elapsed leaves 0.25.
    return done_ ? static_cast<float>(std::max(0.0, elapsed_ - static_cast<double>(duration_))) : 0.0f;
}

} // namespace engine
