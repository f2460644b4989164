/*
 * Draws one scene at a time under a coloured veil, which is opaque at the halfway point, where the
 * scenes swap, and clear at both ends.
 */
#include "Engine/Scene/TransitionFade.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Scene/Director.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<TransitionFade> TransitionFade::create(float duration, std::shared_ptr<Scene> inScene,
                                                       Color3B color) {
    if (!inScene) {
        log("a transition needs an incoming scene");
        return nullptr;
    }
    return std::make_shared<TransitionFade>(duration, std::move(inScene), color);
}

TransitionFade::TransitionFade(float duration, std::shared_ptr<Scene> inScene, Color3B color)
    : TransitionScene(duration, std::move(inScene)), color_(color) {}

TransitionFade::~TransitionFade() = default;

void TransitionFade::drawScenes(Renderer& renderer, const Mat4& transform) {
    const bool firstHalf = progress_ < 0.5f;
    if (Scene* shown = firstHalf ? getOutScene() : getInScene()) shown->visit(renderer, transform);
    // Made at the first draw and kept; its size is set on every draw to follow the window.
    if (!veil_) veil_ = LayerColor::create({color_.r, color_.g, color_.b, 0});
    veil_->setContentSize(Director::getInstance().getWinSize());
    // Progress 0.25 and 0.75 both give 0.5, an opacity of 128; 0.5 gives 1, which hides the swap.
    const float strength = firstHalf ? progress_ * 2.0f : (1.0f - progress_) * 2.0f;
    veil_->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 255.0f)));
    veil_->visit(renderer, transform);
}

} // namespace engine
