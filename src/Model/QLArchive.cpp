/*
 * Falls back to the virtual setup() when the virtual parser fails.
 */
#include "Model/QLArchive.h"

namespace quillon {

bool QLArchive::initWithValueMap(const engine::ValueMap& map) {
    if (parseAndUpdateFromValueMap(map)) return true;
    setup();
    return false;
}

} // namespace quillon
