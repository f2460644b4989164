/*
 * Builds larger actions out of smaller ones: in order, side by side, repeated, reversed in time,
 * at another speed or on another node. Sequence, Spawn, Repeat, ReverseTime and TargetedAction
 * take their duration from their parts when constructed and drive them through update(t);
 * RepeatForever and Speed pass on step(delta) instead. A part is started, updated and then
 * stopped, and state such as running_ and finished_ keeps a part that ended early from being
 * stopped twice. Parts hold their own running state, so clone copies them instead of sharing them.
 */
#include "Engine/Actions/Composite.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

FiniteActions withoutMissing(FiniteActions actions, const char* what) {
    const auto missing = std::erase(actions, nullptr);
    if (missing > 0) log("%s was given %zu missing actions; they are left out", what, missing);
    return actions;
}

FiniteActions clonesOf(const FiniteActions& actions) {
    FiniteActions copies;
    copies.reserve(actions.size());
    // A clone can come back empty, as that of a TargetedAction whose node is gone; the constructor
    // that receives the list then leaves it out.
    for (const auto& action : actions)
        copies.push_back(cloneAs(*action));
    return copies;
}

} // namespace

// Sequence.

std::shared_ptr<Sequence> Sequence::create(FiniteActions steps) {
    return std::make_shared<Sequence>(std::move(steps));
}

Sequence::Sequence(FiniteActions steps) : steps_(withoutMissing(std::move(steps), "A sequence")) {
    float time = 0.0f;
    count_ = steps_.size();
    if (count_ > inlineSpans) more_.resize(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        const float begin = time;
        time += std::max(steps_[i]->getDuration(), 0.0f);
        // Steps of 1, 0 and 2 seconds get the spans 0 to 1, 1 to 1 and 1 to 3, and the whole lasts
        // 3. The plain pointers stay valid because steps_ owns the steps.
        span(i) = {steps_[i].get(), begin, time};
    }
    duration_ = time;
    // The action manager asks only the outermost action whether to hold the node, so a single step
    // that may run code must show here.
    mayRunCode_ =
        std::any_of(steps_.begin(), steps_.end(), [](const auto& step) { return step->mayRunCode(); });
}

std::shared_ptr<Action> Sequence::clone() const { return withSettings(create(clonesOf(steps_))); }

std::shared_ptr<Action> Sequence::reverse() const {
    FiniteActions reversed;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        auto step = reverseOf(**it);
        if (!step) return nullptr;
        reversed.push_back(std::move(step));
    }
    // Unlike a clone, the reversal does not take over the tag and flags.
    return create(std::move(reversed));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    running_ = count_ > 0;
    fired_ = false;
    // Later steps start only when update reaches them, so that they take their start values from
    // what the earlier ones left.
    if (running_) span(0).step->startWithTarget(target);
}

void Sequence::stop() {
    if (running_) span(current_).step->stop();
    running_ = false;
    ActionInterval::stop();
}

void Sequence::finishCurrent() {
    if (!running_) return;
    FiniteTimeAction& step = *span(current_).step;
    // A timed step is brought exactly to 1, even when a long frame jumped over its end; an instant
    // one that already fired is not fired again.
    if (step.getDuration() > 0.0f || !fired_) step.update(1.0f);
    step.stop();
    running_ = false;
}

void Sequence::rewindCurrent() {
    if (!running_) return;
    FiniteTimeAction& step = *span(current_).step;
    if (step.getDuration() > 0.0f) step.update(0.0f);
    step.stop();
    running_ = false;
}

