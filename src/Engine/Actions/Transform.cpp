/*
 * Animates a node's position, scale, rotation and skew as functions of a progress t, where 0 is
 * the start and 1 the end. The actions that go to a value record the node's state in
 * startWithTarget and compute every update from it, so they overwrite what others do to the same
 * property meanwhile. The relative ones work out the whole offset due at t and pass it, with the
 * node's current value, through a helper begun at the start, so that other changes can add up with
 * theirs. Both kinds therefore need startWithTarget, with a node that is not null, before update;
 * CardinalSplineTo alone records nothing, as its points are absolute.
 */
#include "Engine/Actions/Transform.h"

#include "Engine/Actions/Easing.h"
#include "Engine/Scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec2 lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }

Vec2 scaleOf(const Node& node) { return {node.getScaleX(), node.getScaleY()}; }
Vec2 skewOf(const Node& node) { return {node.getSkewX(), node.getSkewY()}; }
void setSkew(Node& node, Vec2 skew) {
    node.setSkewX(skew.x);
    node.setSkewY(skew.y);
}

// The offset of a jump at t: the hops rise and fall as parabolas on top of the straight move.
Vec2 jumpOffset(Vec2 delta, float height, int jumps, float t) {
    // With 2 jumps, t = 0.25 gives 0.5 hops, the top of the first hop, and t = 0.75 the top of the
    // second. A negative count is taken as 0, which leaves the straight move alone.
    const float hops = static_cast<float>(std::max(jumps, 0)) * t;
    const float phase = hops - std::floor(hops);
    // The product phase * (1 - phase) peaks at 0.25, so the factor 4 makes the top of a hop
    // exactly height. At t = 1 the phase is back at 0, so the move ends on delta with no height
    // left over.
    return {delta.x * t, height * 4.0f * phase * (1.0f - phase) + delta.y * t};
}

Vec2 bezierAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    // The two axes are evaluated apart with the same t; p0 and p3 are the ends of the curve, p1
    // and p2 its control points.
    return {easeBezier(t, p0.x, p1.x, p2.x, p3.x), easeBezier(t, p0.y, p1.y, p2.y, p3.y)};
}

} // namespace

// Moves.

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return std::make_shared<MoveBy>(duration, delta);
}

MoveBy::MoveBy(float duration, Vec2 delta) : ActionInterval(duration, propertiesOnly), delta_(delta) {}

std::shared_ptr<Action> MoveBy::clone() const { return withSettings(create(duration_, delta_)); }
std::shared_ptr<Action> MoveBy::reverse() const { return create(duration_, -delta_); }

// Tells position_ where the move begins; without this, update would work from an earlier run's
// value or none.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    position_.begin(target->getPosition());
}

void MoveBy::update(float t) {
    // The offset is the total since the start, not the part since the last update: a delta of 100
    // gives 50 at t = 0.5 and 100 at t = 1.
    if (target_) target_->setPosition(position_.apply(target_->getPosition(), delta_ * t));
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return std::make_shared<MoveTo>(duration, position);
}

MoveTo::MoveTo(float duration, Vec2 position) : ActionInterval(duration, propertiesOnly), end_(position) {}

