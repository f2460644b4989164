/*
 * Works out where tiles lie in a picture and turns a layer's cells into textured quads. gridOf
 * derives a grid from a tile set and the size of its picture, framedTiles can redraw the picture
 * with a border around each tile, and buildLayerQuads looks up each gid and adds a quad to the
 * batch of its tile set. Texture coordinates are divided by the picture size in the grid, so the
 * grid given to buildLayerQuads must belong to the texture the quads are drawn with. After
 * framing, that is the new grid.
 */
#include "Engine/Nodes/TMXQuads.h"

#include "Engine/Core/Limits.h"
#include "Engine/Render/QuadBatch.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

namespace {

// How many tiles of the given side fit one after the other inside the picture's side.
std::int64_t fitting(int pictureSide, int margin, int tileSide, int spacing) {
    // Spacing is added once because the last tile needs no gap after it. A side of 100 with margin
    // 2, tiles of 32 and spacing 1 gives 99 / 33 = 3 tiles, at 2, 35 and 68. The margin is taken
    // off at the near edge only.
    const std::int64_t room = static_cast<std::int64_t>(pictureSide) - margin + spacing;
    // A margin wider than the picture makes room negative. Without this case both counts could
    // come out negative, and their product in gridOf would look like a valid number of tiles.
    return room < tileSide + spacing ? 0 : room / (tileSide + spacing);
}

// The bottom left corner of a cell, in pixels from the map's top left, y down.
Vec2 cellCorner(const TMXMapInfo& map, int column, int row) {
    const auto tw = static_cast<float>(map.tileWidth), th = static_cast<float>(map.tileHeight);
    if (map.orientation == TMXOrientation::Isometric) {
        // Adding height - 1 puts column 0 of the last row at x 0. With 3 x 2 cells of 64 x 32,
        // cell (0, 1) has its corner at (0, 48) and cell (2, 0) at (96, 48).
        return {static_cast<float>(column - row + map.height - 1) * tw * 0.5f,
                static_cast<float>(column + row) * th * 0.5f + th};
    }
    // The bottom edge of a row is the top edge of the next, hence row + 1.
    return {static_cast<float>(column) * tw, static_cast<float>(row + 1) * th};
}

// The corners of a tile (bottom left, bottom right, top left, top right) take the picture's pixels at
// these places of the tile, x right and y down, 0 to 1.
void texturePlaces(std::uint32_t gid, Vec2 (&places)[4]) {
    const Vec2 unflipped[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = unflipped[i];
        // Undone in the reverse of the order they are done in: the diagonal first, then across, then down.
        if (gid & tmx::flippedVertically) p.y = 1.0f - p.y;
        if (gid & tmx::flippedHorizontally) p.x = 1.0f - p.x;
        // With the horizontal and diagonal flags both set, the top right corner goes from (1, 0)
        // to (0, 0) and shows the tile's top left pixel: a quarter turn clockwise.
        if (gid & tmx::flippedDiagonally) std::swap(p.x, p.y);
        places[i] = p;
    }
}

} // namespace

// Tiles count from 0 here, not from the first gid, and columns must not be 0. With 3 columns,
// margin 2, spacing 1 and tiles of 32, tile 4 is column 1, row 1, at (35, 35).
Rect TMXTileGrid::rectOf(int tile) const {
    const int column = tile % columns, row = tile / columns;
    return {static_cast<float>(margin + column * (tileWidth + spacing)),
            static_cast<float>(margin + row * (tileHeight + spacing)), static_cast<float>(tileWidth),
            static_cast<float>(tileHeight)};
}

