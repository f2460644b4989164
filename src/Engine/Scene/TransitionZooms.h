#pragma once

#include "Engine/Scene/TransitionScene.h"

#include <memory>

namespace engine {

// The transitions that scale and turn whole scenes about a point. A scene at scale 0 is not drawn.
class TransitionZoom : public TransitionScene {
public:
    using TransitionScene::TransitionScene;

protected:
    void onProgress(float progress) override { progress_ = progress; }
    float getProgress() const { return progress_; }
    // How a scene stands: scaled and turned (degrees, clockwise) about a pivot given as a fraction of the
    // window, then moved by an offset in points.
    struct Pose {
        Pose(float scale_, float rotation_ = 0.0f, Vec2 pivot_ = {0.5f, 0.5f}, Vec2 offset_ = {})
            : scale(scale_), rotation(rotation_), pivot(pivot_), offset(offset_) {}
        float scale;
        float rotation;
        Vec2 pivot;
        Vec2 offset;
    };
    void visitPosed(Scene* scene, Renderer& renderer, const Mat4& transform, const Pose& pose) const;

private:
    float progress_ = 0.0f;
};

// The outgoing scene spins and shrinks away over the first half; the incoming one spins and grows in
// over the second.
class TransitionRotoZoom : public TransitionZoom {
public:
    using TransitionZoom::TransitionZoom;
    bool isInSceneOnTop() const override { return getProgress() >= 0.5f; }

protected:
    void drawScenes(Renderer& renderer, const Mat4& transform) override;
};

// The outgoing scene shrinks to half its size and jumps away to the left; then the incoming one jumps
// in from the right at half its size and grows to its full size. Each takes a quarter of the length.
class TransitionJumpZoom : public TransitionZoom {
public:
    using TransitionZoom::TransitionZoom;
    bool isInSceneOnTop() const override { return getProgress() >= 0.5f; }

protected:
    void drawScenes(Renderer& renderer, const Mat4& transform) override;
};

// The outgoing scene shrinks towards a point left of the centre while the incoming one grows out of a
// point right of it, over the outgoing one.
class TransitionShrinkGrow : public TransitionZoom {
public:
    using TransitionZoom::TransitionZoom;

protected:
    void drawScenes(Renderer& renderer, const Mat4& transform) override;
};

} // namespace engine
