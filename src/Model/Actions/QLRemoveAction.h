#pragma once

#include "Model/Actions/QLAnimatedAction.h"

namespace quillon {

// Removes from a page while the book runs: the "removals" map goes to the page, which queues objects
// to take off the stage at its next frame, drops followers, cancels running triggers and stops sounds.
// The page is chosen as the add action chooses it. The work is done at once and no engine action is
// built: "delay", "ease", "repeat" and "reverse" change nothing.
class QLRemoveAction : public QLAnimatedAction {
public:
    explicit QLRemoveAction(RunningBook& book) : QLAnimatedAction(book) {}
    QLRemoveAction(RunningBook& book, const engine::ValueMap& map);
    ~QLRemoveAction() override;

    void cleanup() override;
    // The base's defaults, then an empty remove map.
    void setup() override;
    // Keeps the whole map as the remove map when it has "removals".
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    // Edits the page only when run with both a layer and a node, as an object's actions are.
    void runAction(engine::Layer* layer, engine::Node* node) override;
    using QLAnimatedAction::createFromActionMap;
    // Edits the page whatever the layer and the node; returns no engine action.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;

    // The action map, kept only when it has "removals"; empty otherwise.
    engine::ValueMap getRemoveMap() const { return remove_.removeMap; }
    void setRemoveMap(engine::ValueMap map) { remove_.removeMap = std::move(map); }

private:
    struct RemoveFields {
        engine::ValueMap removeMap;
    };
    RemoveFields remove_;
};

} // namespace quillon
