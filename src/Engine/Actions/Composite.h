#pragma once

#include "Engine/Actions/ActionInterval.h"

#include <array>
#include <concepts>
#include <memory>
#include <vector>

namespace engine {

using FiniteActions = std::vector<std::shared_ptr<FiniteTimeAction>>;

// Plays its steps one after another. A step takes its start values when its turn comes; a frame that
// jumps over steps gives each of them its final update, in order, and the time left over carries into
// the next step. Eased time that goes back returns into earlier steps, which pick up where they ended.
class Sequence : public ActionInterval {
public:
    // Missing steps are logged and left out.
    static std::shared_ptr<Sequence> create(FiniteActions steps);
    template <class... Steps>
    requires(std::convertible_to<Steps, std::shared_ptr<FiniteTimeAction>>&&...) static std::shared_ptr<
        Sequence> create(Steps&&... steps) {
        return create(FiniteActions{std::forward<Steps>(steps)...});
    }
    explicit Sequence(FiniteActions steps);
    std::shared_ptr<Action> clone() const override;
    // The reversed steps in the opposite order; nothing when a step has no reverse.
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const FiniteActions& getSteps() const { return steps_; }

private:
    void finishCurrent();
    void rewindCurrent();

    // Where each step lies, in seconds from the start of the sequence; the frame's pass reads only these.
    struct Span {
        FiniteTimeAction* step;
        float begin;
        float end;
    };
    // Most sequences have a few steps (a delay and an action; a short story of moves): their spans then
    // sit in the sequence itself, read with it.
    static constexpr std::size_t inlineSpans = 4;
    Span& span(std::size_t i) { return count_ <= inlineSpans ? inline_[i] : more_[i]; }

    // What a frame reads comes first, together.
    std::size_t count_ = 0;
    std::size_t current_ = 0;
    bool running_ = false; // the current step has started and not stopped
    bool fired_ = false;   // the current step has no duration and has done its work
    std::array<Span, inlineSpans> inline_{};
    std::vector<Span> more_;
    FiniteActions steps_; // owns the steps of the spans
};

// Plays its parts together; it lasts as long as the longest. A part that ends sooner gets its final
// update and stops then.
class Spawn : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(FiniteActions parts);
    template <class... Parts>
    requires(std::convertible_to<Parts, std::shared_ptr<FiniteTimeAction>>&&...) static std::shared_ptr<
        Spawn> create(Parts&&... parts) {
        return create(FiniteActions{std::forward<Parts>(parts)...});
    }
    explicit Spawn(FiniteActions parts);
    std::shared_ptr<Action> clone() const override;
    // The reversed parts, each ending with the whole; nothing when a part has no reverse.
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const FiniteActions& getParts() const { return parts_; }

private:
    FiniteActions parts_;
    std::vector<char> finished_;
};

// Plays an action a number of times in all. Each pass takes its start values when it begins; a frame
// longer than a pass runs the passes it covers, each to its end. Zero times plays nothing.
class Repeat : public ActionInterval {
public:
    // Gives nothing (and logs) without an action.
    static std::shared_ptr<Repeat> create(std::shared_ptr<FiniteTimeAction> action, unsigned times);
    Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInner() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

private:
    std::shared_ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned pass_ = 0;
    bool running_ = false;
};

// Plays an action again and again, never done. A frame longer than a pass runs the passes it covers;
// an action without duration runs once a frame.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<FiniteTimeAction> action);
    explicit RepeatForever(std::shared_ptr<FiniteTimeAction> action);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float delta) override;
    FiniteTimeAction* getInner() const { return inner_.get(); }

private:
    std::shared_ptr<FiniteTimeAction> inner_;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void update(float) override {}
};

// Plays an action backwards in time: update(t) gives it update(1 - t).
class ReverseTime : public ActionInterval {
public:
    static std::shared_ptr<ReverseTime> create(std::shared_ptr<FiniteTimeAction> action);
    explicit ReverseTime(std::shared_ptr<FiniteTimeAction> action);
    std::shared_ptr<Action> clone() const override;
    // The action itself, forwards.
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::shared_ptr<FiniteTimeAction> inner_;
};

// Runs an action with its time scaled: at speed 2 it plays twice as fast.
class Speed : public Action {
public:
    static std::shared_ptr<Speed> create(std::shared_ptr<Action> action, float speed);
    Speed(std::shared_ptr<Action> action, float speed);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float delta) override;
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    Action* getInner() const { return inner_.get(); }

private:
    std::shared_ptr<Action> inner_;
    float speed_;
};

// Runs an action on another node than the one it is run on, for instance as a step of a sequence. It
// does not keep that node alive: once the node is gone the action does nothing more.
class TargetedAction : public ActionInterval {
public:
    static std::shared_ptr<TargetedAction> create(const std::shared_ptr<Node>& target,
                                                  std::shared_ptr<FiniteTimeAction> action);
    TargetedAction(const std::shared_ptr<Node>& target, std::shared_ptr<FiniteTimeAction> action);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::shared_ptr<Node> getForcedTarget() const { return forced_.lock(); }

private:
    std::weak_ptr<Node> forced_;
    std::shared_ptr<FiniteTimeAction> inner_;
};

} // namespace engine
