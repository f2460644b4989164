#pragma once

#include "Engine/Scene/TransitionScene.h"

#include <memory>

namespace engine {

// Which side of a turning scene comes nearer the viewer. Each kind reads it along its own axis: the
// horizontal kinds as left or right, the vertical ones as up or down, so there are two values only.
enum class TransitionOrientation { LeftOver = 0, RightOver = 1, UpOver = 0, DownOver = 1 };

// The plain oriented transition: no animation of its own. The outgoing scene stays on show for the
// whole length, and the incoming one appears when the transition ends.
class TransitionSceneOriented : public TransitionScene {
public:
    TransitionSceneOriented(float duration, std::shared_ptr<Scene> inScene,
                            TransitionOrientation orientation = TransitionOrientation::LeftOver)
        : TransitionScene(duration, std::move(inScene)), orientation_(orientation) {}

    TransitionOrientation getOrientation() const { return orientation_; }
    bool isInSceneOnTop() const override { return false; }

protected:
    void drawScenes(Renderer& renderer, const Mat4& transform) override;

private:
    TransitionOrientation orientation_;
};

} // namespace engine
