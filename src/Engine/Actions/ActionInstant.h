#pragma once

#include "Engine/Actions/Action.h"

namespace engine {

// The base of the actions without duration: the first step does the work through update(1) and the
// action is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float delta) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

} // namespace engine