void Sequence::update(float t) {
    if (count_ == 0) return;
    const float now = t * duration_;
    const std::size_t last = count_ - 1;
    // A long frame may pass several steps, and each still gets its start, update(1) and stop in
    // order. With spans 0 to 1, 1 to 1 and 1 to 3, now = 1.5 finishes the first, fires the second
    // and gives the third (1.5 - 1) / 2 = 0.25. The last step is not finished here, so an
    // overshoot still reaches it.
    while (current_ < last && now >= span(current_).end) {
        finishCurrent();
        ++current_;
        span(current_).step->startWithTarget(target_);
        running_ = true;
        fired_ = false;
    }
    // Taken when time runs backwards, as under an ease or ReverseTime. The comparison is strict,
    // so a time right on the boundary stays with the later step.
    while (current_ > 0 && now < span(current_).begin) {
        rewindCurrent();
        --current_;
        // The earlier step ran to its end once; it goes back from there instead of starting anew, and
        // one without duration does not do its work a second time.
        span(current_).step->setTarget(target_);
        running_ = true;
        fired_ = true;
    }
    const Span& at = span(current_);
    FiniteTimeAction& step = *at.step;
    const float duration = step.getDuration();
    if (duration > 0.0f) {
        // Measured from the end once past it, so that the step ends exactly on 1.
        step.update(now >= at.end ? 1.0f + (now - at.end) / duration : (now - at.begin) / duration);
    } else if (!fired_ && now >= at.begin) {
        // Only a step without duration at the end of the sequence gets here, since the first loop
        // finishes the others. Marked before the update, so that code run by the step finds it
        // already fired.
        fired_ = true;
        step.update(1.0f);
    }
}

// Spawn.

std::shared_ptr<Spawn> Spawn::create(FiniteActions parts) {
    return std::make_shared<Spawn>(std::move(parts));
}

Spawn::Spawn(FiniteActions parts) : parts_(withoutMissing(std::move(parts), "A spawn")) {
    for (const auto& part : parts_)
        duration_ = std::max(duration_, part->getDuration());
    mayRunCode_ =
        std::any_of(parts_.begin(), parts_.end(), [](const auto& part) { return part->mayRunCode(); });
}

std::shared_ptr<Action> Spawn::clone() const { return withSettings(create(clonesOf(parts_))); }

std::shared_ptr<Action> Spawn::reverse() const {
    FiniteActions reversed;
    for (const auto& part : parts_) {
        auto back = reverseOf(*part);
        if (!back) return nullptr;
        // Played backwards, a shorter part ends with the whole rather than starting with it.
        const float wait = duration_ - part->getDuration();
        // In a whole of 3 seconds, a part of 1 waits 2 and then plays backwards.
        reversed.push_back(wait > 0.0f ? Sequence::create(DelayTime::create(wait), std::move(back))
                                       : std::move(back));
    }
    return create(std::move(reversed));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // update and stop index this list, so it must have its size before either runs.
    finished_.assign(parts_.size(), 0);
    for (const auto& part : parts_)
        part->startWithTarget(target);
}

void Spawn::stop() {
    // Parts that ended early were stopped in update. Marking all of them afterwards keeps a second
    // stop from reaching them again.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) parts_[i]->stop();
    }
    finished_.assign(parts_.size(), 1);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * duration_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction& part = *parts_[i];
        const float duration = part.getDuration();
        if (duration > 0.0f && duration >= duration_) {
            // The longest parts follow the time as it is, overshoot included; they stop with the whole.
            part.update(t);
        } else if (now >= duration) {
            // In a whole of 4 seconds at t = 0.5, now is 2: a part of 1 second ends here, one of 4
            // gets 0.5 and one of 3 gets 2 / 3. Once marked, a part stays ended even if an ease
            // takes the time back.
            finished_[i] = 1;
            part.update(1.0f);
            part.stop();
        } else {
            part.update(now / duration);
        }
    }
}

// Repeat.

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<FiniteTimeAction> action, unsigned times) {
    if (!action) {
        log("A repetition was given no action to repeat");
        return nullptr;
    }
    return std::make_shared<Repeat>(std::move(action), times);
}

