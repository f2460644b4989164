#pragma once

#include "Engine/Core/Geometry.h"

#include <span>
#include <vector>

// The points sampled along the curves that a draw node draws, thin or thick: `segments` + 1 of them,
// the first at the curve's start. Nothing for 0 segments.
namespace engine::curves {

// The last point is the destination itself, however the steps add up.
void quadBezier(Vec2 origin, Vec2 control, Vec2 destination, unsigned segments, std::vector<Vec2>& out);
void cubicBezier(Vec2 origin, Vec2 control1, Vec2 control2, Vec2 destination, unsigned segments,
                 std::vector<Vec2>& out);
// The list is cut into as many pieces as it has points, each 1/n of the way: a piece from each point to
// the next, and a last one from the last point back to itself, whose samples swing slightly outward and
// return. Control points beyond either end are the end points. Nothing for an empty list.
void cardinalSpline(std::span<const Vec2> points, float tension, unsigned segments, std::vector<Vec2>& out);

} // namespace engine::curves
