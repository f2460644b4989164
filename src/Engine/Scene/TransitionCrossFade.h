#pragma once

#include "Engine/Scene/TransitionPictures.h"
#include "Engine/Scene/TransitionScene.h"

#include <memory>

namespace engine {

// The outgoing scene fades out while the incoming one fades in: halfway, each shows at half strength.
class TransitionCrossFade : public TransitionScene {
public:
    // Empty (logged) without an incoming scene.
    static std::shared_ptr<TransitionCrossFade> create(float duration, std::shared_ptr<Scene> inScene);
    using TransitionScene::TransitionScene;

    void onExit() override;

protected:
    void onProgress(float progress) override { progress_ = progress; }
    void drawScenes(Renderer& renderer, const Mat4& transform) override;

private:
    TransitionPictures pictures_;
    float progress_ = 0.0f;
};

} // namespace engine
