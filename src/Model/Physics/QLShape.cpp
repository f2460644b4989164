/*
 * Holds what the shape kinds share: the book's map, the type name and the Box2D shape built last,
 * which it owns. It also makes the right kind from a table of type names. A kind such as
 * QLPolygonShape parses through the base class first and ends a build in keep() or refuse().
 */
#include "Model/Physics/QLShape.h"

#include "Model/GuardedRead.h"
#include "Model/KindTable.h"
#include "Model/Physics/QLChainShape.h"
#include "Model/Physics/QLCircleShape.h"
#include "Model/Physics/QLEdgeShape.h"
#include "Model/Physics/QLPolygonShape.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {

// Every shape type of a book, in the order they are compared.
constexpr Kind<QLShape> kinds[] = {
    {"circle", makeKind<QLCircleShape, QLShape>},
    {"polygon", makeKind<QLPolygonShape, QLShape>},
    {"edge", makeKind<QLEdgeShape, QLShape>},
    {"chain", makeKind<QLChainShape, QLShape>},
};

} // namespace

QLShape::~QLShape() { QLShape::setup(); }

void QLShape::cleanup() {
    QLArchive::cleanup();
    setup();
}

void QLShape::setup() {
    QLArchive::setup();
    shapeMap_.clear();
    shape_.reset();
}

bool QLShape::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        shapeMap_ = map;
        readString(map, "type", type_);
    });
    // The call is virtual: a failure here already resets a derived kind's own fields, so that kind
    // can simply return false.
    if (!read) cleanup();
    return read;
}

b2Shape* QLShape::getShape(float, float) { return nullptr; }

// The pointer returned is borrowed and dies with the next keep(), refuse(), setShape() or setup().
b2Shape* QLShape::keep(std::unique_ptr<b2Shape> shape) {
    shape_ = std::move(shape);
    return shape_.get();
}

b2Shape* QLShape::refuse() {
    shape_.reset();
    return nullptr;
}

std::shared_ptr<QLShape> QLShapeFactory::createWithValueMap(RunningBook& book, const engine::ValueMap& map) {
    return createKind(kinds, book, map);
}

} // namespace quillon
