#pragma once

#include "Engine/Core/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace quillon {

class RunningBook;

class QLTrigger;

// Makes the trigger of the kind that a trigger map's "type" names.
class QLTriggerFactory {
public:
    // A new trigger read from the map (also when its reading failed: it then holds its defaults), or
    // none for a missing or unknown type.
    static std::shared_ptr<QLTrigger> createWithValueMap(RunningBook& book, const engine::ValueMap& map);
    // Every type name that a book may give, in the order they are compared.
    static const std::vector<std::string>& typeNames();
};

} // namespace quillon
