#pragma once

#include "Engine/Scene/Node.h"
#include "Engine/Skeleton/AnimationState.h"
#include "Engine/Skeleton/Skeleton.h"

#include <memory>
#include <vector>

namespace engine {

// A skeleton on the stage: each frame it moves its animation state on, poses the skeleton and draws
// its slots in draw order, each attachment as triangles over its atlas page with its slot's blending.
// Slots that share a page and a blending join into one draw call. The skeleton's root stands at the
// node's origin; the node's bounding box is that of the pose it last drew.
class SkeletonNode : public Node {
public:
    // Plays the data; it is shared, not owned. The state starts with mixes of an empty state data.
    explicit SkeletonNode(std::shared_ptr<const skeleton::SkeletonData> data);
    static std::shared_ptr<SkeletonNode> create(std::shared_ptr<const skeleton::SkeletonData> data);

    skeleton::Skeleton& getSkeleton() { return skeleton_; }
    skeleton::AnimationState& getState() { return *state_; }
    // A new state over these mixes; what played on the tracks stops.
    void setAnimationStateData(std::shared_ptr<const skeleton::AnimationStateData> stateData);

    void update(float delta) override;
    void draw(Renderer& renderer, const Mat4& transform) override;
    void onEnter() override;
    void onExit() override;

    // The vertices the shared drawing buffer holds before it first grows ("skeletons_buffer_size" of a
    // book), held within 0..limits::maxSkeletonVertices.
    static void setBatchBufferSize(int vertices);

    // Around what the last frame drew, in node space.
    Rect getContentRect() const override;

private:
    skeleton::Skeleton skeleton_;
    std::unique_ptr<skeleton::AnimationState> state_;
    Rect drawn_;
};

} // namespace engine
