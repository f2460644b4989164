#pragma once

#include "Model/Triggers/QLTrigger.h"

namespace quillon {

// The base of the triggers fired from outside (by a contact, by the object's own collision test, by
// name), which may wait a while between being fired and applying the firing rule. The wait is "delay",
// read at the first firing after a reading and kept: a reference or a random range in it is resolved
// once. The firing rule is applied when the wait is over, so a trigger cancelled or spent meanwhile
// does not fire.
class QLDelayedTrigger : public QLTrigger {
public:
    ~QLDelayedTrigger() override;

    void cleanup() override;
    void setup() override;
    // Forgets the delay read so far, then the base's reading.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    // Applies the firing rule at once, or schedules it "delay" seconds from now; every firing waits
    // on its own.
    void fire() override;

    // Seconds between a firing and its firing rule; 0 or less for none.
    float getFireTime() const { return delay_.fireTime; }
    void setFireTime(float seconds) { delay_.fireTime = seconds; }
    // Whether the delay has been read; set with a chosen time, it is used without reading "delay".
    bool getFireTimeSet() const { return delay_.fireTimeSet; }
    void setFireTimeSet(bool set) { delay_.fireTimeSet = set; }

protected:
    // Whether the end of a wait is logged with the trigger's name and delay.
    enum class WaitLog { Silent, Logged };
    QLDelayedTrigger(RunningBook& book, WaitLog waitLog) : QLTrigger(book), waitLog_(waitLog) {}

private:
    // The end of a wait: the firing rule and the hand-over.
    void fireAfterSchedule();

    // Every field that setup() puts back, with its default.
    struct DelayFields {
        float fireTime = 0.0f;
        bool fireTimeSet = false;
    };
    DelayFields delay_;
    WaitLog waitLog_;
};

} // namespace quillon
