#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"
#include "Model/Objects/QLObject.h"

#include <optional>

// The readings of an object's maps that the evaluation of its object map, the reading of its size and
// its variable bindings share. Every number is read through the value language.
namespace quillon::objectmaps {

bool has(const engine::ValueMap& map, const char* key);
float number(const engine::ValueMap& map, const char* key);

// "x" and "y" together, else "xy" for both; anything else leaves the point as it is.
void readPoint(const engine::ValueMap& map, engine::Vec2& point);
// The axes that a point map gives: "x" and "y"; else, without "xy", the one of them that is there;
// else "xy" for both; else neither.
struct PointAxes {
    std::optional<float> x;
    std::optional<float> y;
    bool any() const { return x || y; }
    // The point with the axes that the map does not give taken from `current`.
    engine::Vec2 over(engine::Vec2 current) const { return {x.value_or(current.x), y.value_or(current.y)}; }
};
PointAxes readAxes(const engine::ValueMap& map);
// A motion: "x" and "y", else (without "xy") "radial" and "angle", where 0 degrees points up and 90 to
// the right, else "xy"; each scaled by its factor. Anything else leaves the motion as it is.
void readMotion(const engine::ValueMap& map, engine::Vec2 factors, engine::Vec2& motion);
// "min_x", "max_x", "min_y" and "max_y", only all four together; otherwise the bounds stay.
bool readBounds(const engine::ValueMap& map, QLBounds& bounds);
// A size in stage fractions: "width" and "height"; else "radius" as half of both; else one side alone,
// the other making the object square on screen; else nothing.
engine::Size readSize(const engine::ValueMap& map, engine::Size stage);

} // namespace quillon::objectmaps
