#pragma once

#include "Model/Actions/QLAnimatedAction.h"

namespace quillon {

// Replaces, after its "start" delay, the sound, the picture or the text of its target, with optional
// fades: a sound update starts a new sound in place of the running sounds of the same name; a picture
// update gives a picture's sprite a new image, a text update a text's label a new string, each fading
// out before and back in after the swap. It returns no engine action: it runs its own delayed call on
// the target node, so that removing the target, or stopping its actions, drops the update.
class QLUpdateAction : public QLAnimatedAction {
public:
    explicit QLUpdateAction(RunningBook& book) : QLAnimatedAction(book) {}
    QLUpdateAction(RunningBook& book, const engine::ValueMap& map);
    ~QLUpdateAction() override;

    void cleanup() override;
    // The base's defaults, then an empty update map.
    void setup() override;
    // The base's keys, then "update".
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    void runAction(engine::Layer* layer, engine::Node* node) override;
    using QLAnimatedAction::createFromActionMap;
    // Reads the update map and schedules the change on the target; returns no engine action. A sound
    // update without a node runs on the running scene's first child.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;

    engine::ValueMap getUpdateMap() const { return update_.updateMap; }
    void setUpdateMap(engine::ValueMap map) { update_.updateMap = std::move(map); }

private:
    // Every field that setup() puts back, with its default.
    struct UpdateFields {
        engine::ValueMap updateMap;
    };
    UpdateFields update_;
};

} // namespace quillon
