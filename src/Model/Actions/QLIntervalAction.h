#pragma once

#include "Model/Actions/QLAnimatedAction.h"

namespace quillon {

// The timed kinds that build one engine interval action and run it through the timed base's run path:
// the transform, path, blink, fade and tint kinds. Each run reads the kind's keys anew from a non-empty
// action map, and the action is built from the fields as they then are. A required key that is missing
// ends the reading with a log line; the action is still built, from the values the fields hold.
class QLIntervalAction : public QLAnimatedAction {
public:
    // Builds; when an engine action comes back, flags it and runs it through the run path.
    void runAction(engine::Layer* layer, engine::Node* node) override;
    using QLAnimatedAction::createFromActionMap;
    // The engine action of this run, not yet wrapped; none without a layer or a node.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;

protected:
    // Called at the start of every build that has a layer and a node, before the keys are read.
    virtual void beginBuild() {}
    // Reads the kind's keys into its fields; a required key is taken with requireKey.
    virtual void readKeys(const engine::ValueMap& map) = 0;
    // The engine action of the fields, lasting the current duration. `node` is the node that the build
    // was given, which the target tag may yet replace when the action runs.
    virtual std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) = 0;
};

// An interval kind whose own fields sit in one struct, put back to their defaults by setup(), and whose
// engine actions carry `Flag`.
template <class Fields, unsigned Flag = nodeActionFlag> class QLIntervalKind : public QLIntervalAction {
public:
    ~QLIntervalKind() override { fields_ = {}; }
    void setup() override {
        QLIntervalAction::setup();
        fields_ = {};
    }
    unsigned getDefaultActionFlag() override { return Flag; }

protected:
    Fields fields_;
};

// An interval kind made whole from a description, for the kinds that differ only in their fields and
// their engine action. The description holds the fields with their defaults and accessors (public
// accessors, protected fields), `flag`, the flag its engine actions carry, and two functions:
//   static void read(Description& fields, const engine::ValueMap& map);
//   static std::shared_ptr<engine::ActionInterval> make(const Description& fields, float duration);
// The fields are put back to their defaults by setup().
template <class Description> class TimedKind : public QLIntervalAction, public Description {
public:
    TimedKind() = default;
    explicit TimedKind(const engine::ValueMap& map) { initWithValueMap(map); }
    ~TimedKind() override { fields() = {}; }
    void setup() override {
        QLIntervalAction::setup();
        fields() = {};
    }
    unsigned getDefaultActionFlag() override { return Description::flag; }

protected:
    void readKeys(const engine::ValueMap& map) override { Description::read(fields(), map); }
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node&) override {
        return Description::make(fields(), getDuration());
    }

private:
    Description& fields() { return *this; }
};

} // namespace quillon