std::optional<TMXTileGrid> gridOf(const TMXTileSetInfo& set, int pictureWidth, int pictureHeight,
                                  std::string& fault) {
    const std::int64_t columns = fitting(pictureWidth, set.margin, set.tileWidth, set.spacing);
    const std::int64_t rows = fitting(pictureHeight, set.margin, set.tileHeight, set.spacing);
    // Checked in 64 bits, before the counts are narrowed to int below.
    if (columns * rows > limits::maxTileSetTiles) {
        fault = "its picture holds " + std::to_string(columns * rows) + " tiles, more than " +
                std::to_string(limits::maxTileSetTiles);
        return std::nullopt;
    }
    if (columns * rows == 0) {
        fault = "its picture of " + std::to_string(pictureWidth) + " x " + std::to_string(pictureHeight) +
                " holds no tile of " + std::to_string(set.tileWidth) + " x " + std::to_string(set.tileHeight);
        return std::nullopt;
    }
    TMXTileGrid grid;
    grid.columns = static_cast<int>(columns);
    grid.count = static_cast<int>(columns * rows);
    // A smaller count from the file cuts off the last tiles; a larger one cannot reach past the
    // picture. The columns stay the picture's, so no tile moves.
    if (set.tileCount > 0) grid.count = std::min(grid.count, set.tileCount);
    grid.tileWidth = set.tileWidth;
    grid.tileHeight = set.tileHeight;
    grid.spacing = set.spacing;
    grid.margin = set.margin;
    grid.pictureWidth = pictureWidth;
    grid.pictureHeight = pictureHeight;
    return grid;
}

std::optional<TMXFramedTiles> framedTiles(const Image& picture, const TMXTileGrid& grid) {
    if (grid.columns <= 0 || grid.count <= 0 || picture.getWidth() != grid.pictureWidth ||
        picture.getHeight() != grid.pictureHeight)
        return std::nullopt;
    const int tw = grid.tileWidth, th = grid.tileHeight;
    // Rounds up, so a partly filled last row gets its place: 10 tiles in 4 columns take 13 / 4 = 3
    // rows.
    const int rows = (grid.count + grid.columns - 1) / grid.columns;
    const std::int64_t width = static_cast<std::int64_t>(grid.columns) * (tw + 2);
    const std::int64_t height = static_cast<std::int64_t>(rows) * (th + 2);
    if (width > limits::maxPictureSide || height > limits::maxPictureSide) return std::nullopt;

    const int from = picture.getBytesPerPixel();
    const std::vector<std::uint8_t>& source = picture.getData();
    // Starts as transparent black, which is what the unused places of the last row keep.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height) * 4, 0);
    for (int tile = 0; tile < grid.count; ++tile) {
        const Rect place = grid.rectOf(tile);
        const auto sx = static_cast<int>(place.origin.x), sy = static_cast<int>(place.origin.y);
        const std::int64_t dx = static_cast<std::int64_t>(tile % grid.columns) * (tw + 2);
        const std::int64_t dy = static_cast<std::int64_t>(tile / grid.columns) * (th + 2);
        // The frame repeats the nearest pixel of the tile.
        for (int y = -1; y <= th; ++y) {
            // Row -1 reads row 0 and row th reads row th - 1, so the border never takes in a
            // neighbouring tile.
            const int readY = sy + std::clamp(y, 0, th - 1);
            for (int x = -1; x <= tw; ++x) {
                const int readX = sx + std::clamp(x, 0, tw - 1);
                const std::size_t in = (static_cast<std::size_t>(readY) * picture.getWidth() + readX) * from;
                const std::size_t out = static_cast<std::size_t>(((dy + y + 1) * width + dx + x + 1) * 4);
                for (int c = 0; c < 3; ++c)
                    pixels[out + c] = source[in + c];
                // The result has four bytes a pixel, so a source without alpha becomes opaque.
                pixels[out + 3] = from == 4 ? source[in + 3] : 255;
            }
        }
    }
    TMXFramedTiles framed;
    if (!framed.picture.initWithRawData(std::move(pixels), static_cast<int>(width), static_cast<int>(height),
                                        Image::Format::RGBA8))
        return std::nullopt;
    framed.grid = grid;
    // One border pixel precedes the first tile and two lie between neighbours. With tiles of 32,
    // tile 1 is found at 1 + 34 = 35, where the loop above wrote it. Columns and count are kept,
    // so tile numbers still name the same tiles.
    framed.grid.margin = 1;
    framed.grid.spacing = 2;
    framed.grid.pictureWidth = static_cast<int>(width);
    framed.grid.pictureHeight = static_cast<int>(height);
    return framed;
}

