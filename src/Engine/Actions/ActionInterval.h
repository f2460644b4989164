#pragma once

#include "Engine/Actions/Action.h"

namespace engine {

// The base of the timed actions. Each step adds the frame time to the elapsed time and hands
// elapsed / duration to update(t); the first step after the action was run advances it by that step's
// time. An action of duration 0 gets update(1) in its first step and is done.
//
// Composites and eases drive their parts through update(t) alone, so every timed action keeps its
// state between updates and may be updated again after stop() once its target is set back: that is
// how a sequence that runs backwards returns into a step it had finished.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float delta) override;
    bool isDone() const override { return done_; }
    float getLeftover() const override;
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    ActionInterval() = default;
    // A negative or undefined duration is logged and taken as 0.
    explicit ActionInterval(float duration);
    // For the actions that only set properties of their node (see mayRunCode).
    struct PropertiesOnly {};
    static constexpr PropertiesOnly propertiesOnly{};
    ActionInterval(float duration, PropertiesOnly) : ActionInterval(duration) { mayRunCode_ = false; }

private:
    // In double, so that sixty frames of 1/60 s add up to a second.
    double elapsed_ = 0.0;
    bool done_ = false;
};

} // namespace engine
