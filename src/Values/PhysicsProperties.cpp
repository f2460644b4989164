#include "Values/BookFacts.h"
#include "Values/ObjectPropertyGroups.h"
#include "Values/ValueScope.h"

namespace quillon::objectproperties {

std::optional<std::string> physicsProperty(const std::string& name, int tag) {
    // The names of a body, its joints, fixtures and shapes belong to the physics room; the running book
    // finds the body.
    const BookFacts* facts = ValueScope::facts();
    if (!facts) return std::nullopt;
    return facts->physicsBodyProperty(name, tag);
}

} // namespace quillon::objectproperties
