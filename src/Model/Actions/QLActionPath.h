#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"
#include "Model/Actions/QLIntervalAction.h"

#include <vector>

// The timed actions that carry a node along a curve: a cubic Bezier curve of two control points and an
// end point, or a cardinal spline through a list of points. The "by" kinds take their points as offsets
// from where the node stands when the motion starts (x a fraction of the stage width, y of the window
// height), the "to" kinds as points of the stage.
namespace quillon {

// "bezier_config" {"control_one", "control_two", "end_point"}, each a point map {"x", "y", "xy"}; every
// part is optional, and a point keeps what it held at the last run. The points stay in stage fractions
// until the engine action is made.
struct BezierPoints {
    static constexpr unsigned flag = transformActionFlag;
    engine::Vec2 getControlPointOne() const { return controlPointOne; }
    void setControlPointOne(engine::Vec2 point) { controlPointOne = point; }
    engine::Vec2 getControlPointTwo() const { return controlPointTwo; }
    void setControlPointTwo(engine::Vec2 point) { controlPointTwo = point; }
    engine::Vec2 getEndPoint() const { return endPoint; }
    void setEndPoint(engine::Vec2 point) { endPoint = point; }
    static void read(BezierPoints& fields, const engine::ValueMap& map);

protected:
    engine::Vec2 controlPointOne;
    engine::Vec2 controlPointTwo;
    engine::Vec2 endPoint;
};

// "bezier_by": the curve through p0, p0 + control one, p0 + control two and p0 + end point, p0 being the
// node's position when the motion starts.
struct BezierBy : BezierPoints {
    static std::shared_ptr<engine::ActionInterval> make(const BezierBy& fields, const TimedBuild& build);
};
using QLActionBezierBy = TimedKind<BezierBy>;

// "bezier_to": the curve from the node's position through the two control points to the end point.
struct BezierTo : BezierPoints {
    static std::shared_ptr<engine::ActionInterval> make(const BezierTo& fields, const TimedBuild& build);
};
using QLActionBezierTo = TimedKind<BezierTo>;

// "control_points", a list of point maps, and "tension" (0.5 unless given), both read afresh at every
// run; without points nothing is built. The path has one point more than the list: the start comes
// first.
struct SplinePoints {
    static constexpr unsigned flag = transformActionFlag;
    static constexpr bool freshEachBuild = true;
    engine::ValueVector getControlPoints() const { return controlPoints; }
    void setControlPoints(engine::ValueVector points) { controlPoints = std::move(points); }
    float getTension() const { return tension; }
    void setTension(float value) { tension = value; }
    static void read(SplinePoints& fields, const engine::ValueMap& map);

protected:
    // The path in window points: `start`, then every control point converted.
    std::vector<engine::Vec2> pathFrom(const RunningBook& book, engine::Vec2 start, bool offsets) const;

    engine::ValueVector controlPoints;
    float tension = 0.5f;
};

// "catmullrom_by": every point an offset from the node's position when the motion starts.
struct CatmullRomBy : SplinePoints {
    static std::shared_ptr<engine::ActionInterval> make(const CatmullRomBy& fields, const TimedBuild& build);
};
using QLActionCatmullRomBy = TimedKind<CatmullRomBy>;

// "catmullrom_to": points of the stage, after the position that the given node has when the action is
// built (not when its motion starts, after the delay).
struct CatmullRomTo : SplinePoints {
    static std::shared_ptr<engine::ActionInterval> make(const CatmullRomTo& fields, const TimedBuild& build);
};
using QLActionCatmullRomTo = TimedKind<CatmullRomTo>;

} // namespace quillon
