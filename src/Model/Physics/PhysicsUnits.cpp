/*
 * Turns the stage fractions and degrees of a book's maps into the metres and radians of the
 * physics world. Points are scaled or placed through the running book and then divided by
 * pointsPerMetre; the readers look up their key first and convert only what they found. No result
 * is cached, so a converted value fits the stage as it was at the call.
 */
#include "Model/Physics/PhysicsUnits.h"

#include "Model/Actions/PointMap.h"
#include "Model/RunningBook.h"
#include "Model/Types.h"
#include "Values/ValueReaders.h"

namespace quillon::physicsunits {

namespace {

b2Vec2 metres(engine::Vec2 points) { return {points.x / pointsPerMetre, points.y / pointsPerMetre}; }

} // namespace

float radians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * 0.017453292519943295);
}

std::optional<engine::Vec2> pointAt(const engine::ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    engine::Vec2 point;
    readPointMap(parseValueMap(found->second), point, XyReading::Once);
    return point;
}

b2Vec2 stageVector(const RunningBook& book, engine::Vec2 fractions) {
    const engine::Size stage = book.getBookSize();
    // On a 1024 by 768 stage, (0.5, 0.25) becomes (512, 192) points and so (16, 6) metres.
    return metres({fractions.x * stage.width, fractions.y * stage.height});
}

b2Vec2 stagePosition(const RunningBook& book, engine::Vec2 fractions) {
    return metres(book.getAbsolutePosition(fractions, false));
}

b2Vec2 shapePoint(const RunningBook& book, engine::Vec2 fractions) {
    // The flag alone separates this from stagePosition, so the two are not interchangeable for the
    // same fractions.
    return metres(book.getAbsolutePosition(fractions, true));
}

std::vector<b2Vec2> shapePoints(const RunningBook& book, const engine::ValueVector& pointMaps) {
    std::vector<b2Vec2> points;
    points.reserve(pointMaps.size());
    for (const engine::Value& entry : pointMaps) {
        engine::Vec2 point;
        readPointMap(parseValueMap(entry), point, XyReading::Once);
        points.push_back(shapePoint(book, point));
    }
    return points;
}

float stageLength(const RunningBook& book, float fraction) {
    return fraction * book.getBookSize().width / pointsPerMetre;
}

bool readAngle(const engine::ValueMap& map, const std::string& key, float& radiansField) {
    // The degrees land in the caller's field and are converted in place. Leaving early on a
    // missing key keeps a default that is already in radians from being converted again.
    if (!readFloat(map, key, radiansField)) return false;
    radiansField = radians(radiansField);
    return true;
}

bool readStageLength(const RunningBook& book, const engine::ValueMap& map, const std::string& key,
                     float& field) {
    if (!readFloat(map, key, field)) return false;
    field = stageLength(book, field);
    return true;
}

bool readStageVector(const RunningBook& book, const engine::ValueMap& map, const std::string& key,
                     b2Vec2& field) {
    // Only a missing key leaves the field alone: a point map with just "x" still replaces both
    // coordinates.
    const auto point = pointAt(map, key);
    if (!point) return false;
    field = stageVector(book, *point);
    return true;
}

} // namespace quillon::physicsunits
