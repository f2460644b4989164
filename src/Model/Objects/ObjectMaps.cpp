/*
 * Reads points, motions, bounds and sizes from book maps that may spell the same value in several
 * ways. Each reader tests the spellings in a fixed order and takes the first that is complete, so
 * that order decides when a map holds more than one.
 */
#include "Model/Objects/ObjectMaps.h"

#include "Values/ValueReaders.h"

#include <cmath>

namespace quillon::objectmaps {

using engine::ValueMap;
using engine::Vec2;

bool has(const ValueMap& map, const char* key) { return map.count(key) != 0; }

// The key must be present, which is why callers test has() first.
float number(const ValueMap& map, const char* key) { return parseFloat(map.at(key)); }

// A lone "x" or "y" is ignored here, and without a complete spelling the point keeps the caller's
// value.
void readPoint(const ValueMap& map, Vec2& point) {
    if (has(map, "x") && has(map, "y")) {
        point = {number(map, "x"), number(map, "y")};
    } else if (has(map, "xy")) {
        const float both = number(map, "xy");
        point = {both, both};
    }
}

// Unlike readPoint(), this accepts a single axis and leaves the other empty, but "xy" overrides a
// lone axis: x 3 gives (3, none), while x 3 with xy 5 gives (5, 5).
PointAxes readAxes(const ValueMap& map) {
    const bool both = has(map, "xy");
    if (has(map, "x") && has(map, "y")) return {number(map, "x"), number(map, "y")};
    if (!both && has(map, "x")) return {number(map, "x"), std::nullopt};
    if (!both && has(map, "y")) return {std::nullopt, number(map, "y")};
    if (both) {
        const float value = number(map, "xy");
        return {value, value};
    }
    return {};
}

void readMotion(const ValueMap& map, Vec2 factors, Vec2& motion) {
    if (has(map, "x") && has(map, "y")) {
        motion = {factors.x * number(map, "x"), factors.y * number(map, "y")};
    } else if (!has(map, "xy") && has(map, "radial") && has(map, "angle")) {
        constexpr double pi = 3.14159265;
        const double radial = number(map, "radial");
        const double angle = number(map, "angle") * pi / 180.0;
        // The angle runs clockwise from the positive y axis, hence sine for x and cosine for y:
        // radial 10 at 0 degrees gives (0, 10), and at 90 degrees (10, 0), before the factors.
        motion = {static_cast<float>(factors.x * radial * std::sin(angle)),
                  static_cast<float>(factors.y * radial * std::cos(angle))};
    } else if (has(map, "xy")) {
        const float both = number(map, "xy");
        motion = {factors.x * both, factors.y * both};
    }
}

bool readBounds(const ValueMap& map, QLBounds& bounds) {
    // All four limits or none: with one missing, the caller's bounds stay untouched.
    if (!has(map, "min_x") || !has(map, "max_x") || !has(map, "min_y") || !has(map, "max_y")) return false;
    bounds = {number(map, "min_x"), number(map, "max_x"), number(map, "min_y"), number(map, "max_y")};
    return true;
}

engine::Size readSize(const ValueMap& map, engine::Size stage) {
    if (has(map, "width") && has(map, "height")) return {number(map, "width"), number(map, "height")};
    // A radius wins over a lone width or height: radius 25 with width 80 gives 50 by 50.
    if (has(map, "radius")) {
        const float diameter = 2.0f * number(map, "radius");
        return {diameter, diameter};
    }
    if (has(map, "width")) {
        const float width = number(map, "width");
        return {width, width * stage.width / stage.height};
    }
    if (has(map, "height")) {
        const float height = number(map, "height");
        return {height * stage.height / stage.width, height};
    }
    return {};
}

} // namespace quillon::objectmaps
