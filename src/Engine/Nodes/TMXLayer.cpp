#include "Engine/Nodes/TMXLayer.h"

#include "Engine/Render/QuadBatch.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture2D.h"

#include <cmath>

namespace engine {

std::shared_ptr<TMXLayer> TMXLayer::create(const TMXLayerInfo& info, TMXLayerQuads quads,
                                           const std::vector<std::shared_ptr<Texture2D>>& textures,
                                           Size mapSize) {
    auto layer = std::make_shared<TMXLayer>();
    layer->setName(info.name);
    layer->width_ = info.width;
    layer->height_ = info.height;
    layer->gids_ = info.gids;
    for (std::size_t i = 0; i < quads.byTileSet.size() && i < textures.size(); ++i) {
        if (textures[i] && quads.byTileSet[i]->getQuadCount() > 0)
            layer->batches_.push_back({textures[i], std::move(quads.byTileSet[i])});
    }
    layer->setContentSize(mapSize);
    // The file's y runs down.
    layer->setPosition(info.offset.x, -info.offset.y);
    layer->setVisible(info.visible);
    layer->setOpacity(static_cast<std::uint8_t>(std::lround(info.opacity * 255.0f)));
    return layer;
}

std::uint32_t TMXLayer::getTileGidAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return 0;
    const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + column;
    return cell < gids_.size() ? gids_[cell] : 0;
}

void TMXLayer::updateDisplayedOpacity(std::uint8_t) {
    Node::updateDisplayedOpacity(getParent() ? getParent()->getDisplayedOpacity() : 255);
    updateColor();
}

void TMXLayer::updateDisplayedColor(Color3B) {
    Node::updateDisplayedColor(getParent() ? getParent()->getDisplayedColor() : Color3B::white());
    updateColor();
}

void TMXLayer::updateColor() {
    const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    if (color == color_) return;
    color_ = color;
    for (const Batch& batch : batches_)
        batch.quads->setColor(color);
}

void TMXLayer::draw(Renderer& renderer, const Mat4& transform) {
    DrawState state;
    state.programState = getProgramState();
    state.program = BuiltinProgram::PositionTextureColor;
    for (const Batch& batch : batches_) {
        if (!batch.texture->isValid()) continue;
        state.texture = batch.texture.get();
        renderer.addQuadBatch(state, transform, batch.quads);
    }
}

} // namespace engine
