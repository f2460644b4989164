#include "Values/BookFacts.h"
#include "Values/ObjectPropertyGroups.h"
#include "Values/ValueScope.h"

namespace quillon::objectproperties {

std::optional<std::string> physicsProperty(const std::string& name, int tag) {
    // The body lives in the physics world, above this room: the running book answers for it.
    const BookFacts* facts = ValueScope::facts();
    return facts ? facts->physicsProperty(name, tag) : std::nullopt;
}

} // namespace quillon::objectproperties
