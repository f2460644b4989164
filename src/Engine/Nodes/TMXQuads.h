#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Nodes/TMXCells.h"
#include "Engine/Nodes/TMXMapInfo.h"
#include "Engine/Render/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class QuadBatch;

// Where the tiles of a tile set lie in a picture of a given size: every tile that fits whole inside it,
// up to the count the tile set gives.
struct TMXTileGrid {
    int columns = 0;
    int count = 0;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    int pictureWidth = 0, pictureHeight = 0;
    // In pixels from the picture's top left.
    Rect rectOf(int tile) const;
};

// Nothing, with the fault, when no tile fits or more than the limit would.
std::optional<TMXTileGrid> gridOf(const TMXTileSetInfo& set, int pictureWidth, int pictureHeight,
                                  std::string& fault);

// Where the quad of one cell lies: the tile set's batch and its place in it.
struct TMXCellQuad {
    static constexpr std::uint32_t none = ~0u;
    std::uint32_t tileSet = none;
    std::uint32_t quad = 0;
};

// A tile set's picture sampled between its pixels, as a scaled or moved map is, takes in the pixels of
// the next tile at a tile's edge. These are the tiles of the grid laid out again, each framed by one more
// copy of its own edge pixels, and the grid that finds them there; nothing when the picture does not hold
// the grid or the new one would pass the limit of a picture's side.
struct TMXFramedTiles {
    Image picture;
    TMXTileGrid grid;
};
std::optional<TMXFramedTiles> framedTiles(const Image& picture, const TMXTileGrid& grid);

// A layer's tiles as quads, one batch for each tile set of the map (empty where the layer uses none of
// its tiles), in the map's node space: origin bottom left, y up, row 0 at the top; the layer's own
// offset is not in them. Within a batch the tiles come in the map's drawing order.
struct TMXLayerQuads {
    std::vector<std::shared_ptr<QuadBatch>> byTileSet;
    // Cells whose gid names no tile of any tile set; they stay empty. The cells of a dropped tile set
    // stay empty too, and are not counted.
    std::size_t strays = 0;
    // One for each cell, rows top first; an empty cell has none.
    std::vector<TMXCellQuad> cells;
    TMXCellLayout layout;
};

// grids holds one entry for each of the map's tile sets, nothing for one that was dropped.
TMXLayerQuads buildLayerQuads(const TMXMapInfo& map, const TMXLayerInfo& layer,
                              const std::vector<std::optional<TMXTileGrid>>& grids);

// The map's size in pixels: its cells, or for an isometric map the box around its diamond.
Size contentSizeOf(const TMXMapInfo& map);

} // namespace engine
