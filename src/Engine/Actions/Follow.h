#pragma once

#include "Engine/Actions/Action.h"
#include "Engine/Core/Geometry.h"

#include <memory>

namespace engine {

// Moves the node it runs on (a layer, say) so that the followed node, one of its descendants, stays in
// the centre of the window. Given a world rectangle, the node's position stays within it, so that the
// window never shows what lies outside; an empty rectangle sets no limits. Done once the followed node
// is gone or has left the stage.
class Follow : public Action {
public:
    static std::shared_ptr<Follow> create(const std::shared_ptr<Node>& followed, Rect world = {});
    Follow(const std::shared_ptr<Node>& followed, Rect world);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float delta) override;
    std::shared_ptr<Node> getFollowed() const { return followed_.lock(); }
    const Rect& getWorld() const { return world_; }
    bool isBounded() const { return bounded_; }

private:
    std::weak_ptr<Node> followed_;
    Rect world_;
    bool bounded_ = false;
    // The range of the node's position that keeps the window inside the world.
    float minX_ = 0.0f, maxX_ = 0.0f, minY_ = 0.0f, maxY_ = 0.0f;
};

} // namespace engine
