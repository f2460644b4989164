/*
 * Builds the engine actions that move a node along a Bezier curve or a spline. The read functions
 * fill the point fields from the action's map, and the make functions turn them into positions and
 * create the action with the build's duration. The "By" kinds convert points as offsets, the "To"
 * kinds as places on the stage.
 */
#include "Model/Actions/QLActionPath.h"

#include "Engine/Actions/Transform.h"
#include "Engine/Scene/Node.h"
#include "Model/Actions/PointMap.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {

// With `offsets` x is a fraction of the stage width and y of the window height; otherwise the point is
// one of the stage.
engine::BezierPath bezierPath(const BezierPoints& fields, const RunningBook& book, bool offsets) {
    // The order matters: both control points come first and the end point last.
    return {book.getAbsolutePosition(fields.getControlPointOne(), offsets),
            book.getAbsolutePosition(fields.getControlPointTwo(), offsets),
            book.getAbsolutePosition(fields.getEndPoint(), offsets)};
}

} // namespace

void BezierPoints::read(BezierPoints& fields, const engine::ValueMap& map) {
    const auto config = map.find("bezier_config");
    // Without "bezier_config" the fields keep their values; within it, each point that is left out
    // keeps its own.
    if (config == map.end()) return;
    const engine::ValueMap points = parseValueMap(config->second);
    const std::pair<const char*, engine::Vec2*> parts[] = {{"control_one", &fields.controlPointOne},
                                                           {"control_two", &fields.controlPointTwo},
                                                           {"end_point", &fields.endPoint}};
    for (const auto& [key, point] : parts) {
        const auto found = points.find(key);
        if (found != points.end()) readPointMap(parseValueMap(found->second), *point, XyReading::Once);
    }
}

std::shared_ptr<engine::ActionInterval> BezierBy::make(const BezierBy& fields, const TimedBuild& build) {
    return engine::BezierBy::create(build.duration, bezierPath(fields, build.book, true));
}

std::shared_ptr<engine::ActionInterval> BezierTo::make(const BezierTo& fields, const TimedBuild& build) {
    return engine::BezierTo::create(build.duration, bezierPath(fields, build.book, false));
}

void SplinePoints::read(SplinePoints& fields, const engine::ValueMap& map) {
    // The entries are stored unparsed and become points only when the path is built.
    readValueVector(map, "control_points", fields.controlPoints);
    readFloat(map, "tension", fields.tension);
}

std::vector<engine::Vec2> SplinePoints::pathFrom(const RunningBook& book, engine::Vec2 start,
                                                 bool offsets) const {
    // The start comes first, so three control points give a path of four.
    std::vector<engine::Vec2> path{start};
    path.reserve(controlPoints.size() + 1);
    for (const engine::Value& entry : controlPoints) {
        // A fresh point for each entry, so coordinates missing from one are not taken over from
        // the entry before.
        engine::Vec2 point;
        readPointMap(parseValueMap(entry), point, XyReading::Once);
        path.push_back(book.getAbsolutePosition(point, offsets));
    }
    return path;
}

std::shared_ptr<engine::ActionInterval> CatmullRomBy::make(const CatmullRomBy& fields,
                                                           const TimedBuild& build) {
    // A path of the start alone leads nowhere, so no action is made.
    if (fields.controlPoints.empty()) return nullptr;
    // Offsets are counted from the node, so the path starts at (0, 0).
    return engine::CardinalSplineBy::create(build.duration, fields.pathFrom(build.book, {}, true),
                                            fields.tension);
}

std::shared_ptr<engine::ActionInterval> CatmullRomTo::make(const CatmullRomTo& fields,
                                                           const TimedBuild& build) {
    if (fields.controlPoints.empty()) return nullptr;
    // The path starts where the node stands when the action is built, not when it later begins to
    // run.
    return engine::CardinalSplineTo::create(
        build.duration, fields.pathFrom(build.book, build.node.getPosition(), false), fields.tension);
}

} // namespace quillon
