#include "Engine/Nodes/ClippingNode.h"

#include "Engine/Render/Program.h"
#include "Engine/Render/ProgramState.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Stencil.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

void collect(Node& node, std::vector<std::pair<Node*, std::shared_ptr<ProgramState>>>& into) {
    into.emplace_back(&node, node.getProgramStateShared());
    for (const auto& child : node.getChildren())
        collect(*child, into);
}

} // namespace

std::shared_ptr<ClippingNode> ClippingNode::create() { return std::make_shared<ClippingNode>(); }

std::shared_ptr<ClippingNode> ClippingNode::create(std::shared_ptr<Node> stencil) {
    auto node = std::make_shared<ClippingNode>();
    node->setStencil(std::move(stencil));
    return node;
}

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(std::shared_ptr<Node> stencil) {
    if (stencil == stencil_) return;
    // The stencil shares the clipping node's life on the stage.
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = std::move(stencil);
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    alphaThreshold_ = std::isnan(threshold) ? 1.0f : std::clamp(threshold, 0.0f, 1.0f);
    if (alphaTest_) alphaTest_->setUniform("u_alphaThreshold", alphaThreshold_);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Mat4& parentTransform) {
    if (!isVisible()) return;
    if (!stencil_ || !stencil_->isVisible()) {
        // An empty stencil lets nothing through, and everything when inverted.
        if (inverted_) Node::visit(renderer, parentTransform);
        return;
    }
    stencil::beginShape(renderer, inverted_);
    drawStencil(renderer, parentTransform * getNodeToParentTransform());
    stencil::beginContent(renderer);
    Node::visit(renderer, parentTransform);
    stencil::end(renderer);
}

void ClippingNode::drawStencil(Renderer& renderer, const Mat4& transform) {
    if (alphaThreshold_ >= 1.0f) {
        stencil_->visit(renderer, transform);
        return;
    }
    // Made again after the drawing context has changed.
    if (!alphaTest_ || !alphaTest_->getProgram()->isValid()) {
        const auto& program = ProgramCache::getInstance().get(BuiltinProgram::PositionTextureColorAlphaTest);
        if (!program) {
            stencil_->visit(renderer, transform);
            return;
        }
        alphaTest_ = ProgramState::create(program);
        alphaTest_->setUniform("u_alphaThreshold", alphaThreshold_);
    }
    // Every node of the stencil draws with the alpha test for this visit; the renderer keeps the program
    // it was given, so each gets its own back straight after. Nodes without a texture sample none, which
    // reads as opaque: their whole shape counts.
    stencilStates_.clear();
    collect(*stencil_, stencilStates_);
    for (const auto& [node, state] : stencilStates_)
        node->setProgramState(alphaTest_);
    stencil_->visit(renderer, transform);
    for (auto& [node, state] : stencilStates_)
        node->setProgramState(std::move(state));
    stencilStates_.clear();
}

} // namespace engine
