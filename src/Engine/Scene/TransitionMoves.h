#pragma once

#include "Engine/Scene/TransitionScene.h"

#include <memory>

namespace engine {

// The edge of the window that a scene comes in from.
enum class TransitionEdge { Left, Right, Top, Bottom };

// The incoming scene moves in from an edge over the outgoing one, at an even pace: halfway, it covers
// half the window.
class TransitionMoveIn : public TransitionScene {
public:
    TransitionMoveIn(float duration, std::shared_ptr<Scene> inScene, TransitionEdge from)
        : TransitionScene(duration, std::move(inScene)), from_(from) {}

    TransitionEdge getEdge() const { return from_; }

protected:
    void onProgress(float progress) override { progress_ = progress; }
    void drawScenes(Renderer& renderer, const Mat4& transform) override;
    // Whether the outgoing scene is pushed out ahead of the incoming one.
    virtual bool pushesOut() const { return false; }

private:
    TransitionEdge from_;
    float progress_ = 0.0f;
};

// The incoming scene slides in from an edge and pushes the outgoing one out at the opposite edge.
class TransitionSlideIn : public TransitionMoveIn {
public:
    using TransitionMoveIn::TransitionMoveIn;

protected:
    bool pushesOut() const override { return true; }
};

} // namespace engine
