#pragma once

#include "Model/Triggers/QLDelayedTrigger.h"

namespace quillon {

// Fired when a physics contact of its object ends and the other fixture's category shares a bit with
// the object's separation mask; and by name. The object keeps its last separate trigger apart for it.
class QLSeparateTrigger : public QLDelayedTrigger {
public:
    explicit QLSeparateTrigger(RunningBook& book) : QLDelayedTrigger(book, WaitLog::Logged) {}
    QLSeparateTrigger(RunningBook& book, const engine::ValueMap& map) : QLSeparateTrigger(book) {
        initWithValueMap(map);
    }
};

} // namespace quillon
