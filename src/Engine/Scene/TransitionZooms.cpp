/*
 * Draws whole scenes scaled, turned and moved by a matrix worked out from the progress. Each
 * drawScenes turns the progress into one or two poses, and visitPosed applies a pose to the parent
 * transform and visits the scene with it. The scenes' own position and scale are not touched, so
 * nothing has to be put back afterwards.
 */
#include "Engine/Scene/TransitionZooms.h"

#include "Engine/Actions/Easing.h"
#include "Engine/Scene/Director.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>

namespace engine {

void TransitionZoom::visitPosed(Scene* scene, Renderer& renderer, const Mat4& transform,
                                const Pose& pose) const {
    if (!scene || pose.scale <= 0.0f) return;
    const Size window = Director::getInstance().getWinSize();
    const Vec2 pivot{window.width * pose.pivot.x, window.height * pose.pivot.y};
    // The steps act on a point in reverse order: pivot to the origin, scale, turn, then back with
    // the offset. The offset thus stays in unscaled points. With the pivot at x = 480 and scale
    // 0.5, x = 960 lands at 720 plus the offset.
    Mat4 m = glm::translate(transform, {pivot.x + pose.offset.x, pivot.y + pose.offset.y, 0.0f});
    // Negated because glm turns anticlockwise for positive angles, while a pose counts clockwise.
    m = glm::rotate(m, -degreesToRadians(pose.rotation), {0.0f, 0.0f, 1.0f});
    m = glm::scale(m, {pose.scale, pose.scale, 1.0f});
    m = glm::translate(m, {-pivot.x, -pivot.y, 0.0f});
    scene->visit(renderer, m);
}

void TransitionRotoZoom::drawScenes(Renderer& renderer, const Mat4& transform) {
    // Two whole turns each way, so that each scene turns on one way round.
    constexpr float turns = 720.0f;
    const float p = getProgress();
    if (p < 0.5f) {
        const float t = p * 2.0f;
        visitPosed(getOutScene(), renderer, transform, {1.0f - t, turns * t});
    } else {
        const float t = p * 2.0f - 1.0f;
        // The angle climbs from -720 to 0, so the incoming scene also turns clockwise and ends
        // upright. At progress 0.75 it has scale 0.5 and angle -360.
        visitPosed(getInScene(), renderer, transform, {t, -turns * (1.0f - t)});
    }
}

void TransitionJumpZoom::drawScenes(Renderer& renderer, const Mat4& transform) {
    constexpr float smallest = 0.5f;
    constexpr float jumps = 2.0f;
    const Size window = Director::getInstance().getWinSize();
    const float height = window.width * 0.25f;
    // A quarter of the length each: shrink, jump away, jump in, grow.
    const float p = getProgress();
    // Held at 3 so that progress 1 gives t = 1 and full size; a quarter of 4 would give t = 0 and
    // end at half size.
    const float quarter = std::min(3.0f, std::floor(p * 4.0f));
    const float t = p * 4.0f - quarter;
    // Two arcs that touch the ground at 0, 0.5 and 1 and peak between them at a quarter of the
    // window's width.
    const auto hop = [&](float along) {
        return height * std::abs(std::sin(std::numbers::pi_v<float> * jumps * along));
    };
    if (quarter == 0.0f) {
        visitPosed(getOutScene(), renderer, transform, {1.0f - (1.0f - smallest) * t});
    } else if (quarter == 1.0f) {
        visitPosed(getOutScene(), renderer, transform,
                   {smallest, 0.0f, {0.5f, 0.5f}, {-window.width * t, hop(t)}});
    } else if (quarter == 2.0f) {
        visitPosed(getInScene(), renderer, transform,
                   {smallest, 0.0f, {0.5f, 0.5f}, {window.width * (1.0f - t), hop(t)}});
    } else {
        visitPosed(getInScene(), renderer, transform, {smallest + (1.0f - smallest) * t});
    }
}

void TransitionShrinkGrow::drawScenes(Renderer& renderer, const Mat4& transform) {
    // The two scales add up to 1. The incoming scene is visited second, so it covers the outgoing
    // one where they overlap.
    const float grown = easeOut(getProgress(), 2.0f);
    visitPosed(getOutScene(), renderer, transform, {1.0f - grown, 0.0f, {1.0f / 3.0f, 0.5f}});
    visitPosed(getInScene(), renderer, transform, {grown, 0.0f, {2.0f / 3.0f, 0.5f}});
}

} // namespace engine
