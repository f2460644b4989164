#include "Engine/Nodes/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Points around a whole circle: about one every three points of its rim, within bounds that keep a
// small dot round and a large one cheap. A stroke is made of many short segments, and every triangle
// of their ends is work for the GPU in every frame.
int pointsAround(float radius) {
    const float rim = 2.0f * pi * radius;
    return std::clamp(static_cast<int>(std::ceil(rim / 3.0f)), 6, 96);
}

Color4B premultiplied(Color4F color) {
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    const auto byte = [](float component) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(color.r * alpha), byte(color.g * alpha), byte(color.b * alpha), byte(alpha)};
}

bool drawable(float radius, Vec2 a, Vec2 b) {
    return radius > 0.0f && std::isfinite(radius) && std::isfinite(a.x) && std::isfinite(a.y) &&
           std::isfinite(b.x) && std::isfinite(b.y);
}

} // namespace

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    if (!drawable(radius, from, to)) return;
    const Vec2 along = to - from;
    const float length = std::hypot(along.x, along.y);
    const float heading = length > 0.0f ? std::atan2(along.y, along.x) : 0.0f;
    // Half a circle about each end, joined by the two long sides: the outline of a convex stadium.
    const int half = pointsAround(radius) / 2;
    std::vector<Vec2> outline;
    outline.reserve(static_cast<std::size_t>(2 * (half + 1)));
    for (const auto& [end, start] :
         {std::pair{to, heading + pi / 2.0f}, std::pair{from, heading - pi / 2.0f}}) {
        for (int k = 0; k <= half; ++k) {
            const float angle = start - pi * static_cast<float>(k) / static_cast<float>(half);
            outline.push_back({end.x + radius * std::cos(angle), end.y + radius * std::sin(angle)});
        }
    }
    addFan(outline, premultiplied(color));
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
    if (!drawable(radius, centre, centre)) return;
    const int count = pointsAround(radius);
    std::vector<Vec2> outline;
    outline.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const float angle = 2.0f * pi * static_cast<float>(k) / static_cast<float>(count);
        outline.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    addFan(outline, premultiplied(color));
}

void DrawNode::addFan(const std::vector<Vec2>& outline, Color4B fill) {
    if (outline.size() < 3) return;
    Shape shape;
    shape.firstVertex = vertices_.size();
    shape.firstIndex = indices_.size();
    for (const Vec2& point : outline) {
        Vertex corner;
        corner.x = point.x;
        corner.y = point.y;
        corner.color = fill;
        vertices_.push_back(corner);
    }
    const auto count = static_cast<std::uint16_t>(outline.size());
    for (std::uint16_t k = 1; k + 1 < count; ++k) {
        indices_.push_back(0);
        indices_.push_back(k);
        indices_.push_back(static_cast<std::uint16_t>(k + 1));
    }
    shape.vertexCount = vertices_.size() - shape.firstVertex;
    shape.indexCount = indices_.size() - shape.firstIndex;
    shapes_.push_back(shape);
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
    shapes_.clear();
}

void DrawNode::draw(Renderer& renderer, const Mat4& transform) {
    if (shapes_.empty()) return;
    const std::uint8_t opacity = getDisplayedOpacity();
    placed_.assign(vertices_.begin(), vertices_.end());
    for (Vertex& vertex : placed_) {
        transformVertex(transform, vertex);
        if (opacity == 255) continue;
        Color4B& c = vertex.color;
        c = {static_cast<std::uint8_t>(c.r * opacity / 255), static_cast<std::uint8_t>(c.g * opacity / 255),
             static_cast<std::uint8_t>(c.b * opacity / 255), static_cast<std::uint8_t>(c.a * opacity / 255)};
    }
    DrawState state;
    state.programState = getProgramState();
    state.program = BuiltinProgram::PositionColor;
    state.blend = BlendFunc::premultiplied();
    for (const Shape& shape : shapes_) {
        renderer.addTriangles(state, placed_.data() + shape.firstVertex, shape.vertexCount,
                              indices_.data() + shape.firstIndex, shape.indexCount);
    }
}

} // namespace engine