std::shared_ptr<Action> MoveTo::clone() const { return withSettings(create(duration_, end_)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken at each start, so the same action can run again from wherever the node then stands.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

// Scales.

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return std::make_shared<ScaleBy>(duration, factorX, factorY);
}

ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ActionInterval(duration, propertiesOnly), factor_(factorX, factorY) {}

std::shared_ptr<Action> ScaleBy::clone() const {
    return withSettings(create(duration_, factor_.x, factor_.y));
}
// Reciprocal factors undo the scale when run after the original: a factor of 4 takes 1 to 4, and
// 0.25 takes 4 back to 1. Both factors have to be non-zero for the reciprocals to be finite.
std::shared_ptr<Action> ScaleBy::reverse() const {
    return create(duration_, 1.0f / factor_.x, 1.0f / factor_.y);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Vec2 start = scaleOf(*target);
    // The change that the factors make to the scale the node has now; it adds to what others change.
    delta_ = {start.x * factor_.x - start.x, start.y * factor_.y - start.y};
    // A node at scale 2 with factor 1.5 gets a delta of 1, so halfway through the offset is 0.5
    // and the scale 2.5 if nothing else changes it. The growth is linear in t, not a repeated
    // multiplication.
    scale_.begin(start);
}

void ScaleBy::update(float t) {
    if (!target_) return;
    const Vec2 scale = scale_.apply(scaleOf(*target_), delta_ * t);
    target_->setScale(scale.x, scale.y);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration, propertiesOnly), end_(scaleX, scaleY) {}

std::shared_ptr<Action> ScaleTo::clone() const { return withSettings(create(duration_, end_.x, end_.y)); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both axes are recorded, so a node with unequal scales reaches the end values on each axis at
    // the same time.
    start_ = scaleOf(*target);
}

void ScaleTo::update(float t) {
    if (!target_) return;
    const Vec2 scale = lerp(start_, end_, t);
    target_->setScale(scale.x, scale.y);
}

// Rotations.

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
}

RotateBy::RotateBy(float duration, float degrees)
    : ActionInterval(duration, propertiesOnly), angle_(degrees) {}

std::shared_ptr<Action> RotateBy::clone() const { return withSettings(create(duration_, angle_)); }
std::shared_ptr<Action> RotateBy::reverse() const { return create(duration_, -angle_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    rotation_.begin(target->getRotation());
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(rotation_.apply(target_->getRotation(), angle_ * t));
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::make_shared<RotateTo>(duration, degrees);
}

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration, propertiesOnly), end_(degrees) {}

std::shared_ptr<Action> RotateTo::clone() const { return withSettings(create(duration_, end_)); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Picks the shorter way round. The remainder lies strictly between -360 and 360, so one
    // correction is enough to bring it within -180..180. From 350 to 10 the difference is -340,
    // which becomes a turn of 20, and start_ is then -10. An exact half turn keeps the sign of the
    // difference.
    float turn = std::fmod(end_ - target->getRotation(), 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    turn_ = turn;
    // The start is the node's angle give or take whole turns, chosen so that the turn ends on the angle
    // asked for rather than on one a turn away from it.
    start_ = end_ - turn;
}

void RotateTo::update(float t) {
    // The end angle is set directly at t = 1, because start_ + turn_ can miss it by a rounding
    // error.
    if (target_) target_->setRotation(t == 1.0f ? end_ : start_ + turn_ * t);
}

// Skews.

std::shared_ptr<SkewBy> SkewBy::create(float duration, float deltaX, float deltaY) {
    return std::make_shared<SkewBy>(duration, deltaX, deltaY);
}

SkewBy::SkewBy(float duration, float deltaX, float deltaY)
    : ActionInterval(duration, propertiesOnly), delta_(deltaX, deltaY) {}

std::shared_ptr<Action> SkewBy::clone() const { return withSettings(create(duration_, delta_.x, delta_.y)); }
std::shared_ptr<Action> SkewBy::reverse() const { return create(duration_, -delta_.x, -delta_.y); }

void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Skew has two separate setters on the node, but it is tracked as one vector, so both axes
    // share one offset.
    skew_.begin(skewOf(*target));
}

void SkewBy::update(float t) {
    if (target_) setSkew(*target_, skew_.apply(skewOf(*target_), delta_ * t));
}

std::shared_ptr<SkewTo> SkewTo::create(float duration, float skewX, float skewY) {
    return std::make_shared<SkewTo>(duration, skewX, skewY);
}

SkewTo::SkewTo(float duration, float skewX, float skewY)
    : ActionInterval(duration, propertiesOnly), end_(skewX, skewY) {}

std::shared_ptr<Action> SkewTo::clone() const { return withSettings(create(duration_, end_.x, end_.y)); }

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read as a pair here and written as a pair by setSkew, so update touches both axes even if
    // only one is meant to change.
    start_ = skewOf(*target);
}

void SkewTo::update(float t) {
    if (target_) setSkew(*target_, lerp(start_, end_, t));
}

// Jumps.

