/*
 * Holds three actions that work at the moment they are built. The sequence makes an action from
 * each entry of its list, builds it for the same layer and node, and chains the results into one
 * engine action; the stop and vibrate actions do their work at once and return null. A null result
 * is therefore normal here, and the sequence passes over it.
 */
#include "Model/Actions/QLActionSequence.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/Device.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/GuardedRead.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

void QLActionSequence::setup() {
    QLAnimatedAction::setup();
    sequence_ = {};
}

void QLActionSequence::runAction(engine::Layer* layer, engine::Node* node) {
    auto sequence = createFromActionMap(layer, node);
    // A sequence exists only when both the layer and the node were given, so the two dereferences
    // below need no check of their own.
    if (!sequence) return;
    sequence->setFlags(getDefaultActionFlag());
    QLAnimatedAction::runAction(*layer, *node, std::move(sequence));
}

std::shared_ptr<engine::ActionInterval> QLActionSequence::createFromActionMap(engine::Layer* layer,
                                                                              engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    if (!layer || !node) return nullptr;
    // A child acts while it is built: it may turn the page or take the node off the stage.
    const auto keepLayer = layer->weak_from_this().lock();
    const auto keepNode = node->weak_from_this().lock();
    // Emptied first, so that a map without "actions" does not replay the list of an earlier run.
    sequence_.actions.clear();
    const engine::ValueMap& map = action_.actionMap;
    if (!map.empty())
        guardedRead(__PRETTY_FUNCTION__, [&] { readValueVector(map, "actions", sequence_.actions); });

    engine::FiniteActions steps;
    // Walks a copy: a child may run this very action again while it is built.
    for (const engine::Value& entry : engine::ValueVector(sequence_.actions)) {
        const auto child = QLActionFactory::createWithValueMap(book(), parseValueMap(entry));
        if (!child) continue;
        std::shared_ptr<engine::ActionInterval> built =
            child->shouldBeRunOnPage() ? child->createFromActionMap(book().currentPage().get())
                                       : child->createFromActionMap(layer, node);
        // A child that acts at once, such as a stop, has done its work by now: it takes effect
        // before the first step starts, whatever its place in the list.
        if (!built) continue;
        // Set before the wrapping below, which receives the built action with its flags in place.
        built->setFlags(child->getDefaultActionFlag());
        auto step = std::dynamic_pointer_cast<engine::FiniteTimeAction>(child->getPreppedAction(built));
        if (!step) {
            // A step that repeats for ever has no end for the next step to follow.
            engine::log("%s, a step that repeats for ever is left out of the sequence", __PRETTY_FUNCTION__);
            continue;
        }
        steps.push_back(std::move(step));
    }
    // Without a single step there is nothing to run, and runAction ends quietly.
    if (steps.empty()) return nullptr;
    return engine::Sequence::create(std::move(steps));
}

void QLActionStop::setup() {
    QLAnimatedAction::setup();
    stop_ = {};
}

std::shared_ptr<engine::ActionInterval> QLActionStop::createFromActionMap(engine::Layer* layer,
                                                                          engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    if (!layer || !node) return nullptr;
    const engine::ValueMap& map = action_.actionMap;
    if (!map.empty()) guardedRead(__PRETTY_FUNCTION__, [&] { readInt(map, "tag", stop_.stopTag); });
    // Every action of the tag: a trigger tapped twice runs two of them.
    if (stop_.stopTag >= 1) {
        node->stopAllActionsByTag(stop_.stopTag);
    } else {
        node->stopAllActions();
    }
    return nullptr;
}

std::shared_ptr<engine::ActionInterval> QLActionVibrate::createFromActionMap(engine::Layer* layer,
                                                                             engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    // The node only has to exist; the vibration belongs to the device.
    if (layer && node) engine::Device::vibrate(getDuration());
    return nullptr;
}

} // namespace quillon
