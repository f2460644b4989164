/*
 * Keeps the firing counts by name, the running triggers and the weak lists of counters and
 * recognizers, and hands trigger events and delayed calls to the engine. Refreshing counters,
 * cancelling triggers and stopping or cleaning up recognizers walk a copied or moved-out list, so
 * the code they call may change the registry meanwhile. Counting and sending are separate steps:
 * sending an event leaves the counts alone, and counting a firing sends no event. The dispatcher
 * and the schedule node are asked for at each use; without one, the request is logged and dropped.
 */
#include "Model/Triggers/QLTriggerManager.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Node.h"
#include "Input/GestureRecognizer.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Values/VariableStore.h"

#include <algorithm>

namespace quillon {

void QLTriggerManager::incrementFiredTriggerWithName(const std::string& name) {
    // A new name starts at 0, so its first firing makes it 1. The count goes up before the
    // refresh, so that a counter asking for it sees this firing.
    ++firedTriggerCounts_[name];
    updateTriggerCounters();
}

void QLTriggerManager::updateTriggerCounters() {
    // A counter's refresh may register or drop counters.
    const Counters counters = runningTriggerCounters_;
    for (const auto& entry : counters) {
        if (auto counter = entry.lock()) counter->updateCounter();
    }
}

void QLTriggerManager::resetFiredTriggerCount(const std::string& name) {
    if (name.empty()) {
        firedTriggerCounts_.clear();
    } else {
        // The entry must go, not merely drop to 0: wasFiredAllOf and wasFiredAnyTriggerFrom test
        // whether the name is present, so a stored 0 would pass as fired. The counters are not
        // refreshed here.
        firedTriggerCounts_.erase(name);
    }
}

bool QLTriggerManager::wasFiredAllOf(const std::vector<std::string>& names) const {
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string& name) { return firedTriggerCounts_.count(name) != 0; });
}

bool QLTriggerManager::wasFiredAnyTriggerFrom(const std::vector<std::string>& names) const {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return firedTriggerCounts_.count(name) != 0; });
}

int QLTriggerManager::wasFiredTimesTriggerWithName(const std::string& name) const {
    const auto found = firedTriggerCounts_.find(name);
    return found == firedTriggerCounts_.end() ? 0 : found->second;
}

void QLTriggerManager::addTrigger(std::shared_ptr<QLTrigger> trigger) {
    if (trigger) runningTriggers_.push_back(std::move(trigger));
}

void QLTriggerManager::clearTriggers() {
    // Releasing a trigger may release its owner, and with it code that asks this registry.
    const QLTriggerPtrVector released = std::move(runningTriggers_);
    // The references in `released` are dropped at the closing brace, when this list is already
    // empty.
    runningTriggers_.clear();
}

void QLTriggerManager::cancelAllTriggers() {
    // The copy shares ownership, so a trigger that leaves the registry during a cancel() still
    // lives until the loop ends.
    const QLTriggerPtrVector triggers = runningTriggers_;
    for (const auto& trigger : triggers)
        trigger->cancel();
}

std::shared_ptr<QLTrigger> QLTriggerManager::getTriggerWithName(const std::string& name) const {
    for (const auto& trigger : runningTriggers_) {
        if (trigger->getTriggerName() == name) return trigger;
    }
    return nullptr;
}

void QLTriggerManager::addTriggerCounter(const std::shared_ptr<QLTriggerCounterProtocol>& counter) {
    if (counter) runningTriggerCounters_.push_back(counter);
}

void QLTriggerManager::removeTriggerCounter(const QLTriggerCounterProtocol* counter) {
    std::erase_if(runningTriggerCounters_, [&](const std::weak_ptr<QLTriggerCounterProtocol>& entry) {
        const auto held = entry.lock();
        // Entries whose counter has gone are swept out in the same pass; a null argument therefore
        // removes just those.
        return !held || held.get() == counter;
    });
}

void QLTriggerManager::clearTriggerCounters() { runningTriggerCounters_.clear(); }

void QLTriggerManager::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A node built anew every frame brings a new recognizer every frame: those of the nodes gone go
    // whenever the list has doubled, which keeps a page's placing of its objects linear.
    if (gestureRecognizers_.size() >= recognizersPruneSize_) {
        std::erase_if(gestureRecognizers_, [](const auto& entry) { return entry.expired(); });
        // With 50 survivors the next sweep waits for a length of 100; with 10 it waits for 64, the
        // least.
        recognizersPruneSize_ = std::max<std::size_t>(64, 2 * gestureRecognizers_.size());
    }
    gestureRecognizers_.push_back(recognizer);
}

void QLTriggerManager::fireGesture(const GestureRecognizer* recognizer) {
    const auto recognizers = gestureRecognizers_;
    for (const auto& entry : recognizers) {
        auto other = entry.lock();
        // A null argument matches no live recognizer, so all of them stop.
        if (other && other.get() != recognizer) other->stopGestureRecognition();
    }
}

void QLTriggerManager::clearGestureRecognizers() {
    const auto recognizers = std::move(gestureRecognizers_);
    // Emptied before the clean-up runs, so a recognizer registered meanwhile goes into the fresh
    // list and stays registered.
    gestureRecognizers_.clear();
    recognizersPruneSize_ = 64;
    for (const auto& entry : recognizers) {
        if (auto recognizer = entry.lock()) recognizer->cleanup();
    }
}

void QLTriggerManager::sendEventWithTriggerNames(const QLTriggerNameArray& names) {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (!dispatcher) {
        engine::log("%s, no event dispatcher", __PRETTY_FUNCTION__);
        return;
    }
    if (names.empty()) {
        engine::log("%s, no any trigger name", __PRETTY_FUNCTION__);
        return;
    }
    // Triggers that fire each other by name could multiply without end within one event.
    if (eventDepth_ == 0) eventWork_ = 0;
    // Only a send at depth 0 restarts the total; sends made by listeners during a dispatch add to
    // it. If the limit were 3, the fourth send would be logged and dropped, and the fifth dropped
    // silently.
    if (++eventWork_ > engine::limits::maxWorkPerEvent) {
        if (eventWork_ == engine::limits::maxWorkPerEvent + 1) {
            engine::log("more than %d trigger events caused by one event; the rest are dropped",
                        engine::limits::maxWorkPerEvent);
        }
        return;
    }
    // The listeners get a list of their own, which lives until the dispatch returns.
    QLTriggerNameArray payload = names;
    ++eventDepth_;
    dispatcher->dispatchCustomEvent(triggerEventName, &payload);
    --eventDepth_;
}

void QLTriggerManager::addEventListener(const std::shared_ptr<engine::EventListenerCustom>& listener) {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (!dispatcher) {
        engine::log("%s, no any event dispatcher", __PRETTY_FUNCTION__);
        return;
    }
    // This goes by event name, so it must come before the adding, or it would take the new
    // listener out too. A null listener just leaves the event without one.
    dispatcher->removeCustomEventListeners(triggerEventName);
    if (listener) dispatcher->addEventListenerWithFixedPriority(listener, 1);
}

void QLTriggerManager::runFunction(std::function<void(float)> callback, float delay) {
    engine::Node* node = getScheduleNode();
    if (!node) {
        engine::log("%s, no any schedule node", __PRETTY_FUNCTION__);
        return;
    }
    // Raised before use, so each call gets a key that no earlier call of this manager still waits
    // under.
    ++delayedCallKey_;
    node->scheduleOnce(std::move(callback), delay, "key" + std::to_string(delayedCallKey_));
}

} // namespace quillon