std::shared_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return std::make_shared<JumpBy>(duration, delta, height, jumps);
}

JumpBy::JumpBy(float duration, Vec2 delta, float height, int jumps)
    : ActionInterval(duration, propertiesOnly), delta_(delta), height_(height), jumps_(jumps) {}

std::shared_ptr<Action> JumpBy::clone() const {
    return withSettings(create(duration_, delta_, height_, jumps_));
}
// Only the straight part is turned round; the height keeps its sign, so the way back hops upwards
// too.
std::shared_ptr<Action> JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    position_.begin(target->getPosition());
}

void JumpBy::update(float t) {
    if (target_) {
        // The hop is part of the offset, so it is also measured from the start: the height of an
        // earlier update must not be added again.
        target_->setPosition(position_.apply(target_->getPosition(), jumpOffset(delta_, height_, jumps_, t)));
    }
}

std::shared_ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return std::make_shared<JumpTo>(duration, position, height, jumps);
}

JumpTo::JumpTo(float duration, Vec2 position, float height, int jumps)
    : ActionInterval(duration, propertiesOnly), end_(position), height_(height), jumps_(jumps) {}

std::shared_ptr<Action> JumpTo::clone() const {
    return withSettings(create(duration_, end_, height_, jumps_));
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float t) {
    // The distance is not known until the start is recorded, so it is derived here from end_ and
    // start_. The hops come on top of the straight line between them, even if the end lies higher
    // or lower than the start.
    if (target_) target_->setPosition(start_ + jumpOffset(end_ - start_, height_, jumps_, t));
}

// Bezier paths.

std::shared_ptr<BezierBy> BezierBy::create(float duration, BezierPath path) {
    return std::make_shared<BezierBy>(duration, path);
}

BezierBy::BezierBy(float duration, BezierPath path) : ActionInterval(duration, propertiesOnly), path_(path) {}

std::shared_ptr<Action> BezierBy::clone() const { return withSettings(create(duration_, path_)); }

std::shared_ptr<Action> BezierBy::reverse() const {
    // The same curve walked backwards: the control points swap places, and everything is measured
    // from the old end, which is the new origin. With x values 10, 40 and 50 for the controls and
    // the end, the reverse has -10, -40 and -50.
    return create(duration_, {path_.control2 - path_.end, path_.control1 - path_.end, -path_.end});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    position_.begin(target->getPosition());
}

void BezierBy::update(float t) {
    if (!target_) return;
    // The path's points are offsets from where the node starts, so the curve begins at zero.
    const Vec2 offset = bezierAt({}, path_.control1, path_.control2, path_.end, t);
    target_->setPosition(position_.apply(target_->getPosition(), offset));
}

std::shared_ptr<BezierTo> BezierTo::create(float duration, BezierPath path) {
    return std::make_shared<BezierTo>(duration, path);
}

BezierTo::BezierTo(float duration, BezierPath path) : ActionInterval(duration, propertiesOnly), path_(path) {}

std::shared_ptr<Action> BezierTo::clone() const { return withSettings(create(duration_, path_)); }

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierTo::update(float t) {
    // Here the path's points are absolute positions in the node's parent; only the first point of
    // the curve comes from the node, so its shape depends on where the node stood at the start.
    if (target_) target_->setPosition(bezierAt(start_, path_.control1, path_.control2, path_.end, t));
}

// Cardinal splines.

