#include "Engine/Scene/Scheduler.h"

#include "Engine/Scene/Node.h"

#include <algorithm>

namespace engine {

struct Scheduler::UpdateEntry {
    Node* target;
    int priority;
    bool removed = false;
};

struct Scheduler::Timer {
    Callback callback;
    const void* target;
    std::string key;
    float interval;
    unsigned repeat;
    float delay;
    float elapsed = 0.0f;
    unsigned timesRun = 0;
    bool waitingForDelay;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, priority});
    if (paused) pauseTarget(target);
    (updating_ ? pendingUpdates_ : updates_).push_back(entry);
    if (!updating_) {
        std::stable_sort(updates_.begin(), updates_.end(),
                         [](const auto& a, const auto& b) { return a->priority < b->priority; });
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            if (entry->target == target) entry->removed = true;
        }
    }
    if (!updating_) sweep();
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            if (!timer->removed && timer->target == target && timer->key == key) {
                timer->callback = std::move(callback);
                timer->interval = interval;
                timer->repeat = repeat;
                timer->delay = delay;
                timer->waitingForDelay = delay > 0.0f;
                timer->elapsed = 0.0f;
                timer->timesRun = 0;
                return;
            }
        }
    }
    auto timer = std::make_shared<Timer>(
        Timer{std::move(callback), target, key, std::max(0.0f, interval), repeat, delay, 0.0f, 0, delay > 0.0f});
    if (paused) pauseTarget(target);
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            if (timer->target == target && timer->key == key) timer->removed = true;
        }
    }
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            if (!timer->removed && timer->target == target && timer->key == key) return true;
        }
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            if (timer->target == target) timer->removed = true;
        }
    }
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            if (entry->target == target) entry->removed = true;
        }
    }
    pausedTargets_.erase(target);
    if (!updating_) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) timer->removed = true;
    }
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) entry->removed = true;
    }
    pausedTargets_.clear();
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_.insert(target);
}

void Scheduler::resumeTarget(const void* target) { pausedTargets_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const {
    return pausedTargets_.count(target) != 0;
}

void Scheduler::update(float delta) {
    const float dt = delta * timeScale_;
    updating_ = true;
    // Indices, not iterators: call-backs may append to the pending lists but never to these.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        auto entry = updates_[i];
        if (entry->removed || isTargetPaused(entry->target)) continue;
        // The node may remove itself, or be deleted by what it does; keep it alive for its call.
        auto keep = entry->target->weak_from_this().lock();
        entry->target->update(dt);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        auto timer = timers_[i];
        if (timer->removed || isTargetPaused(timer->target)) continue;
        timer->elapsed += dt;
        const bool forever = timer->repeat == repeatForever;
        if (timer->waitingForDelay) {
            if (timer->elapsed < timer->delay) continue;
            const float ran = timer->elapsed;
            timer->elapsed -= timer->delay;
            timer->waitingForDelay = false;
            timer->callback(ran);
            if (timer->removed) continue;
            ++timer->timesRun;
        } else {
            if (timer->elapsed < timer->interval) continue;
            const float ran = timer->elapsed;
            // Left-over time carries on to the next run.
            timer->elapsed = timer->interval > 0.0f ? timer->elapsed - timer->interval : 0.0f;
            timer->callback(ran);
            if (timer->removed) continue;
            ++timer->timesRun;
        }
        if (!forever && timer->timesRun > timer->repeat) timer->removed = true;
    }
    updating_ = false;
    sweep();
}

void Scheduler::sweep() {
    std::erase_if(updates_, [](const auto& e) { return e->removed; });
    std::erase_if(timers_, [](const auto& t) { return t->removed; });
    std::erase_if(pendingUpdates_, [](const auto& e) { return e->removed; });
    std::erase_if(pendingTimers_, [](const auto& t) { return t->removed; });
    if (!pendingUpdates_.empty()) {
        updates_.insert(updates_.end(), pendingUpdates_.begin(), pendingUpdates_.end());
        pendingUpdates_.clear();
        std::stable_sort(updates_.begin(), updates_.end(),
                         [](const auto& a, const auto& b) { return a->priority < b->priority; });
    }
    timers_.insert(timers_.end(), pendingTimers_.begin(), pendingTimers_.end());
    pendingTimers_.clear();
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard lock(queueMutex_);
    mainThreadQueue_.push_back(std::move(function));
}

void Scheduler::runFunctionsFromOtherThreads() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex_);
        work.swap(mainThreadQueue_);
    }
    for (auto& function : work) function();
}

} // namespace engine
