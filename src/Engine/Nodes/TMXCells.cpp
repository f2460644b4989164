#include "Engine/Nodes/TMXCells.h"

#include "Engine/Nodes/TMXQuads.h"

#include <cmath>

namespace engine {

namespace {

// The cells k along one axis of node space whose boxes, from base + k * step to base + k * step + extent
// and reaching further by the reaches, meet the span from low to high; a cell more on each side, for
// what rounding may do at the edges.
void cellsAlong(float low, float high, float base, float step, float extent, float reachLow, float reachHigh,
                int& first, int& last) {
    double from = std::floor((static_cast<double>(low) - base - extent - reachHigh) / step) - 1.0;
    double to = std::floor((static_cast<double>(high) - base + reachLow) / step) + 1.0;
    // Far outside any layer is as good as its edge, and what cannot be told is all of it: the window is
    // clamped to the layer afterwards.
    constexpr double bound = 1 << 30;
    if (!std::isfinite(from)) from = -bound;
    if (!std::isfinite(to)) to = bound;
    first = static_cast<int>(std::clamp(from, -bound, bound));
    last = static_cast<int>(std::clamp(to, -bound, bound));
}

} // namespace

TMXCellLayout cellLayoutOf(const TMXMapInfo& map, const TMXLayerInfo& layer) {
    TMXCellLayout layout;
    layout.orientation = map.orientation;
    layout.renderOrder = map.renderOrder;
    layout.columns = layer.width;
    layout.rows = layer.height;
    layout.mapRows = map.height;
    layout.tileWidth = static_cast<float>(map.tileWidth);
    layout.tileHeight = static_cast<float>(map.tileHeight);
    layout.mapHeight = contentSizeOf(map).height;
    // A tile stands on its cell's bottom left corner, moved by its set's offset (y down).
    for (const TMXTileSetInfo& set : map.tileSets) {
        const auto width = static_cast<float>(set.tileWidth), height = static_cast<float>(set.tileHeight);
        layout.reachLeft = std::max(layout.reachLeft, -set.tileOffset.x);
        layout.reachRight = std::max(layout.reachRight, set.tileOffset.x + width - layout.tileWidth);
        layout.reachTop = std::max(layout.reachTop, height - layout.tileHeight - set.tileOffset.y);
        layout.reachBottom = std::max(layout.reachBottom, set.tileOffset.y);
    }
    return layout;
}

TMXCellWindow wholeLayer(const TMXCellLayout& layout) {
    if (layout.orientation == TMXOrientation::Isometric)
        return {-(layout.rows - 1), layout.columns - 1, 0, layout.columns + layout.rows - 2};
    return {0, layout.columns - 1, 0, layout.rows - 1};
}

TMXCellWindow cellsReaching(const TMXCellLayout& layout, const Rect& area) {
    if (!(layout.tileWidth > 0 && layout.tileHeight > 0)) return wholeLayer(layout);
    // Rows count down from the map's top.
    const float top = layout.mapHeight - area.getMaxY(), bottom = layout.mapHeight - area.getMinY();
    TMXCellWindow window;
    if (layout.orientation == TMXOrientation::Isometric) {
        // A cell's box: x from (column - row + map rows - 1) half widths, a tile wide; y down from its
        // diagonal's half heights, a tile high.
        const float halfWidth = layout.tileWidth * 0.5f, halfHeight = layout.tileHeight * 0.5f;
        cellsAlong(area.getMinX(), area.getMaxX(), static_cast<float>(layout.mapRows - 1) * halfWidth,
                   halfWidth, layout.tileWidth, layout.reachLeft, layout.reachRight, window.firstX,
                   window.lastX);
        cellsAlong(top, bottom, 0.0f, halfHeight, layout.tileHeight, layout.reachTop, layout.reachBottom,
                   window.firstY, window.lastY);
    } else {
        cellsAlong(area.getMinX(), area.getMaxX(), 0.0f, layout.tileWidth, layout.tileWidth, layout.reachLeft,
                   layout.reachRight, window.firstX, window.lastX);
        cellsAlong(top, bottom, 0.0f, layout.tileHeight, layout.tileHeight, layout.reachTop,
                   layout.reachBottom, window.firstY, window.lastY);
    }
    const TMXCellWindow whole = wholeLayer(layout);
    window.firstX = std::max(window.firstX, whole.firstX);
    window.lastX = std::min(window.lastX, whole.lastX);
    window.firstY = std::max(window.firstY, whole.firstY);
    window.lastY = std::min(window.lastY, whole.lastY);
    if (window.firstX > window.lastX || window.firstY > window.lastY) return {};
    return window;
}

} // namespace engine
