#pragma once

#include <box2d/b2_math.h>

#include <vector>

// The checks of what a book hands to the physics world, made on plain values before Box2D sees them:
// Box2D stops the program on a value that it cannot take, whatever our own build says. A check that
// fails logs one plain line that names the value and why it was refused, and returns false; the caller
// leaves that shape, fixture, body or joint out, and the page goes on. `what` is the book's name of the
// value ("radius", "max_force").
namespace quillon::physics {

// Closer than this, two points of a polygon are one to Box2D (metres).
inline constexpr float polygonPointDistance = 0.5f * 0.005f;
// Two neighbouring points of a chain must be farther apart than this (metres).
inline constexpr float chainPointDistance = 0.005f;
// The most points a polygon may have.
inline constexpr int maxPolygonPoints = 8;

// Finite and within the limit of physics numbers.
bool checkNumber(const char* what, float value);
// As checkNumber, and not below 0: dampings, densities, frictions, the largest forces and torques.
bool checkNotNegative(const char* what, float value);
// As checkNumber, and not 0: a ratio that Box2D divides by.
bool checkNotZero(const char* what, float value);
// A length, size or radius: above 0 and within the limit of lengths.
bool checkSize(const char* what, float value);
// A length that may be 0: not below 0 and within the limit of lengths.
bool checkLength(const char* what, float value);
// A point or a vector in metres: both coordinates finite and within the limit of lengths.
bool checkPoint(const char* what, b2Vec2 point);
// A direction: a vector that is not (0, 0).
bool checkDirection(const char* what, b2Vec2 direction);
// Two limits in order: the lower one not above the upper one.
bool checkOrder(const char* lowerName, float lower, const char* upperName, float upper);
// A value between two bounds, both included.
bool checkBetween(const char* what, float value, float lowest, float highest);
// A position in a list of `count`.
bool checkIndex(const char* what, int index, int count);

// The points of a polygon: 3 to 8 usable points, no two closer than polygonPointDistance, enclosing an
// area (not all on one line).
bool checkPolygon(const std::vector<b2Vec2>& points);
// The points of a chain: at least 2 usable points (3 for a loop), each farther than chainPointDistance
// from the one before (a loop's first point from its last too).
bool checkChain(const std::vector<b2Vec2>& points, bool loop);
// The two ends of an edge: usable points, farther apart than chainPointDistance.
bool checkEdge(b2Vec2 start, b2Vec2 end);

} // namespace quillon::physics