// The base is initialised before the members, so it can still read action before inner_ takes it
// over. With times at 0 the duration is 0 and the inner action is never started.
Repeat::Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action ? std::max(action->getDuration(), 0.0f) * static_cast<float>(times) : 0.0f),
      inner_(std::move(action)), times_(inner_ ? times : 0) {
    mayRunCode_ = inner_ && inner_->mayRunCode();
}

std::shared_ptr<Action> Repeat::clone() const {
    auto copy = inner_ ? create(cloneAs(*inner_), times_) : nullptr;
    return copy ? withSettings(copy) : nullptr;
}

std::shared_ptr<Action> Repeat::reverse() const {
    auto back = inner_ ? reverseOf(*inner_) : nullptr;
    return back ? create(std::move(back), times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    pass_ = 0;
    running_ = times_ > 0;
    if (running_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (running_) inner_->stop();
    running_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!running_) return;
    // In passes: 2.5 is half way through the third.
    const float now = t * static_cast<float>(times_);
    unsigned passes = 0;
    // The last pass stays open for the update below, and stop() ends it. With 3 passes and t =
    // 0.8, now is 2.4: two passes finish and the third gets 0.4.
    while (pass_ + 1 < times_ && now >= static_cast<float>(pass_ + 1)) {
        if (++passes > limits::maxRepeatPassesPerFrame) {
            log("A repetition covered more than %u passes in one frame; it skips to the pass it is in",
                limits::maxRepeatPassesPerFrame);
            inner_->stop();
            // At t = 1 now equals times_, so the pass is capped at times_ - 1, which leaves 1 for
            // the update below. The passes jumped over are not run.
            pass_ = static_cast<unsigned>(std::min(static_cast<float>(times_ - 1), std::floor(now)));
            inner_->startWithTarget(target_);
            break;
        }
        inner_->update(1.0f);
        inner_->stop();
        ++pass_;
        inner_->startWithTarget(target_);
    }
    inner_->update(now - static_cast<float>(pass_));
}

// RepeatForever.

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<FiniteTimeAction> action) {
    if (!action) {
        log("A repetition was given no action to repeat");
        return nullptr;
    }
    return std::make_shared<RepeatForever>(std::move(action));
}

RepeatForever::RepeatForever(std::shared_ptr<FiniteTimeAction> action) : inner_(std::move(action)) {
    mayRunCode_ = inner_ && inner_->mayRunCode();
}

std::shared_ptr<Action> RepeatForever::clone() const {
    auto copy = inner_ ? create(cloneAs(*inner_)) : nullptr;
    return copy ? withSettings(copy) : nullptr;
}

std::shared_ptr<Action> RepeatForever::reverse() const {
    auto back = inner_ ? reverseOf(*inner_) : nullptr;
    return back ? create(std::move(back)) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float delta) {
    if (!inner_) return;
    inner_->step(delta);
    unsigned passes = 0;
    while (inner_->isDone()) {
        // Read before the restart, which clears the elapsed time. A pass of 1 second standing at
        // 0.9 and stepped by 0.4 leaves 0.3, and the next pass begins with that.
        const float leftover = inner_->getLeftover();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A pass without duration is done after its first step, so going on would only spin; it
        // runs once per frame.
        if (inner_->getDuration() <= 0.0f) break;
        if (++passes > limits::maxRepeatPassesPerFrame) {
            log("A repetition covered more than %u passes in one frame; it goes on from the next",
                limits::maxRepeatPassesPerFrame);
            // The inner action was already restarted, so the next frame begins a new pass and the
            // remaining time is dropped.
            break;
        }
        inner_->step(leftover);
    }
}

// DelayTime.

std::shared_ptr<DelayTime> DelayTime::create(float duration) { return std::make_shared<DelayTime>(duration); }
DelayTime::DelayTime(float duration) : ActionInterval(duration, propertiesOnly) {}
std::shared_ptr<Action> DelayTime::clone() const { return withSettings(create(duration_)); }
std::shared_ptr<Action> DelayTime::reverse() const { return create(duration_); }

// ReverseTime.