TMXLayerQuads buildLayerQuads(const TMXMapInfo& map, const TMXLayerInfo& layer,
                              const std::vector<std::optional<TMXTileGrid>>& grids) {
    TMXLayerQuads quads;
    const std::size_t setCount = std::min(map.tileSets.size(), grids.size());
    quads.byTileSet.resize(setCount);
    // Done before the size check, so even a layer returned early has a batch for each tile set.
    for (auto& batch : quads.byTileSet)
        batch = std::make_shared<QuadBatch>();
    if (layer.gids.size() != static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height))
        return quads;
    const float mapHeight = contentSizeOf(map).height;
    quads.layout = cellLayoutOf(map, layer);
    quads.cells.assign(layer.gids.size(), TMXCellQuad{});

    forEachCellIn(quads.layout, wholeLayer(quads.layout), [&](int column, int row) {
        const std::uint32_t gid = layer.gids[static_cast<std::size_t>(row) * layer.width + column];
        const std::uint32_t tile = tmx::tileOf(gid);
        if (tile == 0) return;
        // The tile set with the highest first gid that is not above the tile's.
        const auto after =
            std::upper_bound(map.tileSets.begin(), map.tileSets.begin() + setCount, tile,
                             [](std::uint32_t t, const TMXTileSetInfo& set) { return t < set.firstGid; });
        // The search relies on the tile sets rising by first gid. With first gids 1 and 101, tile
        // 100 falls in the first set as local 99 and tile 101 in the second as local 0.
        if (after == map.tileSets.begin()) {
            ++quads.strays;
            return;
        }
        const auto index = static_cast<std::size_t>(after - map.tileSets.begin() - 1);
        const TMXTileSetInfo& set = map.tileSets[index];
        const std::optional<TMXTileGrid>& grid = grids[index];
        if (!grid) return;
        const std::uint32_t local = tile - set.firstGid;
        // A set claims gids up to the next set's first, even past its own last tile; those are
        // strays.
        if (local >= static_cast<std::uint32_t>(grid->count)) {
            ++quads.strays;
            return;
        }

        const Vec2 corner = cellCorner(map, column, row) + set.tileOffset;
        const float left = corner.x, right = corner.x + static_cast<float>(set.tileWidth);
        // Flips y to point up. The tile set's own size is used, so a tile taller than its cell
        // grows upwards: in a map 320 high, a corner at 32 gives bottom 288, and a tile of 64
        // reaches 352.
        const float bottom = mapHeight - corner.y, top = bottom + static_cast<float>(set.tileHeight);
        const Rect source = grid->rectOf(static_cast<int>(local));
        Vec2 places[4];
        texturePlaces(gid, places);
        Vertex corners[4];
        const Vec2 positions[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
        for (int i = 0; i < 4; ++i) {
            corners[i].x = positions[i].x;
            corners[i].y = positions[i].y;
            corners[i].color = {255, 255, 255, 255};
            corners[i].u =
                (source.origin.x + places[i].x * source.size.width) / static_cast<float>(grid->pictureWidth);
            corners[i].v = (source.origin.y + places[i].y * source.size.height) /
                           static_cast<float>(grid->pictureHeight);
        }
        quads.byTileSet[index]->addQuad(corners);
        // Read after addQuad, so the count less one is the quad just added.
        quads.cells[static_cast<std::size_t>(row) * layer.width + column] = {
            static_cast<std::uint32_t>(index),
            static_cast<std::uint32_t>(quads.byTileSet[index]->getQuadCount() - 1)};
    });
    return quads;
}

Size contentSizeOf(const TMXMapInfo& map) {
    const auto tw = static_cast<float>(map.tileWidth), th = static_cast<float>(map.tileHeight);
    if (map.orientation == TMXOrientation::Isometric) {
        // Each step along a row or a column moves half a cell both ways, so 3 x 2 cells of 64 x 32
        // make a box of 160 x 80.
        const auto cells = static_cast<float>(map.width + map.height);
        return {cells * tw * 0.5f, cells * th * 0.5f};
    }
    return {static_cast<float>(map.width) * tw, static_cast<float>(map.height) * th};
}

} // namespace engine
