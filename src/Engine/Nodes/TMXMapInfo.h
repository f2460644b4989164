#pragma once

#include "Engine/Core/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The four highest bits of a cell's gid are flags; the rest numbers the tile across the map's tile sets
// (0 for an empty cell). A tile is turned about its diagonal first (its bottom left and top right corners
// change places), then mirrored left to right, then top to bottom.
namespace tmx {
inline constexpr std::uint32_t flippedHorizontally = 0x80000000u;
inline constexpr std::uint32_t flippedVertically = 0x40000000u;
inline constexpr std::uint32_t flippedDiagonally = 0x20000000u;
// Turns a hexagonal tile by 120 degrees; the maps we draw have none and ignore it.
inline constexpr std::uint32_t rotatedHexagonally = 0x10000000u;
inline constexpr std::uint32_t flagBits = 0xf0000000u;
constexpr std::uint32_t tileOf(std::uint32_t gid) { return gid & ~flagBits; }
} // namespace tmx

enum class TMXOrientation { Orthogonal, Isometric };
// The order in which a layer's cells are drawn, which shows where tiles larger than a cell overlap.
enum class TMXRenderOrder { RightDown, RightUp, LeftDown, LeftUp };

// A tile set as its file gives it: tiles of one size cut from one picture, left to right and then top to
// bottom, margin pixels in from the picture's edges and spacing pixels apart. Sizes are in pixels.
struct TMXTileSetInfo {
    std::string name;
    std::uint32_t firstGid = 1;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    // What the file says; 0 when it says nothing. The picture decides how many tiles there are.
    int tileCount = 0;
    // Where its tiles are drawn from the bottom left of their cell, x right and y down.
    Vec2 tileOffset;
    // The full path of the picture; empty when the tile set was dropped, whose cells then stay empty.
    std::string picturePath;
    // The size of the picture as the file gives it; 0 when it does not.
    int pictureWidth = 0, pictureHeight = 0;
};

struct TMXLayerInfo {
    std::string name;
    // Cells; the layer's cells, rows top first, width x height of them.
    int width = 0, height = 0;
    std::vector<std::uint32_t> gids;
    float opacity = 1.0f;
    bool visible = true;
    // Pixels, x right and y down, with those of the groups it stands in.
    Vec2 offset;
};

// What a map file says, with the tile set files that it names read in.
struct TMXMapInfo {
    TMXOrientation orientation = TMXOrientation::Orthogonal;
    TMXRenderOrder renderOrder = TMXRenderOrder::RightDown;
    // Cells, and the size of a cell in pixels.
    int width = 0, height = 0;
    int tileWidth = 0, tileHeight = 0;
    // By first gid, rising.
    std::vector<TMXTileSetInfo> tileSets;
    // In drawing order, groups flattened.
    std::vector<TMXLayerInfo> layers;
};

// Reads a map file (a full path) and the tile set files that it names, beside it and through the path
// gate. Nothing when no map can be made; a tile set or a layer that cannot be read is dropped. Each fault
// is one line in the log.
std::optional<TMXMapInfo> readTMXMap(const std::string& path);

} // namespace engine
