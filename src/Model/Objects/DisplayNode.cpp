/*
 * Carries out the steps that display classes share when they build a node: camera and placement
 * first, then children, shader and clipping in finish(). Children and the clipping stencil are
 * full objects made by the factory from the parent's map, and innerObjects_ owns them for as long
 * as the built node is in use. What they fire, and the targets they ask for, are passed up to the
 * handlers of the object that made them.
 */
#include "Model/Objects/DisplayNode.h"

#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLActionShader.h"
#include "Model/Objects/QLObject.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Values/ValueReaders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillon {

using engine::Node;
using engine::ValueMap;

DisplayNode::~DisplayNode() { release(); }

std::uint8_t DisplayNode::opacityByte(float opacity) {
    // Written as a negation so that NaN also ends up at 0 and never reaches the cast. Otherwise
    // 127.9 gives 127 and 300 gives 255.
    if (!(opacity > 0.0f)) return 0;
    return static_cast<std::uint8_t>(std::min(opacity, 255.0f));
}

void DisplayNode::followCamera(QLObject& object) {
    // The qualified name runs the base body directly; a virtual call would come back to the
    // override that is calling this step, and recurse without end.
    object.QLObject::getDisplayingNode();
    object.setNode(nullptr);
}

void DisplayNode::place(const QLObject& object, Node& node, Placement placement) {
    node.setPosition(object.getAbsolutePosition());
    node.setAnchorPoint(object.getAnchorPoint());
    if (placement.opacity) node.setOpacity(opacityByte(object.getOpacity()));
    if (placement.transform) {
        node.setRotation(object.getRotation());
        const engine::Vec2 scale = object.getScale();
        node.setScale(scale.x, scale.y);
        node.setLocalZOrder(object.getZorder());
    }
    if (placement.tag) node.setTag(object.getTag());
}

void DisplayNode::installShader(const QLObject& object, Node& node) {
    const ValueMap shader = object.getShader();
    if (!shader.empty()) QLActionShader::enableShader(object.book(), shader, node, object.getLocalPath());
}

// Clipping comes last because it may wrap the node in another one: children and shader belong on
// the inner node, while the object stores the outer one. The caller must go on with the returned
// node, not the one it passed in.
std::shared_ptr<Node> DisplayNode::finish(QLObject& object, std::shared_ptr<Node> node, ShaderStep shader) {
    // The objects of an earlier build go with the node they were made for.
    release();
    addChildren(object, *node);
    if (shader == ShaderStep::install) installShader(object, *node);
    node = clip(object, std::move(node));
    object.setNode(node);
    return node;
}

void DisplayNode::addChildren(QLObject& object, Node& node) {
    const ValueMap map = object.getobjectMap();
    const auto children = map.find("children");
    if (children == map.end()) return;
    for (const engine::Value& element : parseValueVector(children->second)) {
        auto child = QLObjectFactory::createWithValueMap(object.book(), parseValueMap(element));
        if (!child) continue;
        // Placed in the node's own space, whose origin is its lower left corner.
        child->setForceEdge(true);
        // Done before the child builds its node, so its handlers are already in place for anything
        // it fires while being built.
        keep(object, child);
        child->createDisplayingNode(&node);
    }
}

// Returns the node unchanged unless the map has a clipping entry with a stencil that the factory
// can make.
std::shared_ptr<Node> DisplayNode::clip(QLObject& object, std::shared_ptr<Node> node) {
    const ValueMap map = object.getobjectMap();
    const auto found = map.find("clipping_node");
    if (found == map.end()) return node;
    const ValueMap clipping = parseValueMap(found->second);
    const auto stencilMap = clipping.find("stencil");
    if (stencilMap == clipping.end()) return node;
    auto stencilObject =
        QLObjectFactory::createWithValueMap(object.book(), parseValueMap(stencilMap->second));
    if (!stencilObject) return node;
    keep(object, stencilObject);
    // Built on no layer; it stands in the clipping node's space, whose origin is where the node stood.
    auto clipper = engine::ClippingNode::create(stencilObject->createDisplayingNode(nullptr));
    float threshold = 1.0f;
    readFloat(clipping, "alpha_threshold", threshold);
    clipper->setAlphaThreshold(threshold);
    bool inverted = false;
    readBool(clipping, "inverted", inverted);
    clipper->setInverted(inverted);
    clipper->setContentSize(node->getContentSize());
    // The clipping node takes over the node's position before the node is zeroed: a node at (100,
    // 40) becomes a clipper at (100, 40) holding the node at (0, 0), so the picture does not move.
    clipper->setPosition(node->getPosition());
    node->setPosition(0.0f, 0.0f);
    clipper->addChild(node);
    return clipper;
}

// The handlers hold the parent weakly because the parent's side owns the inner object; a strong
// pointer would close a cycle and neither would be freed. With nested children the call climbs one
// parent at a time, while self stays the object that fired.
void DisplayNode::keep(QLObject& parent, std::shared_ptr<QLObject> inner) {
    // Looked up when the inner object fires, so that a handler the owner sets later is the one used.
    const std::weak_ptr<QLObject> owner = parent.weak_from_this();
    inner->actionsHandler = [owner](QLObject& self, const QLActionPtrVector& actions) {
        const auto parentObject = owner.lock();
        if (!parentObject || !parentObject->actionsHandler) return;
        // Called through a copy, since the call may replace the parent's handler while it is still
        // running.
        const auto handler = parentObject->actionsHandler;
        handler(self, actions);
    };
    inner->targetRequestHandler = [owner](std::vector<int> tags) -> QLObjectPtrArray {
        const auto parentObject = owner.lock();
        if (!parentObject || !parentObject->targetRequestHandler) return {};
        const auto handler = parentObject->targetRequestHandler;
        return handler(std::move(tags));
    };
    innerObjects_.push_back(std::move(inner));
}

void DisplayNode::leave(engine::Layer& layer) {
    // Walks a copy, which keeps each object alive and the loop valid if leaving changes
    // innerObjects_.
    for (const auto& inner : std::vector(innerObjects_))
        inner->setOnLeave(layer);
}

void DisplayNode::release() {
    // Moved out first: an object that goes may run book code that builds this node anew.
    const auto objects = std::move(innerObjects_);
    innerObjects_.clear();
}

} // namespace quillon
