#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Scene/TransitionScene.h"

#include <memory>

namespace engine {

class LayerColor;

// Through a colour: the outgoing scene fades into the colour over the first half, and the incoming one
// comes out of it over the second.
class TransitionFade : public TransitionScene {
public:
    // Empty (logged) without an incoming scene.
    static std::shared_ptr<TransitionFade> create(float duration, std::shared_ptr<Scene> inScene,
                                                  Color3B color = Color3B::black());
    TransitionFade(float duration, std::shared_ptr<Scene> inScene, Color3B color = Color3B::black());
    ~TransitionFade() override;

    Color3B getFadeColor() const { return color_; }

protected:
    void onProgress(float progress) override { progress_ = progress; }
    void drawScenes(Renderer& renderer, const Mat4& transform) override;

private:
    Color3B color_;
    float progress_ = 0.0f;
    std::shared_ptr<LayerColor> veil_;
};

} // namespace engine
