/*
 * Draws a plain rectangle from the node's current size, displayed colour and opacity, worked out
 * afresh at each draw.
 */
#include "Engine/Nodes/LayerColor.h"

namespace engine {

std::shared_ptr<LayerColor> LayerColor::create() { return std::make_shared<LayerColor>(); }

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
    auto layer = std::make_shared<LayerColor>();
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
    return layer;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = create(color);
    layer->setContentSize({width, height});
    return layer;
}

LayerColor::LayerColor() = default;

void LayerColor::draw(Renderer& renderer, const Mat4& transform) {
    const Size& size = getContentSize();
    // Premultiplied to match the default blend; another blend function gets premultiplied colour
    // too.
    const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    Vertex world[4];
    // Corners go bottom left, bottom right, top left, top right. Coordinates not set here rely on
    // a vertex starting at zero.
    world[1].x = world[3].x = size.width;
    world[2].y = world[3].y = size.height;
    for (Vertex& corner : world) {
        corner.color = color;
        transformVertex(transform, corner);
    }
    DrawState state;
    state.programState = getProgramState();
    state.program = BuiltinProgram::PositionColor;
    state.blend = blend_;
    renderer.addQuad(state, world);
}

} // namespace engine
