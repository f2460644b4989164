/*
 * Supplies what the kinds of interaction share: reading the common keys, attaching to a node,
 * passing lists to the owner, timing repeated calls and converting finger positions. A kind's
 * handlers call run or runAlways, which pass the list to the runActions callback that the owner
 * has set. Repeats live as tagged actions on the node, so starting and stopping them must use the
 * same tag.
 */
#include "Model/Interactions/QLInteraction.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Scene/Node.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/GuardedRead.h"
#include "Values/ValueReaders.h"

#include <algorithm>

namespace quillon {

QLInteraction::~QLInteraction() { QLInteraction::setup(); }

void QLInteraction::cleanup() {
    QLArchive::cleanup();
    setup();
}

void QLInteraction::setup() {
    QLArchive::setup();
    interaction_ = {};
    // With the callbacks gone, lists are dropped silently until the owner sets runActions again.
    // The same holds after a failed reading, since that ends in cleanup() and so here.
    runActions = nullptr;
    requestTargets = nullptr;
}

bool QLInteraction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        interactionMap_ = map;
        actions_ = readActions(map, "actions");
        // Put back to 1 before the key is read, so a rate from an earlier map does not survive.
        interaction_.rate = 1.0f;
        readFloat(map, "rate", interaction_.rate);
    });
    if (!read) cleanup();
    return read;
}

QLActionPtrVector QLInteraction::readActions(const engine::ValueMap& map, const char* key) const {
    const auto found = map.find(key);
    if (found == map.end()) return {};
    return QLActionFactory::createList(book(), found->second);
}

void QLInteraction::setOnNode(engine::Node& node) {
    node_ = node.weak_from_this();
    for (const auto& action : actions_)
        action->setOnNode(node);
}

void QLInteraction::updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) {
    // A copy: an action may re-read the object, and the interaction with it.
    const auto self = weak_from_this().lock();
    for (const auto& action : QLActionPtrVector(actions_))
        action->updateOnLayer(layer, elapsed);
}

void QLInteraction::run(const QLActionPtrVector& actions) const {
    if (!actions.empty()) runAlways(actions);
}

void QLInteraction::runAlways(const QLActionPtrVector& actions) const {
    // Copies: the actions may end the page, and the object that owns this interaction with it.
    const auto self = weak_from_this().lock();
    const RunActions handler = runActions;
    const QLActionPtrVector list = actions;
    if (handler) handler(list);
}

void QLInteraction::repeatOnNode(int tag, std::function<void()> call) const {
    const auto node = getNode();
    if (!node) return;
    // A rate below 0 waits no time, as 0 does: the call then comes once a frame.
    auto repeat = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(std::max(interaction_.rate, 0.0f)),
                                 engine::CallFunc::create(std::move(call))));
    repeat->setTag(tag);
    node->runAction(std::move(repeat));
}

void QLInteraction::stopRepeating(int tag) const {
    if (const auto node = getNode()) node->stopActionByTag(tag);
}

engine::Vec2 QLInteraction::pointInNode(const engine::Node& node, engine::Vec2 location) {
    const engine::Size size = node.getContentSize();
    const engine::Vec2 anchor = node.getAnchorPoint();
    // A node at (200, 100), sized 100 by 50 and anchored at its middle, turns location (230, 110)
    // into (80, 35).
    const engine::Vec2 point =
        location - node.getPosition() + engine::Vec2{anchor.x * size.width, anchor.y * size.height};
    // Location (300, 110) on that node gives x 150, held to 100. The inner max keeps the upper
    // bound from falling below 0, as std::clamp needs bounds in order.
    return {std::clamp(point.x, 0.0f, std::max(size.width, 0.0f)),
            std::clamp(point.y, 0.0f, std::max(size.height, 0.0f))};
}

} // namespace quillon
