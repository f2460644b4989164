/*
 * Reads the single coordinates first, so that a present combined key overrides them.
 */
#include "Model/Actions/PointMap.h"

#include "Values/ValueReaders.h"

namespace quillon {

void readPointMap(const engine::ValueMap& map, engine::Vec2& point, XyReading xy, const PointKeys& keys) {
    readFloat(map, keys.x, point.x);
    readFloat(map, keys.y, point.y);
    const auto both = map.find(keys.xy);
    if (both == map.end()) return;
    point.x = parseFloat(both->second);
    // A second parse of the same text lets a random range draw again for y.
    point.y = xy == XyReading::Twice ? parseFloat(both->second) : point.x;
}

} // namespace quillon
