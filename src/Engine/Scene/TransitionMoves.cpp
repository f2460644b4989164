#include "Engine/Scene/TransitionMoves.h"

#include "Engine/Scene/Director.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// From the window to the edge: one whole window's width or height.
Vec2 span(TransitionEdge edge, Size window) {
    switch (edge) {
    case TransitionEdge::Left:
        return {-window.width, 0.0f};
    case TransitionEdge::Right:
        return {window.width, 0.0f};
    case TransitionEdge::Top:
        return {0.0f, window.height};
    case TransitionEdge::Bottom:
        return {0.0f, -window.height};
    }
    return {};
}

void visitMoved(Scene* scene, Renderer& renderer, const Mat4& transform, Vec2 offset) {
    if (scene) scene->visit(renderer, glm::translate(transform, {offset.x, offset.y, 0.0f}));
}

} // namespace

void TransitionMoveIn::drawScenes(Renderer& renderer, const Mat4& transform) {
    const Vec2 edge = span(from_, Director::getInstance().getWinSize());
    const Vec2 in = edge * (1.0f - progress_);
    // The outgoing scene keeps to the incoming one's far side when it is pushed.
    visitMoved(getOutScene(), renderer, transform, pushesOut() ? in - edge : Vec2{});
    visitMoved(getInScene(), renderer, transform, in);
}

} // namespace engine
