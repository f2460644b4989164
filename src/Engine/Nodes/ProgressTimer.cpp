/*
 * Draws the part of a sprite that a percentage stands for, either as a bar or as a pie around a
 * midpoint. The shapes are worked out in fractions of the sprite's quad, from (0, 0) at the bottom
 * left to (1, 1) at the top right, and vertexAt() turns each fraction into a finished vertex.
 * draw() has to fill quad_ from the sprite first, since vertexAt() reads it.
 */
#include "Engine/Nodes/ProgressTimer.h"

#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/Texture2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float twoPi = 6.28318530718f;

// NaN becomes 0, as std::clamp would hand it back unchanged.
float clamp01(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Where a ray from a point of the unit square leaves it.
Vec2 exitPoint(Vec2 from, Vec2 direction) {
    // A component this close to 0 runs along the sides it would be divided for, so those sides are
    // left out.
    constexpr float tiny = 1e-6f;
    // The nearest side ahead wins: from (0.5, 0.5) along (0.6, 0.8) the right side is 0.833 away
    // and the top 0.625, so the ray leaves at (0.875, 1).
    float t = std::numeric_limits<float>::max();
    if (direction.x > tiny) t = std::min(t, (1.0f - from.x) / direction.x);
    if (direction.x < -tiny) t = std::min(t, -from.x / direction.x);
    if (direction.y > tiny) t = std::min(t, (1.0f - from.y) / direction.y);
    if (direction.y < -tiny) t = std::min(t, -from.y / direction.y);
    const Vec2 point = from + direction * t;
    // Takes off rounding that would put the point just outside the square.
    return {clamp01(point.x), clamp01(point.y)};
}

} // namespace

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto timer = std::make_shared<ProgressTimer>();
    timer->setSprite(std::move(sprite));
    return timer;
}

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

void ProgressTimer::setSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    // The size is read only here, so after the sprite's size changes it has to be set again. No
    // sprite gives an empty size.
    setContentSize(sprite_ ? sprite_->getContentSize() : Size{});
}

// Held to 0..100: 150 becomes 100, and NaN becomes 0.
void ProgressTimer::setPercentage(float percentage) { percentage_ = clamp01(percentage / 100.0f) * 100.0f; }

void ProgressTimer::setMidpoint(Vec2 midpoint) { midpoint_ = {clamp01(midpoint.x), clamp01(midpoint.y)}; }

void ProgressTimer::setBarChangeRate(Vec2 rate) { rate_ = {clamp01(rate.x), clamp01(rate.y)}; }

