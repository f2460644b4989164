#include "Values/BookFacts.h"
#include "Values/ObjectPropertyGroups.h"
#include "Values/ValueScope.h"

namespace quillon::objectproperties {

std::optional<std::string> physicsProperty(const std::string& name, int tag) {
    // Every name of a body, its joints and its fixtures starts so; the others do not look for the body,
    // as a page may ask for the place of hundreds of objects in every frame.
    if (!name.starts_with("physics_") && !name.starts_with("fixture_") && !name.starts_with("shape_"))
        return std::nullopt;
    // The names of a body, its joints, fixtures and shapes belong to the physics room; the running book
    // finds the body.
    const BookFacts* facts = ValueScope::facts();
    if (!facts) return std::nullopt;
    return facts->physicsBodyProperty(name, tag);
}

} // namespace quillon::objectproperties
