/*
 * Gives interval kinds one fixed build order: common keys, beginBuild, readKeys, makeAction.
 */
#include "Model/Actions/QLIntervalAction.h"

#include "Engine/Actions/ActionInterval.h"
#include "Model/GuardedRead.h"

namespace quillon {

void QLIntervalAction::runAction(engine::Layer* layer, engine::Node* node) {
    auto action = createFromActionMap(layer, node);
    // The build returns nothing without a layer or a node, so this test also guards the
    // dereferences below.
    if (!action) return;
    action->setFlags(getDefaultActionFlag());
    QLAnimatedAction::runAction(*layer, *node, std::move(action));
}

std::shared_ptr<engine::ActionInterval> QLIntervalAction::createFromActionMap(engine::Layer* layer,
                                                                              engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    if (!layer || !node) return nullptr;
    // Must come before readKeys, since it may put the fields back to their defaults.
    beginBuild();
    const engine::ValueMap& map = action_.actionMap;
    if (!map.empty()) guardedRead(__PRETTY_FUNCTION__, [&] { readKeys(map); });
    return makeAction(*node);
}

} // namespace quillon