Vec2 cardinalSplineAt(const std::vector<Vec2>& points, float tension, float t) {
    // No points give the zero vector and a single point is the answer for any t. Past these checks
    // there are at least two points, which keeps last - 1 from wrapping below zero.
    if (points.empty()) return {};
    if (points.size() == 1) return points.front();
    // Which segment, and where in it; beyond either end the end segments carry on.
    const std::size_t last = points.size() - 1;
    // A NaN would pass through floor and clamp, and converting it to an integer is undefined, so
    // it counts as the start.
    const float along = std::isnan(t) ? 0.0f : t * static_cast<float>(last);
    // Each segment takes an equal share of t, however long it is. With 5 points, t = 0.6 gives
    // 2.4, so segment 2 and u = 0.4. At t = 1 the floor is 4, but the clamp holds the segment at 3
    // and u becomes 1, which is the last point.
    const std::size_t segment =
        static_cast<std::size_t>(std::clamp(std::floor(along), 0.0f, static_cast<float>(last - 1)));
    const float u = along - static_cast<float>(segment);
    // The curve between p1 and p2 also needs a neighbour on either side. The first and last
    // segments lack one, so the end point stands in for it, and all indices stay within the
    // vector.
    const Vec2 p0 = points[segment == 0 ? 0 : segment - 1];
    const Vec2 p1 = points[segment];
    const Vec2 p2 = points[segment + 1];
    const Vec2 p3 = points[std::min(segment + 2, last)];
    // Scales the tangents at the points: tension 0 gives 0.5, a Catmull-Rom spline, and tension 1
    // gives 0, which makes the path straight between points.
    const float s = (1.0f - tension) / 2.0f;
    const float u2 = u * u, u3 = u2 * u;
    // The weights add up to 1 for any u, so shifting all points shifts the curve by the same
    // amount. At u = 0 only b2 is left and at u = 1 only b3, so the curve passes through each
    // point and the segments join there.
    const float b1 = s * (-u3 + 2.0f * u2 - u);
    const float b2 = s * (-u3 + u2) + (2.0f * u3 - 3.0f * u2 + 1.0f);
    const float b3 = s * (u3 - 2.0f * u2 + u) + (-2.0f * u3 + 3.0f * u2);
    const float b4 = s * (u3 - u2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

std::shared_ptr<CardinalSplineTo> CardinalSplineTo::create(float duration, std::vector<Vec2> points,
                                                           float tension) {
    return std::make_shared<CardinalSplineTo>(duration, std::move(points), tension);
}

CardinalSplineTo::CardinalSplineTo(float duration, std::vector<Vec2> points, float tension)
    : ActionInterval(duration, propertiesOnly), points_(std::move(points)), tension_(tension) {}

std::shared_ptr<Action> CardinalSplineTo::clone() const {
    return withSettings(create(duration_, points_, tension_));
}

// The points are absolute, so reversing their order is enough; the node begins at the former last
// point.
std::shared_ptr<Action> CardinalSplineTo::reverse() const {
    return create(duration_, {points_.rbegin(), points_.rend()}, tension_);
}

void CardinalSplineTo::update(float t) {
    // The node's own position plays no part, so the first update at t = 0 puts it on the first
    // point at once. Without points it stays where it is.
    if (target_ && !points_.empty()) target_->setPosition(cardinalSplineAt(points_, tension_, t));
}

std::shared_ptr<CardinalSplineBy> CardinalSplineBy::create(float duration, std::vector<Vec2> points,
                                                           float tension) {
    return std::make_shared<CardinalSplineBy>(duration, std::move(points), tension);
}

CardinalSplineBy::CardinalSplineBy(float duration, std::vector<Vec2> points, float tension)
    : ActionInterval(duration, propertiesOnly), points_(std::move(points)), tension_(tension) {}

std::shared_ptr<Action> CardinalSplineBy::clone() const {
    return withSettings(create(duration_, points_, tension_));
}

// The points are offsets, so besides being turned round they are measured anew from the old end,
// which makes the first one zero. Offsets of 0, 10 and 30 become 0, -20 and -30. An empty list
// stays empty, and the check keeps back() from being called on it.
std::shared_ptr<Action> CardinalSplineBy::reverse() const {
    std::vector<Vec2> back;
    back.reserve(points_.size());
    const Vec2 end = points_.empty() ? Vec2{} : points_.back();
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        back.push_back(*it - end);
    return create(duration_, std::move(back), tension_);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    position_.begin(target->getPosition());
}

void CardinalSplineBy::update(float t) {
    if (!target_ || points_.empty()) return;
    // The spline's value is used as the offset as it stands, without taking off the first point,
    // so at t = 0 the offset equals points_[0].
    target_->setPosition(position_.apply(target_->getPosition(), cardinalSplineAt(points_, tension_, t)));
}

} // namespace engine
