#pragma once

#include "Engine/Core/Value.h"
#include "Model/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace quillon {

class RunningBook;

class QLNodeAction;

// Turns one action map into the action of the kind that its "type" names.
class QLActionFactory {
public:
    // A new action read from the map (also when its reading failed), or none, silently, when the map
    // has no "type" or names no kind.
    static std::shared_ptr<QLNodeAction> createWithValueMap(RunningBook& book, const engine::ValueMap& map);
    // The actions of a book's action list, in its order: each entry read as a map and made as above;
    // the entries that make no action are left out without a word.
    static QLActionPtrVector createListWithValue(RunningBook& book, const engine::Value& list);
    // Every type name that a book may give, in the order they are compared.
    static const std::vector<std::string>& typeNames();
};

} // namespace quillon
