// The cells that a view of a layer takes: every cell whose tile reaches into the view is among them, and
// they are walked in the order in which the whole layer is drawn, for both orientations and every
// drawing order, tiles larger than their cells and moved by their tile set's offset.

#include "Engine/Nodes/TMXCells.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

using namespace engine;

namespace {

struct Case {
    TMXOrientation orientation;
    TMXRenderOrder order;
};

TMXMapInfo mapOf(const Case& c) {
    TMXMapInfo map;
    map.orientation = c.orientation;
    map.renderOrder = c.order;
    map.width = 23;
    map.height = 17;
    map.tileWidth = 16;
    map.tileHeight = 8;
    TMXTileSetInfo small, large;
    small.tileWidth = 16;
    small.tileHeight = 8;
    large.firstGid = 100;
    large.tileWidth = 40;
    large.tileHeight = 30;
    large.tileOffset = {-6, 4};
    map.tileSets = {small, large};
    TMXLayerInfo layer;
    layer.width = map.width;
    layer.height = map.height;
    map.layers = {layer};
    return map;
}

// The box in node space (y up) that the large tile of a cell covers, worked out from the map's own
// rules: a tile stands on its cell's bottom left corner, moved by its offset.
Rect largeTileOf(const TMXMapInfo& map, int column, int row) {
    const float tw = static_cast<float>(map.tileWidth), th = static_cast<float>(map.tileHeight);
    float left = 0, bottomDown = 0, height = 0;
    if (map.orientation == TMXOrientation::Isometric) {
        left = static_cast<float>(column - row + map.height - 1) * tw * 0.5f;
        bottomDown = static_cast<float>(column + row) * th * 0.5f + th;
        height = static_cast<float>(map.width + map.height) * th * 0.5f;
    } else {
        left = static_cast<float>(column) * tw;
        bottomDown = static_cast<float>(row + 1) * th;
        height = static_cast<float>(map.height) * th;
    }
    const TMXTileSetInfo& set = map.tileSets[1];
    left += set.tileOffset.x;
    bottomDown += set.tileOffset.y;
    return {left, height - bottomDown, static_cast<float>(set.tileWidth), static_cast<float>(set.tileHeight)};
}

bool meet(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

} // namespace

TEST(TMXCells, AViewTakesEveryCellReachingIntoItInTheLayersOwnOrder) {
    const Case cases[] = {
        {TMXOrientation::Orthogonal, TMXRenderOrder::RightDown},
        {TMXOrientation::Orthogonal, TMXRenderOrder::RightUp},
        {TMXOrientation::Orthogonal, TMXRenderOrder::LeftDown},
        {TMXOrientation::Orthogonal, TMXRenderOrder::LeftUp},
        {TMXOrientation::Isometric, TMXRenderOrder::RightDown},
    };
    std::mt19937 random(3);
    for (const Case& c : cases) {
        const TMXMapInfo map = mapOf(c);
        const TMXCellLayout layout = cellLayoutOf(map, map.layers[0]);
        std::map<std::pair<int, int>, int> wholeOrder;
        int place = 0;
        forEachCellIn(layout, wholeLayer(layout), [&](int column, int row) {
            wholeOrder[{column, row}] = place++;
        });
        ASSERT_EQ(place, map.width * map.height);

        for (int trial = 0; trial < 200; ++trial) {
            std::uniform_real_distribution<float> along(-80.0f, 460.0f), size(1.0f, 120.0f);
            const Rect area{along(random), along(random) - 120.0f, size(random), size(random)};
            std::map<std::pair<int, int>, bool> taken;
            int last = -1;
            bool inOrder = true;
            forEachCellIn(layout, cellsReaching(layout, area), [&](int column, int row) {
                ASSERT_TRUE(column >= 0 && row >= 0 && column < map.width && row < map.height);
                const int at = wholeOrder.at({column, row});
                inOrder = inOrder && at > last;
                last = at;
                taken[{column, row}] = true;
            });
            EXPECT_TRUE(inOrder) << "case " << &c - cases << ", trial " << trial;
            for (int row = 0; row < map.height; ++row) {
                for (int column = 0; column < map.width; ++column) {
                    if (meet(largeTileOf(map, column, row), area)) {
                        EXPECT_TRUE(taken.count({column, row}))
                            << "case " << &c - cases << ", trial " << trial << ": cell " << column << ", "
                            << row;
                    }
                }
            }
        }
        // A small view takes few cells, one far off the layer none, and one around it all of them.
        int few = 0;
        forEachCellIn(layout, cellsReaching(layout, {150, 60, 8, 8}), [&](int, int) { ++few; });
        EXPECT_LT(few, 60);
        EXPECT_EQ(cellsReaching(layout, {5000, 5000, 10, 10}), TMXCellWindow{});
        EXPECT_EQ(cellsReaching(layout, {-1000, -1000, 4000, 4000}), wholeLayer(layout));
    }
}
