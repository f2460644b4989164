#pragma once

#include "Engine/Core/Value.h"

#include <memory>

namespace quillon {

class RunningBook;

class QLObject;

// The one place where page objects are made: the class is picked by the map's "type".
class QLObjectFactory {
public:
    // A new object of the named class, read from the map (also when its reading failed: it then holds
    // its defaults), or none for a type that no class has (logged).
    static std::shared_ptr<QLObject> createWithValueMap(RunningBook& book, const engine::ValueMap& map);
};

} // namespace quillon
