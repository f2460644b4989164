#pragma once

#include "Engine/Nodes/TMXLayer.h"
#include "Engine/Nodes/TMXMapInfo.h"
#include "Engine/Scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A tile map read from a map file, orthogonal or isometric. Its content size is its cells (or the box
// around an isometric map's diamond), one point a pixel; row 0 is at the top. Its layers are its
// children, in the file's order at z-orders 0, 1, ..., and take its opacity and colour; each layer draws
// in one call for each tile set it uses, so tiles of two tile sets that overlap in one layer overlap by
// tile set rather than by cell.
class TMXTiledMap : public Node {
public:
    // Empty when no map can be made of the file (logged). Tile sets and their pictures are read beside
    // the map through the path gate.
    static std::shared_ptr<TMXTiledMap> create(const std::string& tmxFile);

    TMXOrientation getOrientation() const { return orientation_; }
    // Cells across and down, and the size of a cell in pixels.
    Size getMapSize() const { return mapSize_; }
    Size getTileSize() const { return tileSize_; }
    // The first layer of the name that the map still holds; empty when none.
    std::shared_ptr<TMXLayer> getLayer(const std::string& name) const;
    // The layers that the map still holds, in the file's order.
    std::vector<std::shared_ptr<TMXLayer>> getLayers() const;

private:
    TMXOrientation orientation_ = TMXOrientation::Orthogonal;
    Size mapSize_;
    Size tileSize_;
    std::vector<std::weak_ptr<TMXLayer>> layers_;
};

} // namespace engine
