#pragma once

#include <memory>

namespace engine {

class Node;

// The base of every engine action. An action takes its start values in startWithTarget, when it is run
// (for a step of a sequence or a repetition: when its turn comes), and advances from the next step on.
class Action : public std::enable_shared_from_this<Action> {
public:
    static constexpr int invalidTag = -1;

    virtual ~Action() = default;

    virtual std::shared_ptr<Action> clone() const = 0;
    // The action that undoes this one; empty for an action that has no reverse.
    virtual std::shared_ptr<Action> reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Called once per frame by the action manager with the scaled frame time.
    virtual void step(float delta);
    // t runs from 0 to 1 (eases may overshoot).
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    unsigned getFlags() const { return flags_; }
    void setFlags(unsigned flags) { flags_ = flags; }
    // False when stepping the action only sets properties of nodes: it runs no code from outside, so it
    // cannot take its node off the stage, and the action manager need not hold the node for it.
    bool mayRunCode() const { return mayRunCode_; }
    // Run on a node, the action takes its start values at its first step, in the next frame, instead of at
    // once: as if a delay of nothing came before it. Parts of composites start when their turn comes.
    bool startsAtFirstStep() const { return startsAtFirstStep_; }
    void setStartsAtFirstStep(bool later) { startsAtFirstStep_ = later; }

protected:
    // A clone carries the tag and the flags of its original.
    template <class T> std::shared_ptr<Action> withSettings(std::shared_ptr<T> copy) const {
        copy->setTag(tag_);
        copy->setFlags(flags_);
        copy->setStartsAtFirstStep(startsAtFirstStep_);
        return copy;
    }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = invalidTag;
    unsigned flags_ = 0;
    bool mayRunCode_ = true;
    bool startsAtFirstStep_ = false;
};

// An action with a duration in seconds. Composites read the durations of their parts when they are made.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    // The time that the last step carried past the end: what a repetition hands to its next pass.
    virtual float getLeftover() const { return 0.0f; }

protected:
    float duration_ = 0.0f;
};

// clone() and reverse() keep to the kind of what they copy; these give the copy back as that kind.
template <class T> std::shared_ptr<T> cloneAs(const T& action) {
    return std::dynamic_pointer_cast<T>(action.clone());
}
inline std::shared_ptr<FiniteTimeAction> reverseOf(const FiniteTimeAction& action) {
    return std::dynamic_pointer_cast<FiniteTimeAction>(action.reverse());
}

} // namespace engine
