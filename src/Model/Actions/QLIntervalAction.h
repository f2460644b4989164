#pragma once

#include "Model/Actions/QLAnimatedAction.h"

namespace quillon {

// The timed kinds that build one engine interval action and run it through the timed base's run path:
// the transform, path, blink, fade and tint kinds. Each run reads the kind's keys anew from a non-empty
// action map, and the action is built from the fields as they then are. A required key that is missing
// ends the reading with a log line; the action is still built, from the values the fields hold.
class QLIntervalAction : public QLAnimatedAction {
public:
    explicit QLIntervalAction(RunningBook& book) : QLAnimatedAction(book) {}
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

// What the engine action of one build of a timed kind is made from: the run's duration, the node that
// the build was given (which the target tag may yet replace when the action runs) and the book.
struct TimedBuild {
    float duration;
    engine::Node& node;
    const RunningBook& book;
};

// An interval kind made whole from a description, for the kinds that differ only in their fields and
// their engine action. The description holds the fields with their defaults and accessors (public
// accessors, protected fields), `flag`, the flag its engine actions carry, and two functions:
//   static void read(Description& fields, const engine::ValueMap& map);
//   static std::shared_ptr<engine::ActionInterval> make(const Description& fields, const TimedBuild& build);
// The fields are put back to their defaults by setup(), and at the start of every build as well when the
// description declares `freshEachBuild`.
template <class Description> class TimedKind : public QLIntervalAction, public Description {
public:
    explicit TimedKind(RunningBook& book) : QLIntervalAction(book) {}
    TimedKind(RunningBook& book, const engine::ValueMap& map) : TimedKind(book) { initWithValueMap(map); }
    ~TimedKind() override { fields() = {}; }
    void setup() override {
        QLIntervalAction::setup();
        fields() = {};
    }
    unsigned getDefaultActionFlag() override { return Description::flag; }

protected:
    void beginBuild() override {
        if constexpr (requires { Description::freshEachBuild; }) fields() = {};
    }
    void readKeys(const engine::ValueMap& map) override { Description::read(fields(), map); }
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override {
        return Description::make(fields(), TimedBuild{getDuration(), node, book()});
    }

private:
    Description& fields() { return *this; }
};

} // namespace quillon
