#pragma once

#include "Model/Triggers/QLDelayedTrigger.h"

namespace quillon {

// Fired by name only: the trigger event that an event action sends reaches the page, which fires its
// own and every object's triggers that carry one of the names. Without a delay the actions are handed
// over before the event action's run returns.
class QLEventTrigger : public QLDelayedTrigger {
public:
    explicit QLEventTrigger(RunningBook& book) : QLDelayedTrigger(book, WaitLog::Silent) {}
    QLEventTrigger(RunningBook& book, const engine::ValueMap& map) : QLEventTrigger(book) {
        initWithValueMap(map);
    }
};

} // namespace quillon
