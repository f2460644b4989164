/*
 * Reads the fields of the move, jump, rotate, scale and skew actions from a book's map and builds
 * the matching engine actions. Each kind works in two steps: read fills the fields, then make
 * combines them with the duration and book of a TimedBuild. Positions and distances stay stage
 * fractions until make, so they are converted with the book as it is at build time. Keys fetched
 * with requireKey have no fallback here, while the readPresent helpers leave a field alone when
 * its key is missing.
 */
#include "Model/Actions/QLActionTransform.h"

#include "Engine/Actions/Transform.h"
#include "Model/Actions/PointMap.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {

// A distance of stage fractions in window points: x of the stage width, y of the window height.
engine::Vec2 distanceOf(const TimedBuild& build, engine::Vec2 fraction) {
    // The flag is the only difference from pointOf: true asks for a relative distance, false for a
    // place. The "by" kinds need the first and the "to" kinds the second.
    return build.book.getAbsolutePosition(fraction, true);
}
// A point of the stage in window points.
engine::Vec2 pointOf(const TimedBuild& build, engine::Vec2 fraction) {
    return build.book.getAbsolutePosition(fraction, false);
}

// Measured against the book's height, not through distanceOf: the default 0.5 in a book 768 high
// gives 384.
float jumpHeightOf(const TimedBuild& build, float fraction) {
    return fraction * build.book.getBookSize().height;
}

// Applies the point map under `key`, when the map has the key.
void readPresentPoint(const engine::ValueMap& map, const char* key, engine::Vec2& point, XyReading xy,
                      const PointKeys& keys = {}) {
    const auto found = map.find(key);
    if (found != map.end()) readPointMap(parseValueMap(found->second), point, xy, keys);
}

// Applies the point map under `key` into two separate fields.
void readPresentPair(const engine::ValueMap& map, const char* key, float& x, float& y,
                     const PointKeys& keys = {}) {
    // Starts from the current values, so a component that the map does not set is written back
    // unchanged: "scale" with only "x" = 2 turns the default (1, 1) into (2, 1).
    engine::Vec2 point{x, y};
    readPresentPoint(map, key, point, XyReading::Once, keys);
    x = point.x;
    y = point.y;
}

// Shared by both skew kinds, whose maps name their components differently from the other points.
const PointKeys skewKeys{"skew_x", "skew_y", "skew_xy"};

} // namespace

void MoveBy::read(MoveBy& fields, const engine::ValueMap& map) {
    readPointMap(parseValueMap(requireKey(map, "delta")), fields.relativeDelta, XyReading::Twice);
}

std::shared_ptr<engine::ActionInterval> MoveBy::make(const MoveBy& fields, const TimedBuild& build) {
    return engine::MoveBy::create(build.duration, distanceOf(build, fields.relativeDelta));
}

void MoveTo::read(MoveTo& fields, const engine::ValueMap& map) {
    readPointMap(parseValueMap(requireKey(map, "position")), fields.relativeLocation, XyReading::Twice);
}

std::shared_ptr<engine::ActionInterval> MoveTo::make(const MoveTo& fields, const TimedBuild& build) {
    return engine::MoveTo::create(build.duration, pointOf(build, fields.relativeLocation));
}

// Missing keys keep the fields' values, at first one jump of half the book's height.
void JumpFields::readJump(JumpFields& fields, const engine::ValueMap& map) {
    readFloat(map, "jump_height", fields.jumpHeight);
    readInt(map, "num_jumps", fields.numJumps);
}

void JumpBy::read(JumpBy& fields, const engine::ValueMap& map) {
    readPresentPair(map, "delta", fields.deltaJumpX, fields.deltaJumpY);
    readJump(fields, map);
}

std::shared_ptr<engine::ActionInterval> JumpBy::make(const JumpBy& fields, const TimedBuild& build) {
    // Without a "delta" the distance stays (0, 0) and the node jumps on the spot.
    return engine::JumpBy::create(build.duration, distanceOf(build, {fields.deltaJumpX, fields.deltaJumpY}),
                                  jumpHeightOf(build, fields.jumpHeight), fields.numJumps);
}

void JumpTo::read(JumpTo& fields, const engine::ValueMap& map) {
    // Goes through a local point rather than readPresentPair, because that helper reads "xy" once
    // and this position needs the Twice reading.
    engine::Vec2 position{fields.jumpX, fields.jumpY};
    readPresentPoint(map, "position", position, XyReading::Twice);
    fields.jumpX = position.x;
    fields.jumpY = position.y;
    readJump(fields, map);
}

std::shared_ptr<engine::ActionInterval> JumpTo::make(const JumpTo& fields, const TimedBuild& build) {
    return engine::JumpTo::create(build.duration, pointOf(build, {fields.jumpX, fields.jumpY}),
                                  jumpHeightOf(build, fields.jumpHeight), fields.numJumps);
}

// Serves both rotations, which differ only in make; the angle reaches the engine in degrees,
// unconverted.
void AngleFields::read(AngleFields& fields, const engine::ValueMap& map) {
    fields.angle = parseFloat(requireKey(map, "angle"));
}

std::shared_ptr<engine::ActionInterval> RotateBy::make(const RotateBy& fields, const TimedBuild& build) {
    return engine::RotateBy::create(build.duration, fields.angle);
}

std::shared_ptr<engine::ActionInterval> RotateTo::make(const RotateTo& fields, const TimedBuild& build) {
    return engine::RotateTo::create(build.duration, fields.angle);
}

// Factors have no unit, so make passes them on without the book. The default of 1 leaves the size
// as it is.
void ScaleBy::read(ScaleBy& fields, const engine::ValueMap& map) {
    readPresentPair(map, "delta", fields.scaleX, fields.scaleY);
}

std::shared_ptr<engine::ActionInterval> ScaleBy::make(const ScaleBy& fields, const TimedBuild& build) {
    return engine::ScaleBy::create(build.duration, fields.scaleX, fields.scaleY);
}

// Same defaults as for "scale_by", but here 1 is a target: without "scale" the node goes to scale
// 1 from any other.
void ScaleTo::read(ScaleTo& fields, const engine::ValueMap& map) {
    readPresentPair(map, "scale", fields.scaleX, fields.scaleY);
}

std::shared_ptr<engine::ActionInterval> ScaleTo::make(const ScaleTo& fields, const TimedBuild& build) {
    return engine::ScaleTo::create(build.duration, fields.scaleX, fields.scaleY);
}

// The outer key is "delta", as for the moves, but the keys inside are those of skewKeys. Missing
// values stay 0 and add no slant.
void SkewBy::read(SkewBy& fields, const engine::ValueMap& map) {
    readPresentPair(map, "delta", fields.deltaSkewX, fields.deltaSkewY, skewKeys);
}

std::shared_ptr<engine::ActionInterval> SkewBy::make(const SkewBy& fields, const TimedBuild& build) {
    return engine::SkewBy::create(build.duration, fields.deltaSkewX, fields.deltaSkewY);
}

// The fields start at 1, so "skew" with only "skew_x" = 10 ends at 10 and 1 degrees; give both
// keys for an upright second axis.
void SkewTo::read(SkewTo& fields, const engine::ValueMap& map) {
    readPresentPair(map, "skew", fields.skewX, fields.skewY, skewKeys);
}

std::shared_ptr<engine::ActionInterval> SkewTo::make(const SkewTo& fields, const TimedBuild& build) {
    return engine::SkewTo::create(build.duration, fields.skewX, fields.skewY);
}

} // namespace quillon
