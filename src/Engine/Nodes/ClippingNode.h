#pragma once

#include "Engine/Scene/Node.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

class ProgramState;

// Shows its children only where its stencil node draws (inverted: only where it does not). The stencil
// is drawn in the clipping node's space and shows nothing itself; it lives on the stage with the
// clipping node, but it is no child of it. A stencil pixel counts when its alpha is above the
// threshold; at a threshold of 1 (the default) the stencil's whole shape counts, whatever its alpha.
// Clipping nodes nest: inside another, only what both let through shows.
//
// Without a stencil nothing of the children shows; inverted, all of it.
class ClippingNode : public Node {
public:
    static std::shared_ptr<ClippingNode> create();
    static std::shared_ptr<ClippingNode> create(std::shared_ptr<Node> stencil);
    ClippingNode();
    ~ClippingNode() override;

    const std::shared_ptr<Node>& getStencil() const { return stencil_; }
    void setStencil(std::shared_ptr<Node> stencil);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Mat4& parentTransform) override;

private:
    void drawStencil(Renderer& renderer, const Mat4& transform);

    std::shared_ptr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
    // The alpha-test program with this node's threshold, made when first drawn below 1.
    std::shared_ptr<ProgramState> alphaTest_;
    // The stencil's nodes with their own program states while the alpha test stands in for them; kept,
    // so that a frame allocates nothing for it.
    std::vector<std::pair<Node*, std::shared_ptr<ProgramState>>> stencilStates_;
};

} // namespace engine
