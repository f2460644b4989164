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

void QLActionMoveBy::readKeys(const engine::ValueMap& map) {
    readPointMap(parseValueMap(requireKey(map, "delta")), fields_.relativeDelta, XyReading::Twice);
}

std::shared_ptr<engine::ActionInterval> QLActionMoveBy::makeAction(engine::Node&) {
    return engine::MoveBy::create(getDuration(), distanceOf(fields_.relativeDelta));
}

void QLActionMoveTo::readKeys(const engine::ValueMap& map) {
    readPointMap(parseValueMap(requireKey(map, "position")), fields_.relativeLocation, XyReading::Twice);
}

std::shared_ptr<engine::ActionInterval> QLActionMoveTo::makeAction(engine::Node&) {
    return engine::MoveTo::create(getDuration(), pointOf(fields_.relativeLocation));
}

void QLActionJumpBy::readKeys(const engine::ValueMap& map) {
    readPresentPair(map, "delta", fields_.deltaJumpX, fields_.deltaJumpY);
    readFloat(map, "jump_height", fields_.jumpHeight);
    readInt(map, "num_jumps", fields_.numJumps);
}

std::shared_ptr<engine::ActionInterval> QLActionJumpBy::makeAction(engine::Node&) {
    return engine::JumpBy::create(getDuration(), distanceOf({fields_.deltaJumpX, fields_.deltaJumpY}),
                                  jumpHeightOf(fields_.jumpHeight), fields_.numJumps);
}

void QLActionJumpTo::readKeys(const engine::ValueMap& map) {
    engine::Vec2 position{fields_.jumpX, fields_.jumpY};
    readPresentPoint(map, "position", position, XyReading::Twice);
    fields_.jumpX = position.x;
    fields_.jumpY = position.y;
    readFloat(map, "jump_height", fields_.jumpHeight);
    readInt(map, "num_jumps", fields_.numJumps);
}

std::shared_ptr<engine::ActionInterval> QLActionJumpTo::makeAction(engine::Node&) {
    return engine::JumpTo::create(getDuration(), pointOf({fields_.jumpX, fields_.jumpY}),
                                  jumpHeightOf(fields_.jumpHeight), fields_.numJumps);
}

void QLActionRotateBy::readKeys(const engine::ValueMap& map) {
    fields_.angle = parseFloat(requireKey(map, "angle"));
}

std::shared_ptr<engine::ActionInterval> QLActionRotateBy::makeAction(engine::Node&) {
    return engine::RotateBy::create(getDuration(), fields_.angle);
}

void QLActionRotateTo::readKeys(const engine::ValueMap& map) {
    fields_.angle = parseFloat(requireKey(map, "angle"));
}

std::shared_ptr<engine::ActionInterval> QLActionRotateTo::makeAction(engine::Node&) {
    return engine::RotateTo::create(getDuration(), fields_.angle);
}

void QLActionScaleBy::readKeys(const engine::ValueMap& map) {
    readPresentPair(map, "delta", fields_.scaleX, fields_.scaleY);
}

std::shared_ptr<engine::ActionInterval> QLActionScaleBy::makeAction(engine::Node&) {
    return engine::ScaleBy::create(getDuration(), fields_.scaleX, fields_.scaleY);
}

void QLActionScaleTo::readKeys(const engine::ValueMap& map) {
    readPresentPair(map, "scale", fields_.scaleX, fields_.scaleY);
}

std::shared_ptr<engine::ActionInterval> QLActionScaleTo::makeAction(engine::Node&) {
    return engine::ScaleTo::create(getDuration(), fields_.scaleX, fields_.scaleY);
}

void QLActionSkewBy::readKeys(const engine::ValueMap& map) {
    readPresentPair(map, "delta", fields_.deltaSkewX, fields_.deltaSkewY, skewKeys);
}

std::shared_ptr<engine::ActionInterval> QLActionSkewBy::makeAction(engine::Node&) {
    return engine::SkewBy::create(getDuration(), fields_.deltaSkewX, fields_.deltaSkewY);
}

void QLActionSkewTo::readKeys(const engine::ValueMap& map) {
    readPresentPair(map, "skew", fields_.skewX, fields_.skewY, skewKeys);
}

std::shared_ptr<engine::ActionInterval> QLActionSkewTo::makeAction(engine::Node&) {
    return engine::SkewTo::create(getDuration(), fields_.skewX, fields_.skewY);
}

} // namespace quillon
