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
engine::Vec2 inWindow(engine::Vec2 fraction, bool offsets) {
    return runningBook().getAbsolutePosition(fraction, offsets);
}

engine::BezierPath bezierPath(const BezierFields& fields, bool offsets) {
    return {inWindow(fields.controlPointOne, offsets), inWindow(fields.controlPointTwo, offsets),
            inWindow(fields.endPoint, offsets)};
}

} // namespace

void QLBezierAction::readKeys(const engine::ValueMap& map) {
    const auto config = map.find("bezier_config");
    if (config == map.end()) return;
    const engine::ValueMap points = parseValueMap(config->second);
    const std::pair<const char*, engine::Vec2*> parts[] = {{"control_one", &fields_.controlPointOne},
                                                           {"control_two", &fields_.controlPointTwo},
                                                           {"end_point", &fields_.endPoint}};
    for (const auto& [key, point] : parts) {
        const auto found = points.find(key);
        if (found != points.end()) readPointMap(parseValueMap(found->second), *point, XyReading::Once);
    }
}

std::shared_ptr<engine::ActionInterval> QLActionBezierBy::makeAction(engine::Node&) {
    return engine::BezierBy::create(getDuration(), bezierPath(fields_, true));
}

std::shared_ptr<engine::ActionInterval> QLActionBezierTo::makeAction(engine::Node&) {
    return engine::BezierTo::create(getDuration(), bezierPath(fields_, false));
}

void QLSplineAction::readKeys(const engine::ValueMap& map) {
    readValueVector(map, "control_points", fields_.controlPoints);
    readFloat(map, "tension", fields_.tension);
}

std::vector<engine::Vec2> QLSplineAction::pathFrom(engine::Vec2 start, bool offsets) const {
    std::vector<engine::Vec2> path{start};
    path.reserve(fields_.controlPoints.size() + 1);
    for (const engine::Value& entry : fields_.controlPoints) {
        engine::Vec2 point;
        readPointMap(parseValueMap(entry), point, XyReading::Once);
        path.push_back(inWindow(point, offsets));
    }
    return path;
}

std::shared_ptr<engine::ActionInterval> QLActionCatmullRomBy::makeAction(engine::Node&) {
    if (fields_.controlPoints.empty()) return nullptr;
    return engine::CardinalSplineBy::create(getDuration(), pathFrom({}, true), fields_.tension);
}

std::shared_ptr<engine::ActionInterval> QLActionCatmullRomTo::makeAction(engine::Node& node) {
    if (fields_.controlPoints.empty()) return nullptr;
    return engine::CardinalSplineTo::create(getDuration(), pathFrom(node.getPosition(), false),
                                            fields_.tension);
}

} // namespace quillon
