/*
 * Refuses numbers and shapes that Box2D could not take, with a logged reason. The scalar and point
 * checks rest on withinLimit(), so a value that is not finite is caught before it is compared or
 * used in arithmetic. The shape checks go from cheap to costly: the number of points, each point
 * alone, the distances between them and, for a polygon, the area of its convex hull. They stop at
 * the first failure.
 */
#include "Physics/PhysicsChecks.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace quillon::physics {

namespace {

using engine::limits::maxPhysicsLength;
using engine::limits::maxPhysicsValue;

// Below this area (square metres) a polygon is a sliver that Box2D cannot weigh.
constexpr float minPolygonArea = chainPointDistance * chainPointDistance;

bool withinLimit(const char* what, float value, float limit) {
    // Must come first: each comparison with NaN is false, so NaN would pass the limit test below.
    if (!std::isfinite(value)) {
        engine::log("physics: %s is not a finite number; refused", what);
        return false;
    }
    if (std::fabs(value) > limit) {
        engine::log("physics: %s %g is beyond the limit of %g; refused", what, static_cast<double>(value),
                    static_cast<double>(limit));
        return false;
    }
    return true;
}

bool pointsUsable(const char* what, const std::vector<b2Vec2>& points) {
    // Stops at the first bad point, so a list with many of them logs one line, not one for each.
    return std::all_of(points.begin(), points.end(),
                       [what](b2Vec2 point) { return checkPoint(what, point); });
}

// Compared squared, as Box2D compares them, so that no rounding lets through what it refuses.
bool closerThan(b2Vec2 a, b2Vec2 b, float distance) { return b2DistanceSquared(a, b) < distance * distance; }
// Includes the distance itself, where closerThan() leaves it out: points exactly at the limit fail
// as chain neighbours but pass as polygon points.
bool notFartherThan(b2Vec2 a, b2Vec2 b, float distance) {
    return b2DistanceSquared(a, b) <= distance * distance;
}

// Twice the signed area of the triangle, positive when origin, a, b turn counter-clockwise: (0,
// 0), (1, 0), (0, 1) gives 1, and swapping the last two gives -1. Points on one line give 0.
float cross(b2Vec2 origin, b2Vec2 a, b2Vec2 b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// The corners of the points' convex hull, counter-clockwise, without points on its edges.
std::vector<b2Vec2> convexHull(std::vector<b2Vec2> points) {
    // Sorting by x, then y, lets one pass build the lower side from left to right and a second the
    // upper side back. Needs at least one point; checkPolygon() sends no fewer than three.
    std::sort(points.begin(), points.end(),
              [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> hull(2 * points.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Drops the last corner while the new point makes no left turn there. The test is <= 0, so
        // a point in the middle of a straight side goes too.
        while (count >= 2 && cross(hull[count - 2], hull[count - 1], points[i]) <= 0.0f)
            --count;
        hull[count++] = points[i];
    }
    // The value of lower keeps this pass from removing corners of the finished lower side. It
    // starts at the second point from the right, as the rightmost is already in the hull.
    for (std::size_t i = points.size() - 1, lower = count + 1; i-- > 0;) {
        while (count >= lower && cross(hull[count - 2], hull[count - 1], points[i]) <= 0.0f)
            --count;
        hull[count++] = points[i];
    }
    // The second pass ends on the first point again, so the last entry is a repeat. The unit
    // square's corners leave count at 5 and a hull of 4; three points on one line leave 2.
    hull.resize(count > 0 ? count - 1 : 0);
    return hull;
}

// Adds up a fan of triangles from the first corner. The unit square has two, each giving 1, so
// twice is 2 and the area 1. Fewer than three corners give 0.
float area(const std::vector<b2Vec2>& corners) {
    float twice = 0.0f;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        twice += cross(corners[0], corners[i], corners[i + 1]);
    return 0.5f * twice;
}

} // namespace

bool checkNumber(const char* what, float value) { return withinLimit(what, value, maxPhysicsValue); }

bool checkNotNegative(const char* what, float value) {
    if (!checkNumber(what, value)) return false;
    if (value >= 0.0f) return true;
    engine::log("physics: %s %g is below 0; refused", what, static_cast<double>(value));
    return false;
}

bool checkNotZero(const char* what, float value) {
    if (!checkNumber(what, value)) return false;
    if (value != 0.0f) return true;
    engine::log("physics: %s is 0; refused", what);
    return false;
}

bool checkSize(const char* what, float value) {
    if (!withinLimit(what, value, maxPhysicsLength)) return false;
    if (value > 0.0f) return true;
    engine::log("physics: %s %g is not above 0; refused", what, static_cast<double>(value));
    return false;
}

bool checkLength(const char* what, float value) {
    if (!withinLimit(what, value, maxPhysicsLength)) return false;
    if (value >= 0.0f) return true;
    engine::log("physics: %s %g is below 0; refused", what, static_cast<double>(value));
    return false;
}

bool checkPoint(const char* what, b2Vec2 point) {
    return withinLimit(what, point.x, maxPhysicsLength) && withinLimit(what, point.y, maxPhysicsLength);
}

bool checkDirection(const char* what, b2Vec2 direction) {
    if (!checkPoint(what, direction)) return false;
    if (direction.x != 0.0f || direction.y != 0.0f) return true;
    engine::log("physics: %s has no direction; refused", what);
    return false;
}

bool checkOrder(const char* lowerName, float lower, const char* upperName, float upper) {
    if (!checkNumber(lowerName, lower) || !checkNumber(upperName, upper)) return false;
    // Equal limits pass, which allows a range of a single value.
    if (lower <= upper) return true;
    engine::log("physics: %s %g is above %s %g; refused", lowerName, static_cast<double>(lower), upperName,
                static_cast<double>(upper));
    return false;
}

bool checkBetween(const char* what, float value, float lowest, float highest) {
    if (!checkNumber(what, value)) return false;
    if (value >= lowest && value <= highest) return true;
    engine::log("physics: %s %g is outside %g to %g; refused", what, static_cast<double>(value),
                static_cast<double>(lowest), static_cast<double>(highest));
    return false;
}

bool checkIndex(const char* what, int index, int count) {
    if (index >= 0 && index < count) return true;
    engine::log("physics: %s %d asked for, there are %d; refused", what, index, count);
    return false;
}

bool checkPolygon(const std::vector<b2Vec2>& points) {
    const int count = static_cast<int>(points.size());
    if (count < 3 || count > maxPolygonPoints) {
        engine::log("physics: a polygon needs 3 to %d points, not %d; refused", maxPolygonPoints, count);
        return false;
    }
    if (!pointsUsable("a polygon point", points)) return false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Compares all pairs, not just neighbours, as the points may come in any order. With at
        // most 8 points that is 28 pairs.
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            if (closerThan(points[i], points[j], polygonPointDistance)) {
                engine::log("physics: two points of a polygon are closer than %g m; refused",
                            static_cast<double>(polygonPointDistance));
                return false;
            }
        }
    }
    const std::vector<b2Vec2> hull = convexHull(points);
    // The hull's size catches points on one line, the area catches slivers: (0, 0), (1, 0), (0.5,
    // 0.00004) has three corners but an area of 0.00002, below the 0.000025 needed.
    if (hull.size() < 3 || area(hull) < minPolygonArea) {
        engine::log("physics: the points of a polygon enclose no area; refused");
        return false;
    }
    return true;
}

bool checkChain(const std::vector<b2Vec2>& points, bool loop) {
    const int count = static_cast<int>(points.size());
    const int fewest = loop ? 3 : 2;
    if (count < fewest) {
        engine::log("physics: a %s needs at least %d points, not %d; refused", loop ? "loop" : "chain",
                    fewest, count);
        return false;
    }
    if (!pointsUsable("a chain point", points)) return false;
    // Box2D copies a loop as a chain that comes back to its first point: that step counts too.
    for (std::size_t i = 1; i <= points.size(); ++i) {
        if (i == points.size() && !loop) break;
        // The remainder matters only in the last step of a loop: with four points, i = 4 compares
        // the fourth with the first.
        if (notFartherThan(points[i - 1], points[i % points.size()], chainPointDistance)) {
            engine::log(
                "physics: two neighbouring points of a chain are not farther apart than %g m; refused",
                static_cast<double>(chainPointDistance));
            return false;
        }
    }
    return true;
}

bool checkEdge(b2Vec2 start, b2Vec2 end) {
    if (!checkPoint("an edge point", start) || !checkPoint("an edge point", end)) return false;
    if (!notFartherThan(start, end, chainPointDistance)) return true;
    engine::log("physics: the ends of an edge are not farther apart than %g m; refused",
                static_cast<double>(chainPointDistance));
    return false;
}

} // namespace quillon::physics
