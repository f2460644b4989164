#pragma once

#include "Engine/Core/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace quillon {

class QLInteraction;
class RunningBook;

// Turns one map of an object's "interactions" into the interaction of the kind that its "type" names.
class QLInteractionFactory {
public:
    // A new interaction read from the map (also when its reading failed), or none, silently, when the
    // map has no "type" or names no kind.
    static std::shared_ptr<QLInteraction> createWithValueMap(RunningBook& book, const engine::ValueMap& map);
    // Every type name that a book may give, in the order they are compared.
    static const std::vector<std::string>& typeNames();
};

} // namespace quillon
