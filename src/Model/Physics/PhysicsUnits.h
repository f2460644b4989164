#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"

#include <box2d/b2_math.h>

#include <optional>
#include <string>
#include <vector>

namespace quillon {

class RunningBook;

// Book units into the physics world's: fractions of the stage into metres (32 points a metre), degrees
// into radians. The stage's size is asked of the running book at every conversion.
namespace physicsunits {

// Degrees into radians, multiplied in double precision; the sign is kept.
float radians(float degrees);
// The point map at the key ("x" and "y", 0 when absent; "xy" for both), or nothing without the key.
std::optional<engine::Vec2> pointAt(const engine::ValueMap& map, const std::string& key);
// A vector of stage fractions: x of the stage's width, y of its height, no origin added.
b2Vec2 stageVector(const RunningBook& book, engine::Vec2 fractions);
// A place on the stage, as a body stands there: the stage's origin added.
b2Vec2 stagePosition(const RunningBook& book, engine::Vec2 fractions);
// A point of a shape: y of the window's height, no origin added.
b2Vec2 shapePoint(const RunningBook& book, engine::Vec2 fractions);
// Each point map of the list as a point of a shape, in list order; read anew at every call.
std::vector<b2Vec2> shapePoints(const RunningBook& book, const engine::ValueVector& pointMaps);
// A length along the stage's width: radii, lengths and translations.
float stageLength(const RunningBook& book, float fraction);

// Readers of a key that may be missing: when the map has it, the converted value goes into the field
// and the result is true; otherwise the field keeps its value.
bool readAngle(const engine::ValueMap& map, const std::string& key, float& radiansField);
bool readStageLength(const RunningBook& book, const engine::ValueMap& map, const std::string& key,
                     float& field);
bool readStageVector(const RunningBook& book, const engine::ValueMap& map, const std::string& key,
                     b2Vec2& field);

} // namespace physicsunits

} // namespace quillon
