#pragma once

#include "Model/Triggers/QLDelayedTrigger.h"

namespace quillon {

// Fired when its object starts touching another one: by a physics contact whose other fixture's
// category shares a bit with the object's collision mask, or by the object's own collision test; and
// by name. The object keeps its last collision trigger apart for them.
class QLCollisionTrigger : public QLDelayedTrigger {
public:
    explicit QLCollisionTrigger(RunningBook& book) : QLDelayedTrigger(book, WaitLog::Logged) {}
    QLCollisionTrigger(RunningBook& book, const engine::ValueMap& map) : QLCollisionTrigger(book) {
        initWithValueMap(map);
    }
};

} // namespace quillon
