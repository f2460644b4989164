/*
 * Reads up to four points of an edge from nested point maps and builds a Box2D edge from them. The
 * two end points have usable defaults, while each ghost point counts only when its flag is set.
 * Parsing sets a flag together with its point; code that uses the setters must set both.
 */
#include "Model/Physics/QLEdgeShape.h"

#include "Model/Actions/PointMap.h"
#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Physics/PhysicsChecks.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLEdgeShape::~QLEdgeShape() { QLEdgeShape::setup(); }

void QLEdgeShape::cleanup() {
    QLShape::cleanup();
    setup();
}

void QLEdgeShape::setup() {
    QLShape::setup();
    edge_ = {};
}

b2Vec2 QLEdgeShape::getWorldPointFromMap(const engine::ValueMap& map) const {
    engine::Vec2 point;
    readPointMap(map, point, XyReading::Once);
    return physicsunits::shapePoint(book(), point);
}

bool QLEdgeShape::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLShape::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        edge_ = {};
        engine::ValueMap point;
        if (readValueMap(map, "vertex_0", point)) {
            edge_.vertex0 = getWorldPointFromMap(point);
            // The flag, not the coordinates, decides whether the ghost point exists, since its
            // default of (-2, 0) is a valid point too.
            edge_.hasVertex0 = true;
        }
        if (readValueMap(map, "vertex_1", point)) edge_.vertex1 = getWorldPointFromMap(point);
        if (readValueMap(map, "vertex_2", point)) edge_.vertex2 = getWorldPointFromMap(point);
        if (readValueMap(map, "vertex_3", point)) {
            edge_.vertex3 = getWorldPointFromMap(point);
            edge_.hasVertex3 = true;
        }
    });
    if (!read) cleanup();
    return read;
}

b2Shape* QLEdgeShape::getShape(float, float) {
    // A ghost point is checked only while its flag is set, so an unused value cannot get the whole
    // edge refused.
    if (!physics::checkEdge(edge_.vertex1, edge_.vertex2) ||
        (edge_.hasVertex0 && !physics::checkPoint("vertex_0", edge_.vertex0)) ||
        (edge_.hasVertex3 && !physics::checkPoint("vertex_3", edge_.vertex3)))
        return refuse();
    // A null pointer stands for a ghost point that is not in use.
    auto edge = std::make_unique<b2EdgeShape>(physics::makeEdge(edge_.vertex1, edge_.vertex2,
                                                                edge_.hasVertex0 ? &edge_.vertex0 : nullptr,
                                                                edge_.hasVertex3 ? &edge_.vertex3 : nullptr));
    return keep(std::move(edge));
}

} // namespace quillon