void ProgressTimer::setColor(Color3B color) {
    Node::setColor(color);
    // The quad that is drawn comes from the sprite, so the sprite has to carry the colour too.
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

Vertex ProgressTimer::vertexAt(Vec2 fraction, const Mat4& transform) const {
    // The quad's corners: bottom left, bottom right, top left, top right. Texture coordinates follow the
    // positions, so a turned or flipped rectangle comes out as the sprite shows it.
    const auto& quad = quad_;
    // Blends one field along the bottom and top edges by x, then between the two results by y, so
    // (0.5, 0) is the middle of the bottom edge.
    const auto mix = [&](float Vertex::*field) {
        const float bottom = lerp(quad[0].*field, quad[1].*field, fraction.x);
        const float top = lerp(quad[2].*field, quad[3].*field, fraction.x);
        return lerp(bottom, top, fraction.y);
    };
    Vertex vertex;
    vertex.x = mix(&Vertex::x);
    vertex.y = mix(&Vertex::y);
    vertex.u = mix(&Vertex::u);
    vertex.v = mix(&Vertex::v);
    // One corner's colour serves for the whole shape; it is not blended as the other fields are.
    vertex.color = quad[0].color;
    transformVertex(transform, vertex);
    return vertex;
}

void ProgressTimer::addRect(Renderer& renderer, const DrawState& state, const Mat4& transform, Vec2 min,
                            Vec2 max) const {
    // addBar() counts on this: strips without width or height are simply not drawn.
    if (max.x <= min.x || max.y <= min.y) return;
    const Vertex corners[4] = {vertexAt(min, transform), vertexAt({max.x, min.y}, transform),
                               vertexAt({min.x, max.y}, transform), vertexAt(max, transform)};
    renderer.addQuad(state, corners);
}

void ProgressTimer::addBar(Renderer& renderer, const DrawState& state, const Mat4& transform) const {
    const float shown = percentage_ / 100.0f;
    // Along an axis that grows, the bar covers `reach` of it around the midpoint, in proportion on
    // either side; along one that does not, all of it.
    const auto span = [&](float midpoint, float rate, float reach, float& low, float& high) {
        // A rate of 1 makes the extent equal to reach and a rate of 0 makes it 1. With midpoint
        // 0.5, rate 1 and reach 0.5, the bar runs from 0.25 to 0.75; with midpoint 0 it runs from
        // 0 to 0.5.
        const float extent = (1.0f - rate) + rate * reach;
        low = midpoint * (1.0f - extent);
        high = midpoint + (1.0f - midpoint) * extent;
    };
    Vec2 min, max;
    if (!reverse_) {
        span(midpoint_.x, rate_.x, shown, min.x, max.x);
        span(midpoint_.y, rate_.y, shown, min.y, max.y);
        addRect(renderer, state, transform, min, max);
        return;
    }
    // The whole sprite less the bar of what is not shown.
    span(midpoint_.x, rate_.x, 1.0f - shown, min.x, max.x);
    span(midpoint_.y, rate_.y, 1.0f - shown, min.y, max.y);
    // Left and right strips take the full height, and the lower and upper ones only the width
    // between them, so nothing is blended twice. With 25 percent shown, midpoint (0, 0) and rate
    // (1, 0), the hidden bar covers 0 to 0.75 and only the right strip remains.
    addRect(renderer, state, transform, {0.0f, 0.0f}, {min.x, 1.0f});
    addRect(renderer, state, transform, {max.x, 0.0f}, {1.0f, 1.0f});
    addRect(renderer, state, transform, {min.x, 0.0f}, {max.x, min.y});
    addRect(renderer, state, transform, {min.x, max.y}, {max.x, 1.0f});
}

void ProgressTimer::addRadial(Renderer& renderer, const DrawState& state, const Mat4& transform) const {
    const float shown = percentage_ / 100.0f;
    if (shown >= 1.0f) {
        addRect(renderer, state, transform, {0.0f, 0.0f}, {1.0f, 1.0f});
        return;
    }
    // Angles from the top, clockwise (reversed: anticlockwise).
    const float side = reverse_ ? -1.0f : 1.0f;
    const auto direction = [&](float angle) { return Vec2(side * std::sin(angle), std::cos(angle)); };
    const auto angleOf = [&](Vec2 point) {
        const Vec2 d = point - midpoint_;
        // The arguments are x before y so that 0 points up; negative results are raised by a full
        // turn to lie in 0 to 2 pi. A corner that coincides with the midpoint gets 0.
        const float angle = std::atan2(side * d.x, d.y);
        return angle < 0.0f ? angle + twoPi : angle;
    };
    const float sweep = shown * twoPi;

    // A fan around the midpoint: the top, every corner the sweep passes, and where it stops.
    std::array<Vec2, 4> corners{Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}};
    // The order in which the sweep meets the corners depends on the midpoint and the direction,
    // and a fan needs its rim in order.
    std::sort(corners.begin(), corners.end(), [&](Vec2 a, Vec2 b) { return angleOf(a) < angleOf(b); });
    // At most the midpoint, the top, four corners and the end; fixed arrays, as it is drawn every frame.
    std::array<Vertex, 7> fan;
    std::size_t count = 0;
    fan[count++] = vertexAt(midpoint_, transform);
    fan[count++] = vertexAt(exitPoint(midpoint_, direction(0.0f)), transform);
    for (const Vec2& corner : corners) {
        const float angle = angleOf(corner);
        // Strict on both ends, so a corner at the top or at the stop is not added a second time.
        // At 50 percent around the centre, the two right corners pass and the fan has five
        // vertices.
        if (angle > 0.0f && angle < sweep) fan[count++] = vertexAt(corner, transform);
    }
    fan[count++] = vertexAt(exitPoint(midpoint_, direction(sweep)), transform);
    // Seven vertices at most make a rim of six, and so five triangles.
    std::array<std::uint16_t, 3 * 5> indices;
    std::size_t indexCount = 0;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        indices[indexCount++] = 0;
        indices[indexCount++] = static_cast<std::uint16_t>(i);
        indices[indexCount++] = static_cast<std::uint16_t>(i + 1);
    }
    renderer.addTriangles(state, fan.data(), count, indices.data(), indexCount);
}

void ProgressTimer::draw(Renderer& renderer, const Mat4& transform) {
    if (!sprite_ || percentage_ <= 0.0f) return;
    const auto& texture = sprite_->getTexture();
    if (texture && !texture->isValid()) return;
    DrawState state;
    // The timer's own program state goes before the sprite's.
    state.programState = getProgramState() ? getProgramState() : sprite_->getProgramState();
    state.program = texture ? BuiltinProgram::PositionTextureColor : BuiltinProgram::PositionColor;
    // Fills quad_ for the calls below and needs the program state chosen above.
    state.texture = sprite_->drawnQuad(state.programState, quad_);
    state.blend = sprite_->getBlendFunc();
    if (type_ == Type::Bar) {
        addBar(renderer, state, transform);
    } else {
        addRadial(renderer, state, transform);
    }
}

} // namespace engine
