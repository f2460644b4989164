#include "Values/ObjectPropertyGroups.h"

namespace quillon::objectproperties {

std::optional<std::string> physicsProperty(const std::string&, int) {
    // Pages have no physics world yet, so no object has a body to answer for, with physics on or off,
    // and the query goes on with the node names. The names of a body, its joints, fixtures and shapes
    // come with the world.
    return std::nullopt;
}

} // namespace quillon::objectproperties
