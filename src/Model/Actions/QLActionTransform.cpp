#include "Model/Actions/QLActionTransform.h"

#include "Engine/Actions/Transform.h"
#include "Model/Actions/PointMap.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {

const RunningBook& book() { return runningBook(); }

// A distance of stage fractions in window points: x of the stage width, y of the window height.
engine::Vec2 distanceOf(engine::Vec2 fraction) { return book().getAbsolutePosition(fraction, true); }
// A point of the stage in window points.
engine::Vec2 pointOf(engine::Vec2 fraction) { return book().getAbsolutePosition(fraction, false); }

float jumpHeightOf(float fraction) { return fraction * book().getBookSize().height; }

// Applies the point map under `key`, when the map has the key.
void readPresentPoint(const engine::ValueMap& map, const char* key, engine::Vec2& point, XyReading xy,
                      const PointKeys& keys = {}) {
    const auto found = map.find(key);
    if (found != map.end()) readPointMap(parseValueMap(found->second), point, xy, keys);
}

// Applies the point map under `key` into two separate fields.
void readPresentPair(const engine::ValueMap& map, const char* key, float& x, float& y,
                     const PointKeys& keys = {}) {
    engine::Vec2 point{x, y};
    readPresentPoint(map, key, point, XyReading::Once, keys);
    x = point.x;
    y = point.y;
}

const PointKeys skewKeys{"skew_x", "skew_y", "skew_xy"};

} // namespace

void MoveBy::read(MoveBy& fields, const engine::ValueMap& map) {
    readPointMap(parseValueMap(requireKey(map, "delta")), fields.relativeDelta, XyReading::Twice);
}

std::shared_ptr<engine::ActionInterval> MoveBy::make(const MoveBy& fields, float duration) {
    return engine::MoveBy::create(duration, distanceOf(fields.relativeDelta));
}

void MoveTo::read(MoveTo& fields, const engine::ValueMap& map) {
    readPointMap(parseValueMap(requireKey(map, "position")), fields.relativeLocation, XyReading::Twice);
}

std::shared_ptr<engine::ActionInterval> MoveTo::make(const MoveTo& fields, float duration) {
    return engine::MoveTo::create(duration, pointOf(fields.relativeLocation));
}

void JumpFields::readJump(JumpFields& fields, const engine::ValueMap& map) {
    readFloat(map, "jump_height", fields.jumpHeight);
    readInt(map, "num_jumps", fields.numJumps);
}

void JumpBy::read(JumpBy& fields, const engine::ValueMap& map) {
    readPresentPair(map, "delta", fields.deltaJumpX, fields.deltaJumpY);
    readJump(fields, map);
}

std::shared_ptr<engine::ActionInterval> JumpBy::make(const JumpBy& fields, float duration) {
    return engine::JumpBy::create(duration, distanceOf({fields.deltaJumpX, fields.deltaJumpY}),
                                  jumpHeightOf(fields.jumpHeight), fields.numJumps);
}

void JumpTo::read(JumpTo& fields, const engine::ValueMap& map) {
    engine::Vec2 position{fields.jumpX, fields.jumpY};
    readPresentPoint(map, "position", position, XyReading::Twice);
    fields.jumpX = position.x;
    fields.jumpY = position.y;
    readJump(fields, map);
}

std::shared_ptr<engine::ActionInterval> JumpTo::make(const JumpTo& fields, float duration) {
    return engine::JumpTo::create(duration, pointOf({fields.jumpX, fields.jumpY}),
                                  jumpHeightOf(fields.jumpHeight), fields.numJumps);
}

void AngleFields::read(AngleFields& fields, const engine::ValueMap& map) {
    fields.angle = parseFloat(requireKey(map, "angle"));
}

std::shared_ptr<engine::ActionInterval> RotateBy::make(const RotateBy& fields, float duration) {
    return engine::RotateBy::create(duration, fields.angle);
}

std::shared_ptr<engine::ActionInterval> RotateTo::make(const RotateTo& fields, float duration) {
    return engine::RotateTo::create(duration, fields.angle);
}

void ScaleBy::read(ScaleBy& fields, const engine::ValueMap& map) {
    readPresentPair(map, "delta", fields.scaleX, fields.scaleY);
}

std::shared_ptr<engine::ActionInterval> ScaleBy::make(const ScaleBy& fields, float duration) {
    return engine::ScaleBy::create(duration, fields.scaleX, fields.scaleY);
}

void ScaleTo::read(ScaleTo& fields, const engine::ValueMap& map) {
    readPresentPair(map, "scale", fields.scaleX, fields.scaleY);
}

std::shared_ptr<engine::ActionInterval> ScaleTo::make(const ScaleTo& fields, float duration) {
    return engine::ScaleTo::create(duration, fields.scaleX, fields.scaleY);
}

void SkewBy::read(SkewBy& fields, const engine::ValueMap& map) {
    readPresentPair(map, "delta", fields.deltaSkewX, fields.deltaSkewY, skewKeys);
}

std::shared_ptr<engine::ActionInterval> SkewBy::make(const SkewBy& fields, float duration) {
    return engine::SkewBy::create(duration, fields.deltaSkewX, fields.deltaSkewY);
}

void SkewTo::read(SkewTo& fields, const engine::ValueMap& map) {
    readPresentPair(map, "skew", fields.skewX, fields.skewY, skewKeys);
}

std::shared_ptr<engine::ActionInterval> SkewTo::make(const SkewTo& fields, float duration) {
    return engine::SkewTo::create(duration, fields.skewX, fields.skewY);
}

} // namespace quillon
