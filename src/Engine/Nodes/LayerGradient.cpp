/*
 * Draws a rectangle whose four corners each get their own colour, found by projecting the corner
 * on the gradient's direction. The node's displayed opacity scales the result, but its displayed
 * colour takes no part.
 */
#include "Engine/Nodes/LayerGradient.h"

#include <cmath>

namespace engine {

namespace {

std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t) {
    // Rounds to nearest, so halfway from 0 to 255 is 128. The fraction must stay within 0 to 1, or
    // the result may not fit a byte.
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

} // namespace

std::shared_ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end, Vec2 vector) {
    auto layer = std::make_shared<LayerGradient>();
    layer->startColor_ = {start.r, start.g, start.b};
    layer->startOpacity_ = start.a;
    layer->endColor_ = {end.r, end.g, end.b};
    layer->endOpacity_ = end.a;
    layer->vector_ = vector;
    return layer;
}

void LayerGradient::draw(Renderer& renderer, const Mat4& transform) {
    const Size& size = getContentSize();
    const Vec2 direction =
        std::isfinite(vector_.x) && std::isfinite(vector_.y) ? vector_.normalized() : Vec2{};
    // Half the rectangle's extent along the direction: the corners then lie between -1 and 1 of it.
    const float reach = 0.5f * (std::abs(size.width * direction.x) + std::abs(size.height * direction.y));
    const Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    const float opacity = getDisplayedOpacity() / 255.0f;

    Vertex world[4];
    world[1].x = world[3].x = size.width;
    world[2].y = world[3].y = size.height;
    for (Vertex& corner : world) {
        // A colour that changes linearly over the quad is exactly what its two triangles interpolate.
        const float along =
            reach > 0.0f ? Vec2{corner.x, corner.y}.dot(direction) - centre.dot(direction) : -1.0f;
        // No reach means no direction or no extent; the division is avoided and the start colour
        // is used.
        const float t = reach > 0.0f ? 0.5f + 0.5f * along / reach : 0.0f;
        const Color3B colour{mix(startColor_.r, endColor_.r, t), mix(startColor_.g, endColor_.g, t),
                             mix(startColor_.b, endColor_.b, t)};
        const auto alpha =
            static_cast<std::uint8_t>(std::lround(mix(startOpacity_, endOpacity_, t) * opacity));
        corner.color = premultipliedColor(colour, alpha);
        transformVertex(transform, corner);
    }
    DrawState state;
    state.programState = getProgramState();
    state.program = BuiltinProgram::PositionColor;
    state.blend = getBlendFunc();
    renderer.addQuad(state, world);
}

} // namespace engine
