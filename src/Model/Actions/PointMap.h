#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"

namespace quillon {

// How the "xy" key of a point map is read: once, the one value going to both coordinates, or once for
// each coordinate, so that a random range there gives x and y draws of their own.
enum class XyReading { Once, Twice };

// The key names of a point map; the skew kinds name theirs "skew_x", "skew_y" and "skew_xy".
struct PointKeys {
    const char* x = "x";
    const char* y = "y";
    const char* xy = "xy";
};

// Applies a point map of a book to `point`: a present "x" sets x, a present "y" sets y, and then a
// present "xy" sets both. A coordinate that the map does not give keeps its value.
void readPointMap(const engine::ValueMap& map, engine::Vec2& point, XyReading xy, const PointKeys& keys = {});

} // namespace quillon