std::shared_ptr<ReverseTime> ReverseTime::create(std::shared_ptr<FiniteTimeAction> action) {
    if (!action) {
        log("A reversal in time was given no action");
        return nullptr;
    }
    return std::make_shared<ReverseTime>(std::move(action));
}

ReverseTime::ReverseTime(std::shared_ptr<FiniteTimeAction> action)
    : ActionInterval(action ? action->getDuration() : 0.0f), inner_(std::move(action)) {
    mayRunCode_ = inner_ && inner_->mayRunCode();
}

std::shared_ptr<Action> ReverseTime::clone() const {
    auto copy = inner_ ? create(cloneAs(*inner_)) : nullptr;
    return copy ? withSettings(copy) : nullptr;
}

// Reversing time twice gives the action itself, so a copy serves, even where the inner action has
// no reverse.
std::shared_ptr<Action> ReverseTime::reverse() const { return inner_ ? inner_->clone() : nullptr; }

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ReverseTime::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float t) {
    // At t = 0.25 the inner action gets 0.75, and at t = 1 it is back at 0.
    if (inner_) inner_->update(1.0f - t);
}

// Speed.

std::shared_ptr<Speed> Speed::create(std::shared_ptr<Action> action, float speed) {
    if (!action) {
        log("A change of speed was given no action");
        return nullptr;
    }
    return std::make_shared<Speed>(std::move(action), speed);
}

Speed::Speed(std::shared_ptr<Action> action, float speed) : inner_(std::move(action)), speed_(speed) {
    mayRunCode_ = inner_ && inner_->mayRunCode();
}

std::shared_ptr<Action> Speed::clone() const {
    auto copy = inner_ ? create(inner_->clone(), speed_) : nullptr;
    return copy ? withSettings(copy) : nullptr;
}

std::shared_ptr<Action> Speed::reverse() const {
    auto back = inner_ ? inner_->reverse() : nullptr;
    return back ? create(std::move(back), speed_) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void Speed::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

bool Speed::isDone() const { return !inner_ || inner_->isDone(); }

void Speed::step(float delta) {
    // A speed of 2 turns a frame of 0.1 into 0.2, so the inner action ends in half the time; 0
    // holds it still.
    if (inner_) inner_->step(delta * speed_);
}

// TargetedAction.

std::shared_ptr<TargetedAction> TargetedAction::create(const std::shared_ptr<Node>& target,
                                                       std::shared_ptr<FiniteTimeAction> action) {
    if (!target || !action) {
        log("A targeted action needs both a node and an action");
        return nullptr;
    }
    return std::make_shared<TargetedAction>(target, std::move(action));
}

// The node is not kept alive by this action: once it is gone, the action still lasts its duration
// but no longer touches the inner one.
TargetedAction::TargetedAction(const std::shared_ptr<Node>& target, std::shared_ptr<FiniteTimeAction> action)
    : ActionInterval(action ? action->getDuration() : 0.0f), forced_(target), inner_(std::move(action)) {
    mayRunCode_ = inner_ && inner_->mayRunCode();
}

std::shared_ptr<Action> TargetedAction::clone() const {
    auto node = forced_.lock();
    auto copy = node && inner_ ? create(node, cloneAs(*inner_)) : nullptr;
    return copy ? withSettings(copy) : nullptr;
}

std::shared_ptr<Action> TargetedAction::reverse() const {
    auto node = forced_.lock();
    auto back = node && inner_ ? reverseOf(*inner_) : nullptr;
    return back ? create(node, std::move(back)) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The given target goes to the base only; the inner action works on the forced node.
    if (auto node = forced_.lock(); node && inner_) inner_->startWithTarget(node.get());
}

void TargetedAction::stop() {
    if (auto node = forced_.lock(); node && inner_) inner_->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    // Held for the update: the step may remove the node from its parent.
    if (auto node = forced_.lock(); node && inner_) inner_->update(t);
}

} // namespace engine
