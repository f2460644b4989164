#pragma once

#include "Model/Actions/QLNodeAction.h"

namespace quillon {

// "skeleton": commands the skeletal animation of a picture on the current page at the moment it runs,
// only while the book sets "skeletons_enabled". The picture is the page's first object, in book order,
// that carries "target_tag" (0: the tag of the node the action runs from). "action" names the command,
// read at each run with its own key:
//   "update" with "animations": the picture sets or queues those animations on their tracks;
//   "skin" with "skin": the picture's skeleton changes to that skin;
//   "clear" with "track": that track stops, and without it every track; the bones stay where they are.
// It builds no engine action, so "delay", "ease", "repeat" and "reverse" change nothing. An object that is
// no picture, a picture without a skeleton or an unknown command is left as it is.
class QLActionSkeleton : public QLNodeAction {
public:
    explicit QLActionSkeleton(RunningBook& book) : QLNodeAction(book) {}

    // The base's reading, then "target_tag".
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    using QLNodeAction::createFromActionMap;
    // Does the command and returns no engine action; nothing without a node.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;
};

} // namespace quillon
