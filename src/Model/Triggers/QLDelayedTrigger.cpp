/*
 * Puts an optional wait between a firing and the base class's firing rule. The delay is read at
 * the first firing, and each later firing reuses it until the map is parsed again.
 */
#include "Model/Triggers/QLDelayedTrigger.h"

#include "Engine/Core/Log.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Model/Triggers/TriggerListening.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLDelayedTrigger::~QLDelayedTrigger() { QLDelayedTrigger::setup(); }

void QLDelayedTrigger::cleanup() {
    QLTrigger::cleanup();
    setup();
}

void QLDelayedTrigger::setup() {
    QLTrigger::setup();
    delay_ = {};
}

bool QLDelayedTrigger::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    // Cleared before the base reads, so a delay from the earlier map is dropped even if the new
    // reading fails.
    delay_.fireTimeSet = false;
    return QLTrigger::parseAndUpdateFromValueMap(map);
}

void QLDelayedTrigger::fire() {
    if (!delay_.fireTimeSet) {
        // Set before the reading, so an unsuccessful one is not tried again at every firing.
        delay_.fireTimeSet = true;
        delay_.fireTime = 0.0f;
        guardedRead(__PRETTY_FUNCTION__, [&] { readFloat(trigger_.triggerMap, "delay", delay_.fireTime); });
    }
    // Written this way round, a delay that is no number fires at once too.
    if (!(delay_.fireTime > 0.0f)) {
        QLTrigger::fire();
        return;
    }
    // The wait lives on the schedule node, which may outlive the trigger.
    book().triggers().runFunction(
        [self = weakTrigger(*this)](float) {
            // A trigger destroyed during the wait fires nothing.
            if (const auto trigger = self.lock()) trigger->fireAfterSchedule();
        },
        delay_.fireTime);
}

void QLDelayedTrigger::fireAfterSchedule() {
    if (waitLog_ == WaitLog::Logged) {
        engine::log("%s, trigger name: %s; fire time: %f", __PRETTY_FUNCTION__, triggerName_.c_str(),
                    static_cast<double>(delay_.fireTime));
    }
    // The base's version by name: the overriding fire() would find the delay still set and
    // schedule another wait, without end.
    QLTrigger::fire();
}

} // namespace quillon
