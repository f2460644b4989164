/*
 * Builds a Box2D chain from a list of point maps. Parsing keeps the maps as they are; each build
 * converts them for the current stage, drops a repeated end point, checks the rest and only then
 * makes the shape. The width and height passed in play no part.
 */
#include "Model/Physics/QLChainShape.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Physics/PhysicsChecks.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLChainShape::~QLChainShape() { QLChainShape::setup(); }

void QLChainShape::cleanup() {
    QLShape::cleanup();
    setup();
}

void QLChainShape::setup() {
    QLShape::setup();
    chain_ = {};
}

bool QLChainShape::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLShape::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        chain_ = {};
        readValueVector(map, "vertices", chain_.vertices);
        readBool(map, "is_loop", chain_.isLoop);
    });
    if (!read) cleanup();
    return read;
}

b2Shape* QLChainShape::getShape(float, float) {
    // With "is_loop", the four points A, B, C, A shrink to three, the fewest a Box2D loop takes;
    // A, B, A is left as it is for the check.
    std::vector<b2Vec2> points = physicsunits::shapePoints(book(), chain_.vertices);
    // A loop that repeats its first point at its end is closed twice; the repeat goes.
    if (chain_.isLoop && points.size() > 3 &&
        b2DistanceSquared(points.front(), points.back()) <=
            physics::chainPointDistance * physics::chainPointDistance)
        points.pop_back();
    if (!physics::checkChain(points, chain_.isLoop)) return refuse();
    auto chain = std::make_unique<b2ChainShape>();
    physics::makeChain(*chain, points, chain_.isLoop);
    return keep(std::move(chain));
}

} // namespace quillon
