#pragma once

#include "Engine/Core/Value.h"

#include <memory>

namespace quillon {

class QLTrigger;

// Makes the trigger of the kind that a trigger map's "type" names.
class QLTriggerFactory {
public:
    // A new trigger read from the map (also when its reading failed: it then holds its defaults), or
    // none for a missing or unknown type.
    static std::shared_ptr<QLTrigger> createWithValueMap(const engine::ValueMap& map);
};

} // namespace quillon
