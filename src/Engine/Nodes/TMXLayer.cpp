/*
 * Builds the node for one layer from its parsed description and ready-made quads, and draws it
 * with no more of those quads than the view calls for. create sorts the quads into one batch for
 * each usable tile set and renumbers the cells to match, so cells_ and batches_ must change
 * together from then on. draw asks cellsInView for a window of cells, then submits either the full
 * batches or those that gatherCells filled for that window. A colour change goes to both kinds of
 * batch, so either can be drawn next.
 */
#include "Engine/Nodes/TMXLayer.h"

#include "Engine/Render/QuadBatch.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture2D.h"

#include <algorithm>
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
    // From tile set index to batch index. A set without a texture or without quads keeps none: of
    // three sets whose second is unused, the entries are 0, none and 1.
    std::vector<std::uint32_t> batchOfSet(quads.byTileSet.size(), TMXCellQuad::none);
    for (std::size_t i = 0; i < quads.byTileSet.size() && i < textures.size(); ++i) {
        if (textures[i] && quads.byTileSet[i]->getQuadCount() > 0) {
            batchOfSet[i] = static_cast<std::uint32_t>(layer->batches_.size());
            layer->batches_.push_back(
                {textures[i], std::move(quads.byTileSet[i]), std::make_shared<QuadBatch>()});
        }
    }
    // gatherCells looks a cell up in batches_, not among the tile sets, so the numbers change
    // here. Cells of a set left out become none and are skipped there.
    for (TMXCellQuad& cell : quads.cells) {
        if (cell.tileSet != TMXCellQuad::none) cell.tileSet = batchOfSet[cell.tileSet];
    }
    layer->cells_ = std::move(quads.cells);
    layer->layout_ = quads.layout;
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

// The opacity is read from the parent itself, whatever the caller passed; without a parent it
// counts as 255.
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
    for (const Batch& batch : batches_) {
        batch.quads->setColor(color);
        batch.inView->setColor(color);
    }
}

std::optional<TMXCellWindow> TMXLayer::cellsInView(const Renderer& renderer, const Mat4& m) const {
    const std::optional<Rect> view = renderer.getSeenArea();
    // A program of its own may move the vertices anywhere; a transform with depth in it is not flat.
    if (!view || getProgramState() || cells_.empty()) return std::nullopt;
    // With these terms at 0, 0 and 1, a point of the flat layer is moved by four factors and a
    // shift alone, which is all that the inverse below undoes.
    if (m[0][3] != 0.0f || m[1][3] != 0.0f || m[3][3] != 1.0f) return std::nullopt;
    const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    const float determinant = a * d - b * c;
    if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12f) return std::nullopt;
    // The view's corners taken back into node space, and the box around them.
    const Vec2 corners[] = {{view->getMinX(), view->getMinY()},
                            {view->getMaxX(), view->getMinY()},
                            {view->getMinX(), view->getMaxY()},
                            {view->getMaxX(), view->getMaxY()}};
    float left = 0, right = 0, bottom = 0, top = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i].x - m[3][0], y = corners[i].y - m[3][1];
        // The inverse of the two by two part. At scale 2 and a shift of 100, a view edge at x 300
        // gives 200 without the shift, then 2 * 200 / 4 = 100 in node space.
        const float nx = (d * x - c * y) / determinant, ny = (a * y - b * x) / determinant;
        left = i == 0 ? nx : std::min(left, nx);
        right = i == 0 ? nx : std::max(right, nx);
        bottom = i == 0 ? ny : std::min(bottom, ny);
        top = i == 0 ? ny : std::max(top, ny);
    }
    return cellsReaching(layout_, {left, bottom, right - left, top - bottom});
}

void TMXLayer::gatherCells(const TMXCellWindow& window) {
    // This still holds after frames that drew the whole layer, since those leave inView and
    // gathered_ alone.
    if (gathered_ == window) return;
    gathered_ = window;
    for (Batch& batch : batches_) {
        // The draw list of a frame may still hold the batch it was given: that one stays as it is.
        if (batch.inView.use_count() > 1) {
            batch.inView = std::make_shared<QuadBatch>();
        } else {
            batch.inView->clear();
        }
    }
    forEachCellIn(layout_, window, [&](int column, int row) {
        const TMXCellQuad& cell = cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                                         static_cast<std::size_t>(column)];
        if (cell.tileSet == TMXCellQuad::none) return;
        const Batch& batch = batches_[cell.tileSet];
        batch.inView->addQuadOf(*batch.quads, cell.quad);
    });
}

void TMXLayer::draw(Renderer& renderer, const Mat4& transform) {
    DrawState state;
    state.programState = getProgramState();
    state.program = BuiltinProgram::PositionTextureColor;
    const std::optional<TMXCellWindow> window = cellsInView(renderer, transform);
    // A window that cannot be told counts as the whole layer: doubt costs extra quads, not missing
    // tiles.
    const bool whole = !window || *window == wholeLayer(layout_);
    if (!whole) gatherCells(*window);
    for (const Batch& batch : batches_) {
        if (!batch.texture->isValid()) continue;
        state.texture = batch.texture.get();
        renderer.addQuadBatch(state, transform, whole ? batch.quads : batch.inView);
    }
}

} // namespace engine
