#pragma once

#include "Engine/Core/Value.h"
#include "Model/Types.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

namespace quillon {

class QLJoint;
class RunningBook;

// Makes the joint description of the kind that a joint map's "type" names, and the joint itself.
class QLJointFactory {
public:
    // A new description read from the map (also when its reading failed: it then holds its defaults),
    // or none for a missing or unknown type.
    static std::shared_ptr<QLJoint> createWithValueMap(RunningBook& book, const engine::ValueMap& map);
    // Every type name that a book may give, in the order they are compared.
    static const std::vector<std::string>& typeNames();

    // The joint of a joint map in the world, carrying the map's number. Its bodies are those of the
    // page objects with the map's tags, the last of several with one tag counting; body A is `ground`
    // when no object gives one. None, silently, for a map of no known type or without body B; none,
    // logged, when the world refuses one of its values.
    static b2Joint* createJoint(RunningBook& book, b2World& world, const engine::ValueMap& map,
                                const QLObjectPtrArray& objects, b2Body* ground);
};

} // namespace quillon
