#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"
#include "Model/Actions/QLIntervalAction.h"

// The timed actions that carry a node along a curve: a cubic Bezier curve of two control points and an
// end point, or a cardinal spline through a list of points. The "by" kinds take their points as offsets
// from where the node stands when the motion starts (x a fraction of the stage width, y of the window
// height), the "to" kinds as points of the stage.
namespace quillon {

struct BezierFields {
    engine::Vec2 controlPointOne;
    engine::Vec2 controlPointTwo;
    engine::Vec2 endPoint;
};

// "bezier_config" {"control_one", "control_two", "end_point"}, each a point map {"x", "y", "xy"}; every
// part is optional, and a point keeps what it held at the last run. The points stay in stage fractions
// until the engine action is made.
class QLBezierAction : public QLIntervalKind<BezierFields, transformActionFlag> {
public:
    engine::Vec2 getControlPointOne() const { return fields_.controlPointOne; }
    void setControlPointOne(engine::Vec2 point) { fields_.controlPointOne = point; }
    engine::Vec2 getControlPointTwo() const { return fields_.controlPointTwo; }
    void setControlPointTwo(engine::Vec2 point) { fields_.controlPointTwo = point; }
    engine::Vec2 getEndPoint() const { return fields_.endPoint; }
    void setEndPoint(engine::Vec2 point) { fields_.endPoint = point; }

protected:
    void readKeys(const engine::ValueMap& map) override;
};

// "bezier_by": the curve through p0, p0 + control one, p0 + control two and p0 + end point, p0 being the
// node's position when the motion starts.
class QLActionBezierBy : public QLBezierAction {
public:
    QLActionBezierBy() = default;
    explicit QLActionBezierBy(const engine::ValueMap& map) { initWithValueMap(map); }

protected:
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

// "bezier_to": the curve from the node's position through the two control points to the end point.
class QLActionBezierTo : public QLBezierAction {
public:
    QLActionBezierTo() = default;
    explicit QLActionBezierTo(const engine::ValueMap& map) { initWithValueMap(map); }

protected:
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

struct SplineFields {
    engine::ValueVector controlPoints;
    float tension = 0.5f;
};

// "control_points", a list of point maps, and "tension" (0.5 unless given), both read afresh at every
// run; without points nothing is built. The path has one point more than the list: the start comes
// first.
class QLSplineAction : public QLIntervalKind<SplineFields, transformActionFlag> {
public:
    engine::ValueVector getControlPoints() const { return fields_.controlPoints; }
    void setControlPoints(engine::ValueVector points) { fields_.controlPoints = std::move(points); }
    float getTension() const { return fields_.tension; }
    void setTension(float tension) { fields_.tension = tension; }

protected:
    void beginBuild() override { fields_ = {}; }
    void readKeys(const engine::ValueMap& map) override;
    // The path in window points: `start`, then every control point converted.
    std::vector<engine::Vec2> pathFrom(engine::Vec2 start, bool offsets) const;
};

// "catmullrom_by": every point an offset from the node's position when the motion starts.
class QLActionCatmullRomBy : public QLSplineAction {
public:
    QLActionCatmullRomBy() = default;
    explicit QLActionCatmullRomBy(const engine::ValueMap& map) { initWithValueMap(map); }

protected:
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

// "catmullrom_to": points of the stage, after the position that the given node has when the action is
// built (not when its motion starts, after the delay).
class QLActionCatmullRomTo : public QLSplineAction {
public:
    QLActionCatmullRomTo() = default;
    explicit QLActionCatmullRomTo(const engine::ValueMap& map) { initWithValueMap(map); }

protected:
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

} // namespace quillon
