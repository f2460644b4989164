/*
 * Reads a polygon's points or box from a book's map and builds the Box2D polygon from them. Stage
 * fractions of the size become metres while parsing, whereas vertices stay raw until each build. A
 * build takes the vertices first, then the box, checks the values before Box2D gets them, and
 * hands the result to the base class to keep. A refused build also drops the shape kept before.
 */
#include "Model/Physics/QLPolygonShape.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Model/RunningBook.h"
#include "Physics/PhysicsChecks.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {

// The first form of a size map that applies, in stage fractions: both sides; a radius; one side, which
// the other matches on the screen; nothing.
b2Vec2 sizeFractions(const engine::ValueMap& size) {
    float width = 0.0f, height = 0.0f, radius = 0.0f;
    const bool hasWidth = readFloat(size, "width", width);
    const bool hasHeight = readFloat(size, "height", height);
    if (hasWidth && hasHeight) return {width, height};
    // A radius beats a lone side: width 0.3 with radius 0.1 gives 0.2 by 0.2.
    if (readFloat(size, "radius", radius)) return {radius + radius, radius + radius};
    // Assumes a 16:9 stage: on one of 1600 by 900 points, width 0.09 gives height 0.16, and both
    // sides come to 144 points.
    if (hasWidth) return {width, static_cast<float>(static_cast<double>(width) * 1.7777777777777777)};
    if (hasHeight) return {static_cast<float>(static_cast<double>(height) * 0.5625), height};
    return {0.0f, 0.0f};
}

} // namespace

QLPolygonShape::~QLPolygonShape() { QLPolygonShape::setup(); }

void QLPolygonShape::cleanup() {
    QLShape::cleanup();
    setup();
}

void QLPolygonShape::setup() {
    QLShape::setup();
    polygon_ = {};
}

bool QLPolygonShape::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLShape::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        // The centroid has no key to read it back from, so it is carried over the reset.
        const b2Vec2 centroid = polygon_.centroid;
        polygon_ = {};
        polygon_.centroid = centroid;
        engine::ValueMap size;
        if (readValueMap(map, "size", size)) {
            const b2Vec2 fractions = sizeFractions(size);
            const engine::Size stage = book().getBookSize();
            polygon_.size = {fractions.x * stage.width / pointsPerMetre,
                             fractions.y * stage.height / pointsPerMetre};
        }
        if (const auto center = physicsunits::pointAt(map, "center"))
            polygon_.center = physicsunits::shapePoint(book(), *center);
        // Taken as radians, unlike the joints' angles, which are read as degrees.
        readFloat(map, "angle", polygon_.angle);
        readValueVector(map, "vertices", polygon_.vertices);
    });
    if (!read) cleanup();
    return read;
}

bool QLPolygonShape::boxPoints(std::vector<b2Vec2>& corners) const {
    if (!physics::checkSize("size", polygon_.size.x) || !physics::checkSize("size", polygon_.size.y) ||
        !physics::checkPoint("center", polygon_.center) || !physics::checkNumber("angle", polygon_.angle))
        return false;
    const b2Transform place(polygon_.center, b2Rot(polygon_.angle));
    const float halfWidth = polygon_.size.x * 0.5f;
    const float halfHeight = polygon_.size.y * 0.5f;
    // Counter-clockwise from the lower left, turned about the box's own centre and then moved to
    // it.
    corners = {b2Mul(place, b2Vec2(-halfWidth, -halfHeight)), b2Mul(place, b2Vec2(halfWidth, -halfHeight)),
               b2Mul(place, b2Vec2(halfWidth, halfHeight)), b2Mul(place, b2Vec2(-halfWidth, halfHeight))};
    return true;
}

b2Shape* QLPolygonShape::getShape(float width, float height) {
    auto polygon = std::make_unique<b2PolygonShape>();
    if (!polygon_.vertices.empty()) {
        const std::vector<b2Vec2> points = physicsunits::shapePoints(book(), polygon_.vertices);
        if (!physics::checkPolygon(points)) return refuse();
        polygon->Set(points.data(), static_cast<int32>(points.size()));
    } else {
        // The object's size is written back, so a later build with another width finds the box
        // already sized.
        if (polygon_.size.x == unsetPhysicsValue && polygon_.size.y == unsetPhysicsValue)
            polygon_.size = {width / pointsPerMetre, height / pointsPerMetre};
        // The box's corners are checked as a polygon's points: a box too small to weigh is refused too.
        std::vector<b2Vec2> corners;
        if (!boxPoints(corners) || !physics::checkPolygon(corners)) return refuse();
        polygon->SetAsBox(polygon_.size.x * 0.5f, polygon_.size.y * 0.5f, polygon_.center, polygon_.angle);
    }
    // Set() and SetAsBox() compute a centroid themselves, so this must come after them; a value of
    // (0, 0.2) leaves theirs in place.
    if (polygon_.centroid.x != 0.0f && polygon_.centroid.y != 0.0f) {
        if (!physics::checkPoint("centroid", polygon_.centroid)) return refuse();
        polygon->m_centroid = polygon_.centroid;
    }
    return keep(std::move(polygon));
}

} // namespace quillon
