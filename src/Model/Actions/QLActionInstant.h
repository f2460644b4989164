#pragma once

#include "Model/Actions/QLAnimatedAction.h"

#include <string>

namespace engine {
class FiniteTimeAction;
}

namespace quillon {

// "instant": a one-shot change of the node, made by an engine instant action at once. "variation" names
// the change ("show", "hide", "togglevisibility", "removeself", "flipx" and "flipy" with "flip", "place"
// with "position", a point of the stage, the middle unless given); a variation read once stays for later
// runs that do not name one.
//
// It has a run path of its own: no easing and no action tag. Without a delay it acts at once, once.
// With a delay the change waits that long and then, by "repeat": below 0 happens once, 0 (the default)
// again after every delay for ever, n above 0 n times in all; "reverse" plays the waiting after the
// change. A target tag above 0 looks only among the given layer's children.
class QLActionInstant : public QLAnimatedAction {
public:
    explicit QLActionInstant(RunningBook& book) : QLAnimatedAction(book) {}
    QLActionInstant(RunningBook& book, const engine::ValueMap& map) : QLActionInstant(book) {
        initWithValueMap(map);
    }
    ~QLActionInstant() override { instant_ = {}; }

    void setup() override;

    // Builds and runs; all the work happens in the build.
    void runAction(engine::Layer* layer, engine::Node* node) override { createFromActionMap(layer, node); }
    using QLAnimatedAction::createFromActionMap;
    // Runs the change on its target and returns no engine action.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;
    unsigned getDefaultActionFlag() override { return transformActionFlag; }

    std::string getVariation() const { return instant_.variation; }
    void setVariation(std::string variation) { instant_.variation = std::move(variation); }

    // The run path of the change.
    void runAction(engine::Layer& layer, engine::Node& node,
                   std::shared_ptr<engine::FiniteTimeAction> instant);

private:
    struct InstantFields {
        std::string variation = "togglevisibility";
    };
    InstantFields instant_;
};

} // namespace quillon
