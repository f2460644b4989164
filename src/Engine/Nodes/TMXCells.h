#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Nodes/TMXMapInfo.h"

#include <algorithm>
#include <optional>

namespace engine {

// Where the cells of a layer stand in the map's node space and the order in which they are drawn, so
// that a layer can walk only the cells that a view of it shows, in the same order as all of them.
struct TMXCellLayout {
    TMXOrientation orientation = TMXOrientation::Orthogonal;
    TMXRenderOrder renderOrder = TMXRenderOrder::RightDown;
    // The layer's cells, and the map's (an isometric map stands its diamond on the map's rows).
    int columns = 0, rows = 0;
    int mapRows = 0;
    float tileWidth = 0, tileHeight = 0;
    // The map's height in pixels: node space has y up, the cells count their rows down from the top.
    float mapHeight = 0;
    // How far the tiles of any tile set reach past their cell's box, in pixels, y down.
    float reachLeft = 0, reachRight = 0, reachTop = 0, reachBottom = 0;
};

TMXCellLayout cellLayoutOf(const TMXMapInfo& map, const TMXLayerInfo& layer);

// A box of cells. Of an orthogonal map, columns from `first.x` to `last.x` and rows from `first.y` to
// `last.y`; of an isometric one, the cells whose column - row lies from `first.x` to `last.x` and whose
// column + row (their diagonal) from `first.y` to `last.y`. Ends included.
struct TMXCellWindow {
    int firstX = 0, lastX = -1, firstY = 0, lastY = -1;
    bool operator==(const TMXCellWindow&) const = default;
};

// Half of n, rounded down (for negative n too).
constexpr int floorHalf(int n) { return n >= 0 ? n / 2 : -((1 - n) / 2); }

// Every cell of the layer.
TMXCellWindow wholeLayer(const TMXCellLayout& layout);
// The cells whose tiles may reach into the area, a rectangle of the map's node space: those that a view
// of that area shows, and a cell more on each side.
TMXCellWindow cellsReaching(const TMXCellLayout& layout, const Rect& area);

// The cells of the window, in the order that the layer draws them: for each, visit(column, row), the row
// counted from the top.
template <typename Visit>
void forEachCellIn(const TMXCellLayout& layout, const TMXCellWindow& window, Visit visit) {
    if (layout.orientation == TMXOrientation::Isometric) {
        // Back to front: by the diagonal a cell stands on, then left to right along it.
        for (int diagonal = std::max(window.firstY, 0); diagonal <= window.lastY; ++diagonal) {
            // column - row = 2 column - diagonal lies within the window's first and last x.
            const int from =
                std::max({0, diagonal - layout.rows + 1, floorHalf(window.firstX + diagonal + 1)});
            const int to = std::min({diagonal, layout.columns - 1, floorHalf(window.lastX + diagonal)});
            for (int column = from; column <= to; ++column)
                visit(column, diagonal - column);
        }
        return;
    }
    const bool up =
        layout.renderOrder == TMXRenderOrder::RightUp || layout.renderOrder == TMXRenderOrder::LeftUp;
    const bool left =
        layout.renderOrder == TMXRenderOrder::LeftDown || layout.renderOrder == TMXRenderOrder::LeftUp;
    const int rows = window.lastY - window.firstY + 1, columns = window.lastX - window.firstX + 1;
    for (int r = 0; r < rows; ++r) {
        const int row = up ? window.lastY - r : window.firstY + r;
        for (int c = 0; c < columns; ++c)
            visit(left ? window.lastX - c : window.firstX + c, row);
    }
}

} // namespace engine
