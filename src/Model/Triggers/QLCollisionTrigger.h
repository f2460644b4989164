#pragma once

#include "Model/Triggers/QLDelayedTrigger.h"

namespace quillon {

// Fired when its object starts touching another one: by a physics contact whose other fixture's
// category shares a bit with the object's collision mask, or by the object's own collision test; and
// by name. The object keeps its last collision trigger apart for them.
class QLCollisionTrigger : public QLDelayedTrigger {
public:
    QLCollisionTrigger() : QLDelayedTrigger(WaitLog::Logged) {}
    explicit QLCollisionTrigger(const engine::ValueMap& map) : QLCollisionTrigger() { initWithValueMap(map); }
};

} // namespace quillon
