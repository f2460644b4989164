#pragma once

#include "Model/Types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EventDispatcher;
class EventListenerCustom;
class Node;
} // namespace engine

namespace quillon {

class GestureRecognizer;
class QLTrigger;

// What the manager needs of a registered trigger counter: to recompute and show its score after every
// counted firing.
class QLTriggerCounterProtocol {
public:
    virtual void updateCounter() = 0;

protected:
    QLTriggerCounterProtocol() = default;
    // Counters are never deleted through this interface.
    ~QLTriggerCounterProtocol() = default;
};

// The book's registry of the trigger side of its pages: how often each trigger name has fired, the
// running triggers, the trigger counters to refresh after a firing and the gesture recognizers that
// triggers made. It also carries what triggers need of the running scene without knowing it: the event
// dispatcher of the trigger event and the node on which delayed firings wait.
//
// It shares ownership of the running triggers. Counters and recognizers it does not own: it refers to
// them weakly, so one that has gone is passed over.
class QLTriggerManager {
public:
    using Counters = std::vector<std::weak_ptr<QLTriggerCounterProtocol>>;

    QLTriggerManager() = default;
    QLTriggerManager(const QLTriggerManager&) = delete;
    QLTriggerManager& operator=(const QLTriggerManager&) = delete;

    QLTriggerPtrVector getRunningTriggers() const { return runningTriggers_; }
    void setRunningTriggers(QLTriggerPtrVector triggers) { runningTriggers_ = std::move(triggers); }
    Counters getRunningTriggerCounters() const { return runningTriggerCounters_; }
    void setRunningTriggerCounters(Counters counters) { runningTriggerCounters_ = std::move(counters); }

    // Counts a firing of the name, then refreshes the counters.
    void incrementFiredTriggerWithName(const std::string& name);
    void updateTriggerCounters();
    // Forgets the name's count, or every count when the name is empty.
    void resetFiredTriggerCount(const std::string& name);
    // Every name has fired (true for an empty list).
    bool wasFiredAllOf(const std::vector<std::string>& names) const;
    // Some name has fired (false for an empty list).
    bool wasFiredAnyTriggerFrom(const std::vector<std::string>& names) const;
    // The name's count, 0 when it never fired.
    int wasFiredTimesTriggerWithName(const std::string& name) const;

    // Appends, without a test for duplicates.
    void addTrigger(std::shared_ptr<QLTrigger> trigger);
    void clearTriggers();
    void cancelAllTriggers();
    // The first running trigger with the name, or none.
    std::shared_ptr<QLTrigger> getTriggerWithName(const std::string& name) const;

    // Appends, without a test for duplicates.
    void addTriggerCounter(const std::shared_ptr<QLTriggerCounterProtocol>& counter);
    // Removes every occurrence of the counter.
    void removeTriggerCounter(const QLTriggerCounterProtocol* counter);
    void clearTriggerCounters();

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    // Every other registered recognizer abandons what it is recognizing.
    void fireGesture(const GestureRecognizer* recognizer);
    // Cleans up every registered recognizer (its actions and timers stop), then forgets them.
    void clearGestureRecognizers();

    // What the providers give, or none while they are empty.
    engine::EventDispatcher* getEventDispatcher() const {
        return eventDispatcherProvider ? eventDispatcherProvider() : nullptr;
    }
    engine::Node* getScheduleNode() const { return scheduleNodeProvider ? scheduleNodeProvider() : nullptr; }
    // Dispatches the trigger event, synchronously, with a pointer to a QLTriggerNameArray of the names
    // as its user data; it lives until the dispatch returns. Past limits::maxWorkPerEvent trigger events
    // caused by one outermost event, the rest are dropped.
    void sendEventWithTriggerNames(const QLTriggerNameArray& names);
    // Makes the listener the one listener of the trigger event.
    void addEventListener(const std::shared_ptr<engine::EventListenerCustom>& listener);
    // Runs the call-back once after the delay, on the schedule node, under a key of its own.
    void runFunction(std::function<void(float)> callback, float delay);

    // Set by the book layer while it is built.
    std::function<engine::EventDispatcher*()> eventDispatcherProvider;
    std::function<engine::Node*()> scheduleNodeProvider;

private:
    std::map<std::string, int> firedTriggerCounts_;
    std::vector<std::weak_ptr<GestureRecognizer>> gestureRecognizers_;
    // The length at which the recognizers of nodes gone are next taken out.
    std::size_t recognizersPruneSize_ = 64;
    QLTriggerPtrVector runningTriggers_;
    Counters runningTriggerCounters_;
    // Numbers the keys of delayed calls: "key1", "key2", ...
    std::uint64_t delayedCallKey_ = 0;
    // Trigger events being dispatched, and those sent since the outermost one began.
    int eventDepth_ = 0;
    int eventWork_ = 0;
};

} // namespace quillon
