#pragma once

#include "Model/Interactions/QLDragInteraction.h"

#include <map>
#include <vector>

namespace quillon {

// "drag_target": a drag that watches target objects, the page objects whose "target_tag" is one of its
// "target_tags". A target is under the finger while the finger is nearer than its "target_radius" to the
// target's node. "enter_target_actions" run when the finger comes over a target, "leave_target_actions"
// when it moves off, and "drop_target_actions" once for each target under the finger when it lifts. What
// counts is where the finger is, not where the dragged object is; the object is neither put back nor put
// onto the target. Targets that share a tag share one inside-or-outside state, which lasts from one drag
// to the next.
class QLDragWithTarget : public QLDragInteraction {
public:
    explicit QLDragWithTarget(RunningBook& book) : QLDragInteraction(book) {}
    QLDragWithTarget(RunningBook& book, const engine::ValueMap& map);
    ~QLDragWithTarget() override;

    void cleanup() override;
    void setup() override;
    // The drag's reading, then "target_tags" (required: without it the reading fails and the interaction
    // only drags) and the three lists.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    void gestureStartHandler(Gesture* gesture) override;
    void gestureProgressHandler(Gesture* gesture) override;
    void gestureEndHandler(Gesture* gesture) override;

private:
    // The targets that the owner finds for the tags, each with whether it lies under the finger; those
    // without a node are left out.
    template <class Visit> void visitTargets(engine::Vec2 finger, Visit&& visit);

    // Every field that setup() puts back, with its default.
    struct TargetFields {
        // Per target tag: whether the finger was over a target with that tag when last seen.
        std::map<int, bool> targetInfos;
        QLActionPtrVector enterTargetActions;
        QLActionPtrVector leaveTargetActions;
        QLActionPtrVector dropTargetActions;
        // Ascending, each once.
        std::vector<int> targetTags;
    };
    TargetFields target_;
};

} // namespace quillon
