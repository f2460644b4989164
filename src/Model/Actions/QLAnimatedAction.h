#pragma once

#include "Model/Actions/QLNodeAction.h"

namespace quillon {

// The base of every timed action. It adds the duration, reads the target tag, and gives every timed
// kind the same three steps: the build step that re-reads the common keys at every run, the run path
// that finds the target node by tag, and the wrapping (start delay, easing, reversal, repetition,
// action tag and flag) around the engine action that the kind builds.
//
// A kind that runs an engine action overrides runAction(layer, node): it builds with
// createFromActionMap, sets the result's flags to getDefaultActionFlag() and hands it to the run path.
class QLAnimatedAction : public QLNodeAction {
public:
    explicit QLAnimatedAction(RunningBook& book) : QLNodeAction(book) {}
    QLAnimatedAction(RunningBook& book, const engine::ValueMap& map);
    ~QLAnimatedAction() override;

    void cleanup() override;
    // The base's defaults, then duration 0.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    // Runs nothing: a timed kind runs its own engine action.
    void runAction(engine::Layer*, engine::Node*) override {}
    using QLNodeAction::createFromActionMap;
    // The main variables and "duration"; builds no engine action. Every kind calls it first.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;
    std::shared_ptr<engine::Action> getPreppedAction(std::shared_ptr<engine::ActionInterval> action) override;

    // Seconds.
    float getDuration() const { return timed_.duration; }
    void setDuration(float seconds) { timed_.duration = seconds; }

    // The run path: re-targets by the target tag (the layer's child, else the head-up layer's, else the
    // book layer's) and runs the prepped action on the target.
    void runAction(engine::Layer& layer, engine::Node& node, std::shared_ptr<engine::ActionInterval> action);
    // The action wrapped in the ease that the ease map names, or the action itself.
    std::shared_ptr<engine::ActionInterval> parseEaseMap(std::shared_ptr<engine::ActionInterval> action);

protected:
    // Every field that setup() puts back, with its default.
    struct TimedFields {
        float duration = 0.0f;
    };
    TimedFields timed_;
};

} // namespace quillon
