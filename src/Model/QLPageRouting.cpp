#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Model/Triggers/QLTrigger.h"
#include "Values/ValueReaders.h"

#include <algorithm>

// Where the action lists that triggers and interactions fire are run. An action may turn the page,
// rebuild it or change its lists while a list is routed, so every walk goes over a copy, and the page,
// the object, the layer and the node are held for the length of the walk.
namespace quillon {

namespace {

// Whether the node lies on the layer: as its child, or further down inside another object's node.
bool liesOn(const engine::Node& node, const engine::Layer* layer) {
    if (!layer) return false;
    for (const engine::Node* parent = node.getParent(); parent; parent = parent->getParent()) {
        if (parent == layer) return true;
    }
    return false;
}

} // namespace

void QLPage::objectActionsHandler(QLObject& object, const QLActionPtrVector& actions) {
    const auto keepPage = weak_from_this().lock();
    const auto keepObject = object.weak_from_this().lock();
    const RunningBook& state = book();

    // The object's own node, not the layer's child with its tag: objects may share a tag, and every
    // untagged object carries 0.
    const auto node = object.getNode();
    if (!node) return;
    std::shared_ptr<engine::Layer> pageLayer;
    engine::Layer* layer = nullptr;
    if (object.getHud()) {
        pageLayer = state.pageHudLayer().lock();
        layer = pageLayer.get();
    } else if (layerProvider) {
        layer = layerProvider();
    }
    if (!liesOn(*node, layer)) {
        pageLayer = state.pageBookLayer().lock();
        layer = pageLayer.get();
    }
    if (!liesOn(*node, layer)) return;
    const auto keepLayer = layer->weak_from_this().lock();

    for (const auto& action : QLActionPtrVector(actions)) {
        if (!action) continue;
        if (action->shouldBeRunOnPage()) {
            action->runOnPage(this);
            continue;
        }
        action->runAction(layer, node.get());
        // Read again for every action: an action may change the followers.
        for (const auto& follower : object.getFollowers())
            scheduleFollowerRun(follower, *layer, action);
    }
}

void QLPage::scheduleFollowerRun(const engine::Value& entry, engine::Layer& layer,
                                 const std::shared_ptr<QLNodeAction>& action) {
    const engine::ValueMap follower = parseValueMap(entry);
    const auto tag = follower.find("tag");
    if (tag == follower.end()) return;
    // Tag 0 names no follower: it is every untagged object's.
    const int followerTag = parseInt(tag->second);
    if (followerTag == 0) return;
    const auto node = layer.getChildByTagShared(followerTag);
    if (!node) return;
    auto* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    float delay = 0.0f;
    readFloat(follower, "delay", delay);
    std::weak_ptr<engine::Node> layerRef = layer.weak_from_this();
    std::weak_ptr<engine::Node> nodeRef = node;
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(std::max(delay, 0.0f)),
                                              engine::CallFunc::create([layerRef, nodeRef, action] {
                                                  followerActionCallback(layerRef, nodeRef, action);
                                              })));
}

void QLPage::followerActionCallback(const std::weak_ptr<engine::Node>& layer,
                                    const std::weak_ptr<engine::Node>& node,
                                    const std::shared_ptr<QLNodeAction>& action) {
    const auto heldLayer = layer.lock();
    const auto heldNode = node.lock();
    if (!heldLayer || !heldNode || !heldNode->isRunning()) return;
    action->runAction(static_cast<engine::Layer*>(heldLayer.get()), heldNode.get());
}

void QLPage::handlePageTriggerActions(const QLActionPtrVector& actions) {
    const auto keepPage = weak_from_this().lock();
    for (const auto& action : QLActionPtrVector(actions)) {
        if (!action) continue;
        if (action->shouldBeRunOnPage()) {
            action->runOnPage(this);
            continue;
        }
        const int target = action->getTargetTag();
        if (target == 0) {
            action->runAction(nullptr, nullptr);
            continue;
        }
        const auto layer = layer_.lock();
        std::shared_ptr<engine::Node> node;
        if (target == -1) {
            node = layer;
        } else {
            // The last object with the tag decides, also when it has no node.
            for (const auto& object : objects) {
                if (object && object->getTag() == target) node = object->getNode();
            }
        }
        if (node) action->runAction(static_cast<engine::Layer*>(layer.get()), node.get());
    }
}

QLObjectPtrArray QLPage::handleTargetRequestCallback(std::vector<int> targetTags) {
    QLObjectPtrArray targets;
    for (const auto& object : objects) {
        if (object &&
            std::find(targetTags.begin(), targetTags.end(), object->getTargetTag()) != targetTags.end())
            targets.push_back(object);
    }
    return targets;
}

void QLPage::fireTriggersWithName(const QLTriggerNameArray& names) {
    const auto keepPage = weak_from_this().lock();
    for (const auto& trigger : QLTriggerPtrVector(pageTriggers)) {
        if (!trigger) continue;
        const std::string name = trigger->getTriggerName();
        if (!name.empty() && std::find(names.begin(), names.end(), name) != names.end()) trigger->fire();
    }
}

} // namespace quillon
