#pragma once

#include "Model/Actions/QLAnimatedAction.h"

namespace quillon {

// "sequence": plays the child actions of "actions" one after another on its target, as one timed action
// with its own delay, ease, reverse, repeat, tag and target tag. The children are made afresh from their
// maps at every run. A timed child brings its own wrapping (its delay before it, its ease, reverse and
// repeat) as one step; a child that acts at once (a global command, an instant, stop, vibrate, event,
// sound or page edit) acts while the sequence is built and adds no step. A sequence without steps runs
// nothing.
class QLActionSequence : public QLAnimatedAction {
public:
    explicit QLActionSequence(RunningBook& book) : QLAnimatedAction(book) {}
    QLActionSequence(RunningBook& book, const engine::ValueMap& map) : QLActionSequence(book) {
        initWithValueMap(map);
    }
    ~QLActionSequence() override { sequence_ = {}; }

    void setup() override;

    void runAction(engine::Layer* layer, engine::Node* node) override;
    using QLAnimatedAction::createFromActionMap;
    // The engine sequence of this run's steps, not yet wrapped; none without a layer, a node or a step.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;

    // The child action maps of the last run, in playing order.
    engine::ValueVector getActions() const { return sequence_.actions; }
    void setActions(engine::ValueVector actions) { sequence_.actions = std::move(actions); }

private:
    struct SequenceFields {
        engine::ValueVector actions;
    };
    SequenceFields sequence_;
};

// "stop": at once, stops the actions of the node it is run on that carry the engine tag "tag", or every
// action of the node for a tag below 1 ("all" reads as -1). A tag read once stays for later runs that
// do not give one. Its own target tag is not consulted, and delay, repeat and reverse do not apply.
class QLActionStop : public QLAnimatedAction {
public:
    explicit QLActionStop(RunningBook& book) : QLAnimatedAction(book) {}
    QLActionStop(RunningBook& book, const engine::ValueMap& map) : QLActionStop(book) {
        initWithValueMap(map);
    }
    ~QLActionStop() override { stop_ = {}; }

    void setup() override;

    void runAction(engine::Layer* layer, engine::Node* node) override { createFromActionMap(layer, node); }
    using QLAnimatedAction::createFromActionMap;
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;

    int getStopTag() const { return stop_.stopTag; }
    void setStopTag(int tag) { stop_.stopTag = tag; }

private:
    struct StopFields {
        int stopTag = 0;
    };
    StopFields stop_;
};

// "vibrate": at once, asks the device to vibrate for "duration" seconds, when it is run on a node.
class QLActionVibrate : public QLAnimatedAction {
public:
    explicit QLActionVibrate(RunningBook& book) : QLAnimatedAction(book) {}
    QLActionVibrate(RunningBook& book, const engine::ValueMap& map) : QLActionVibrate(book) {
        initWithValueMap(map);
    }

    void runAction(engine::Layer* layer, engine::Node* node) override { createFromActionMap(layer, node); }
    using QLAnimatedAction::createFromActionMap;
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;
};

} // namespace quillon
