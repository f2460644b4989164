#pragma once

#include "Engine/Actions/ActionInterval.h"
#include "Engine/Core/Geometry.h"

#include <memory>
#include <vector>

namespace engine {

// How a relative action adds up with others that change the same property of its node: it remembers
// the value it set last, takes whatever changed since as the work of others, and keeps that change.
// Two moves by on one node therefore both apply their full deltas.
template <class T> class RelativeValue {
public:
    void begin(T current) { start_ = previous_ = current; }
    // The value to set now: the start, plus what others did meanwhile, plus this action's own offset.
    T apply(T current, T offset) {
        start_ += current - previous_;
        previous_ = start_ + offset;
        return previous_;
    }

private:
    T start_{};
    T previous_{};
};

// Moves by a delta; relative, adds up with other relative moves.
class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Vec2 getDelta() const { return delta_; }

private:
    Vec2 delta_;
    RelativeValue<Vec2> position_;
};

// Moves to a position from wherever the node is when the move starts.
class MoveTo : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Vec2 getEndPosition() const { return end_; }

private:
    Vec2 end_;
    Vec2 start_;
};

// Multiplies the scale by factors; relative, adds up.
class ScaleBy : public ActionInterval {
public:
    static std::shared_ptr<ScaleBy> create(float duration, float factor);
    static std::shared_ptr<ScaleBy> create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float getFactorX() const { return factor_.x; }
    float getFactorY() const { return factor_.y; }

private:
    Vec2 factor_;
    Vec2 delta_;
    RelativeValue<Vec2> scale_;
};

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float getEndScaleX() const { return end_.x; }
    float getEndScaleY() const { return end_.y; }

private:
    Vec2 end_;
    Vec2 start_;
};

// Turns by an angle in degrees, clockwise; relative, adds up.
class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float getAngle() const { return angle_; }

private:
    float angle_;
    RelativeValue<float> rotation_;
};

// Turns to an angle the shorter way: from 350 to 10 it turns by +20. The node ends on the angle itself.
class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float getAngle() const { return end_; }

private:
    float end_;
    float start_ = 0.0f;
    float turn_ = 0.0f;
};

// Slants by angles in degrees; relative, adds up.
class SkewBy : public ActionInterval {
public:
    static std::shared_ptr<SkewBy> create(float duration, float deltaX, float deltaY);
    SkewBy(float duration, float deltaX, float deltaY);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float getDeltaX() const { return delta_.x; }
    float getDeltaY() const { return delta_.y; }

private:
    Vec2 delta_;
    RelativeValue<Vec2> skew_;
};

class SkewTo : public ActionInterval {
public:
    static std::shared_ptr<SkewTo> create(float duration, float skewX, float skewY);
    SkewTo(float duration, float skewX, float skewY);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float getEndSkewX() const { return end_.x; }
    float getEndSkewY() const { return end_.y; }

private:
    Vec2 end_;
    Vec2 start_;
};

// Hops a number of times, each hop a parabola of the given height, while it moves by a delta; relative,
// adds up.
class JumpBy : public ActionInterval {
public:
    static std::shared_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    JumpBy(float duration, Vec2 delta, float height, int jumps);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Vec2 getDelta() const { return delta_; }
    float getHeight() const { return height_; }
    int getJumps() const { return jumps_; }

private:
    Vec2 delta_;
    float height_;
    int jumps_;
    RelativeValue<Vec2> position_;
};

class JumpTo : public ActionInterval {
public:
    static std::shared_ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    JumpTo(float duration, Vec2 position, float height, int jumps);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Vec2 getEndPosition() const { return end_; }
    float getHeight() const { return height_; }
    int getJumps() const { return jumps_; }

private:
    Vec2 end_;
    float height_;
    int jumps_;
    Vec2 start_;
};

// A cubic Bezier path: two control points and an end point. For BezierBy they are offsets from the
// node's position when the motion starts; for BezierTo positions.
struct BezierPath {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};

class BezierBy : public ActionInterval {
public:
    static std::shared_ptr<BezierBy> create(float duration, BezierPath path);
    BezierBy(float duration, BezierPath path);
    std::shared_ptr<Action> clone() const override;
    // The same curve from its end back to its start, relative to where the node stands then.
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const BezierPath& getPath() const { return path_; }

private:
    BezierPath path_;
    RelativeValue<Vec2> position_;
};

class BezierTo : public ActionInterval {
public:
    static std::shared_ptr<BezierTo> create(float duration, BezierPath path);
    BezierTo(float duration, BezierPath path);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const BezierPath& getPath() const { return path_; }

private:
    BezierPath path_;
    Vec2 start_;
};

// The point at t (0..1 over the whole list, each segment an equal share) of the cardinal spline
// through the points. A higher tension tightens the curve; at 1 it comes to rest at every point.
Vec2 cardinalSplineAt(const std::vector<Vec2>& points, float tension, float t);

// Follows a cardinal spline through points in the window (or in the node's parent); the node is on
// the first point when the motion starts.
class CardinalSplineTo : public ActionInterval {
public:
    static std::shared_ptr<CardinalSplineTo> create(float duration, std::vector<Vec2> points, float tension);
    CardinalSplineTo(float duration, std::vector<Vec2> points, float tension);
    std::shared_ptr<Action> clone() const override;
    // The same points in the opposite order.
    std::shared_ptr<Action> reverse() const override;
    void update(float t) override;
    const std::vector<Vec2>& getPoints() const { return points_; }
    float getTension() const { return tension_; }

private:
    std::vector<Vec2> points_;
    float tension_;
};

// The same with points that are offsets from the node's position when the motion starts; relative,
// adds up.
class CardinalSplineBy : public ActionInterval {
public:
    static std::shared_ptr<CardinalSplineBy> create(float duration, std::vector<Vec2> points, float tension);
    CardinalSplineBy(float duration, std::vector<Vec2> points, float tension);
    std::shared_ptr<Action> clone() const override;
    // The path back from its end: the offsets in the opposite order, taken from the last point.
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const std::vector<Vec2>& getPoints() const { return points_; }
    float getTension() const { return tension_; }

private:
    std::vector<Vec2> points_;
    float tension_;
    RelativeValue<Vec2> position_;
};

// The Catmull-Rom paths are the cardinal splines of tension 0.5.
inline constexpr float catmullRomTension = 0.5f;
struct CatmullRomTo {
    static std::shared_ptr<CardinalSplineTo> create(float duration, std::vector<Vec2> points) {
        return CardinalSplineTo::create(duration, std::move(points), catmullRomTension);
    }
};
struct CatmullRomBy {
    static std::shared_ptr<CardinalSplineBy> create(float duration, std::vector<Vec2> points) {
        return CardinalSplineBy::create(duration, std::move(points), catmullRomTension);
    }
};

} // namespace engine
