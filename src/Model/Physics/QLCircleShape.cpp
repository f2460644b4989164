/*
 * Reads a circle's centre and radius through the book's unit conversion, then checks them and
 * makes a fresh Box2D circle at each build.
 */
#include "Model/Physics/QLCircleShape.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/PhysicsChecks.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLCircleShape::~QLCircleShape() { QLCircleShape::setup(); }

void QLCircleShape::cleanup() {
    QLShape::cleanup();
    setup();
}

void QLCircleShape::setup() {
    QLShape::setup();
    circle_ = {};
}

bool QLCircleShape::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLShape::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        circle_ = {};
        if (const auto position = physicsunits::pointAt(map, "position"))
            circle_.position = physicsunits::shapePoint(book(), *position);
        // The number is read raw and then converted in place; when readFloat reports nothing read,
        // the conversion is skipped, so the unset mark is not scaled as if it were a length.
        if (readFloat(map, "radius", circle_.radius))
            circle_.radius = physicsunits::stageLength(book(), circle_.radius);
    });
    if (!read) cleanup();
    return read;
}

b2Shape* QLCircleShape::getShape(float width, float) {
    // A width of 64 points gives 32 / pointsPerMetre. The result stays in a local, so the field
    // remains unset and a later build with another width gets its own radius.
    const float radius = circle_.radius == unsetPhysicsValue
                             ? static_cast<float>(static_cast<double>(width) * 0.5 / pointsPerMetre)
                             : circle_.radius;
    if (!physics::checkSize("radius", radius) || !physics::checkPoint("position", circle_.position))
        return refuse();
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_p = circle_.position;
    circle->m_radius = radius;
    return keep(std::move(circle));
}

} // namespace quillon
