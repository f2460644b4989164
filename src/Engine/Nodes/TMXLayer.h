#pragma once

#include "Engine/Nodes/TMXMapInfo.h"
#include "Engine/Nodes/TMXQuads.h"
#include "Engine/Scene/Node.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class QuadBatch;
class Texture2D;

// One layer of a tile map: a node as large as the map, standing at the layer's offset, drawn with one
// call for each tile set that it uses. Its quads are made once, with the map; a change of opacity or
// colour rewrites their colours and nothing else. Besides its own opacity and colour it takes those of
// the node that holds it (its map), as the letters of a label take the label's.
//
// Of a layer larger than the view it draws only the cells that the view shows, however the layer and
// what holds it are moved, turned, scaled or skewed: their quads are gathered, in drawing order, when
// the cells in view change, and stay on the GPU while they do not.
class TMXLayer : public Node {
public:
    // textures holds one entry for each of the map's tile sets, empty for one that was dropped.
    static std::shared_ptr<TMXLayer> create(const TMXLayerInfo& info, TMXLayerQuads quads,
                                            const std::vector<std::shared_ptr<Texture2D>>& textures,
                                            Size mapSize);

    const std::string& getLayerName() const { return getName(); }
    int getLayerWidth() const { return width_; }
    int getLayerHeight() const { return height_; }
    // The gid of a cell, flags included; 0 for an empty cell and for one outside the layer. Row 0 is
    // the top row.
    std::uint32_t getTileGidAt(int column, int row) const;
    // Its draw calls in a frame: one for each tile set that it uses.
    std::size_t getBatchCount() const { return batches_.size(); }

    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(Color3B parentColor) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    void updateColor();
    // The cells that the target drawn into may show; nothing when that cannot be told.
    std::optional<TMXCellWindow> cellsInView(const Renderer& renderer, const Mat4& transform) const;
    void gatherCells(const TMXCellWindow& window);

    struct Batch {
        std::shared_ptr<Texture2D> texture;
        std::shared_ptr<QuadBatch> quads;
        // The quads of the cells in view, while not all of them are.
        std::shared_ptr<QuadBatch> inView;
    };
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> gids_;
    std::vector<Batch> batches_;
    // Each cell's quad, by the index of its batch.
    std::vector<TMXCellQuad> cells_;
    TMXCellLayout layout_;
    std::optional<TMXCellWindow> gathered_;
    Color4B color_{255, 255, 255, 255};
};

} // namespace engine
