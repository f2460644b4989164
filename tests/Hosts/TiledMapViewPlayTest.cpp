// A tile map far larger than the window, played through the player: moved, turned and scaled, with a
// layer of its own moved by its offset, it draws every cell that the window shows up to the window's
// edges, before and after it moves.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using engine::Color4B;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr int tile = 16, columns = 160, rows = 120;
constexpr float offsetX = 24, offsetY = 40;               // the layer's, x right and y down
constexpr float scaleX = 1.5f, scaleY = 1.25f, turn = 30; // degrees, clockwise

// Sixteen tiles of one colour each, four to a row.
Color4B colourOf(int tileIndex) {
    return {static_cast<std::uint8_t>(20 + 14 * tileIndex), static_cast<std::uint8_t>(235 - 14 * tileIndex),
            static_cast<std::uint8_t>(40 + 50 * (tileIndex % 4)), 255};
}
int tileOfCell(int column, int row) { return (column * 3 + row * 7) % 16; }

std::string tileSetPicture() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 4 * tile; ++y) {
        for (int x = 0; x < 4 * tile; ++x) {
            const Color4B c = colourOf(y / tile * 4 + x / tile);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, 255});
        }
    }
    engine::Image image;
    image.initWithRawData(std::move(pixels), 4 * tile, 4 * tile, engine::Image::Format::RGBA8);
    test::TempDir scratch;
    const std::string path = scratch.file("tiles.png");
    image.saveToFile(path);
    return test::readFile(path);
}

std::string mapFile() {
    std::string cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            cells += std::to_string(1 + tileOfCell(column, row)) +
                     (row + 1 < rows || column + 1 < columns ? "," : "");
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map orientation="orthogonal" width="160" height="120" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16"><image source="tiles.png"/></tileset>
 <layer name="ground" width="160" height="120" offsetx="24" offsety="40"><data encoding="csv">)" +
           cells + "</data></layer>\n</map>\n";
}

// The colour that the window's pixel (x, y), from its bottom left, shows of the map standing at the
// point; nothing where the pixel lies too near the edge of a cell to tell one tile from the next.
std::optional<Color4B> expectedAt(int x, int y, float mapX, float mapY) {
    const double radians = turn * std::numbers::pi / 180.0;
    const double dx = x + 0.5 - mapX, dy = y + 0.5 - mapY;
    // Undo the clockwise turn, then the scale; the anchor is the map's centre.
    const double ux = (dx * std::cos(radians) - dy * std::sin(radians)) / scaleX;
    const double uy = (dx * std::sin(radians) + dy * std::cos(radians)) / scaleY;
    const double layerX = ux + columns * tile / 2.0 - offsetX;
    const double fromTop = rows * tile / 2.0 - uy - offsetY;
    const double column = layerX / tile, row = fromTop / tile;
    if (column < 0 || row < 0 || column >= columns || row >= rows) return Color4B{0, 0, 0, 255};
    // Two pixels of the window, taken back into the map, either side of a cell's edge.
    const double margin = 2.0 / tile / std::min(scaleX, scaleY);
    const auto nearEdge = [&](double v) { return v - std::floor(v) < margin || std::ceil(v) - v < margin; };
    if (nearEdge(column) || nearEdge(row)) return std::nullopt;
    return colourOf(tileOfCell(static_cast<int>(column), static_cast<int>(row)));
}

// The pixels of the bands along the window's four edges, three deep, that show something other than
// what the map has there; `told` counts those whose tile could be told.
std::vector<std::string> wrongAtTheEdges(const engine::Image& shot, float mapX, float mapY, int& told) {
    std::vector<std::string> wrong;
    told = 0;
    const int width = shot.getWidth(), height = shot.getHeight();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool band = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
            if (!band) continue;
            const auto expected = expectedAt(x, y, mapX, mapY);
            if (!expected) continue;
            ++told;
            const Color4B got = player_test::pixelAt(shot, x, y);
            if (!player_test::alike(got, *expected, 6)) {
                wrong.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                                std::to_string(got.r) + " " + std::to_string(got.g) + " " +
                                std::to_string(got.b));
            }
        }
    }
    return wrong;
}

class TiledMapViewPlay : public player_test::PlayerRun {};

} // namespace

TEST_F(TiledMapViewPlay, AMovedTurnedAndScaledMapDrawsUpToTheWindowsEdges) {
    const ValueMap move{{"type", "move_by"}, {"delta", player_test::point(0.1f, -0.1f)}, {"duration", 0.5}};
    const ValueMap map{{"type", "tiled_map"},
                       {"tag", 1},
                       {"tiled_map_path", "maps/big.tmx"},
                       {"position", player_test::point(0.45f, 0.55f)},
                       {"rotation", turn},
                       {"scale", ValueMap{{"x", scaleX}, {"y", scaleY}}},
                       {"triggers", ValueVector{player_test::tapTrigger({move})}}};
    const std::string book =
        writeBook("bigmap", player_test::bookOf({ValueMap{{"objects", ValueVector{map}}}}),
                  {{"bookassets/maps/big.tmx", mapFile()}, {"bookassets/maps/tiles.png", tileSetPicture()}});
    const auto run = play(book, "wait-page\nsnapshot " + temp.file("before.png") +
                                    "\ntap 0.5 0.5\nwait 1\nsnapshot " + temp.file("after.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;

    // The stage, 639 points high, stands half a point above the window's bottom.
    const float x = 0.45f * 1136.0f, y = 0.5f + 0.55f * 639.0f;
    int told = 0;
    const auto before = wrongAtTheEdges(player_test::snapshotAt(temp.file("before.png")), x, y, told);
    EXPECT_TRUE(before.empty()) << before.size() << " pixels, the first " << before.front();
    EXPECT_GT(told, 5000);
    const auto after = wrongAtTheEdges(player_test::snapshotAt(temp.file("after.png")), x + 0.1f * 1136.0f,
                                       y - 0.1f * 639.0f, told);
    EXPECT_TRUE(after.empty()) << after.size() << " pixels, the first " << after.front();
    EXPECT_GT(told, 5000);
}
