#include "Engine/Scene/TransitionCrossFade.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/Sprite.h"

#include <cmath>

namespace engine {

std::shared_ptr<TransitionCrossFade> TransitionCrossFade::create(float duration,
                                                                 std::shared_ptr<Scene> inScene) {
    if (!inScene) {
        log("a transition needs an incoming scene");
        return nullptr;
    }
    return std::make_shared<TransitionCrossFade>(duration, std::move(inScene));
}

void TransitionCrossFade::onExit() {
    TransitionScene::onExit();
    pictures_.release();
}

void TransitionCrossFade::drawScenes(Renderer& renderer, const Mat4& transform) {
    if (!pictures_.capture(getOutScene(), getInScene())) {
        TransitionScene::drawScenes(renderer, transform);
        return;
    }
    // Each picture is opaque, so the incoming one laid over the outgoing one at the progress's strength
    // gives out x (1 - p) + in x p.
    Sprite& out = pictures_.outPicture();
    Sprite& in = pictures_.inPicture();
    out.setOpacity(255);
    in.setOpacity(static_cast<std::uint8_t>(std::lround(progress_ * 255.0f)));
    out.visit(renderer, transform);
    in.visit(renderer, transform);
}

} // namespace engine
