/*
 * Runs per-frame node updates in priority order, then timers, and hands work from other threads to
 * the caller of runFunctionsFromOtherThreads(). While update() walks the two live lists, updating_
 * is set: unscheduling just marks entries, and new ones go to the pending lists, so the walk's
 * indices stay valid. sweep() then drops what was marked and merges what was pending. The mutex
 * guards the function queue alone; everything else has to stay on one thread.
 */
#include "Engine/Scene/Scheduler.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"

#include <algorithm>

namespace engine {

struct Scheduler::UpdateEntry {
    // Not owned, and dereferenced in each pass, so a node must be unscheduled before it dies.
    Node* target;
    int priority;
    bool removed = false;
};

struct Scheduler::Timer {
    Callback callback;
    // Used as an identity only: compared and looked up, never dereferenced.
    const void* target;
    // Weak, so that a timer does not keep its owner alive between frames.
    std::weak_ptr<const void> owner;
    std::string key;
    float interval = 0.0f;
    unsigned repeat = 0;
    float delay = 0.0f;
    float elapsed = 0.0f;
    unsigned timesRun = 0;
    bool waitingForDelay = false;
    bool removed = false;
    // Changes when the timer is scheduled anew, so that a run can tell that its call-back replaced it.
    unsigned generation = 0;

    // Negative times count as 0. The removed flag is left alone, so this does not revive an
    // unscheduled timer.
    void restart(Callback newCallback, float newInterval, unsigned newRepeat, float newDelay) {
        callback = std::move(newCallback);
        interval = std::max(0.0f, newInterval);
        repeat = newRepeat;
        delay = std::max(0.0f, newDelay);
        elapsed = 0.0f;
        timesRun = 0;
        waitingForDelay = delay > 0.0f;
        ++generation;
    }
};

namespace {
// A strict comparison, which with a stable sort keeps equal priorities in the order they were
// scheduled.
constexpr auto byPriority = [](const auto& a, const auto& b) { return a->priority < b->priority; };
} // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) return;
    // Leaves the target one live entry at most. During a pass, a target whose turn has not come
    // yet misses this frame, as its new entry is still pending.
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, priority});
    // The pause belongs to the target, so it holds its timers too; passing false does not lift an
    // earlier pause.
    if (paused) pauseTarget(target);
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        updates_.push_back(std::move(entry));
        std::stable_sort(updates_.begin(), updates_.end(), byPriority);
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            if (entry->target == target) entry->removed = true;
        }
    }
    // Erasing during a pass would shift the entries that update() is indexing.
    if (!updating_) sweep();
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key, std::weak_ptr<const void> owner) {
    if (!callback) return;
    if (paused) pauseTarget(target);
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            // A timer already marked as removed is passed over, so scheduling its key again makes
            // a new one.
            if (!timer->removed && timer->target == target && timer->key == key) {
                // The old call-back may be the one running now: it is kept alive by its run.
                timer->restart(std::move(callback), interval, repeat, delay);
                timer->owner = std::move(owner);
                return;
            }
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->owner = std::move(owner);
    timer->key = key;
    timer->restart(std::move(callback), interval, repeat, delay);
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
    // Forgets the pause as well; otherwise a later object at the same address would start out
    // paused.
    pausedTargets_.erase(target);
    if (!updating_) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list)
            timer->removed = true;
    }
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list)
            entry->removed = true;
    }
    pausedTargets_.clear();
    if (!updating_) sweep();
}

// Timers carry no priority, so they go whatever the limit. With a limit of 5, an update at 5 goes
// and one at 4 stays.
void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list)
            timer->removed = true;
    }
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            if (entry->priority >= minPriority) entry->removed = true;
        }
    }
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(const void* target) { pausedTargets_.insert(target); }

void Scheduler::resumeTarget(const void* target) { pausedTargets_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return pausedTargets_.count(target) != 0; }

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
        // Held until runTimer() returns, so the owner outlives all of this frame's runs.
        auto keep = timer->owner.lock();
        timer->elapsed += dt;
        runTimer(*timer, dt);
    }
    updating_ = false;
    sweep();
}

// Runs the timer until its elapsed time no longer covers the next wait. With a delay of 1, an
// interval of 0.5 and a frame of 1.75, the call-back gets 1, then 0.5, and 0.25 is carried over.
// The loop tests removal and pause again before each run, since the call-back may cause either.
void Scheduler::runTimer(Timer& timer, float dt) {
    const bool forever = timer.repeat == repeatForever;
    for (int runs = 0; !timer.removed && !isTargetPaused(timer.target); ++runs) {
        const bool everyFrame = !timer.waitingForDelay && timer.interval <= 0.0f;
        const float due = timer.waitingForDelay ? timer.delay : timer.interval;
        if (timer.elapsed < due) return;
        // Tested after the due check, so the message appears only when a further run is really
        // owed. Clearing the elapsed time keeps the backlog out of the next frame.
        if (runs == limits::maxTimerRunsPerFrame) {
            log("timer '%s' fell more than %d runs behind in one frame; the rest is dropped",
                timer.key.c_str(), limits::maxTimerRunsPerFrame);
            timer.elapsed = 0.0f;
            return;
        }
        const float ran = everyFrame ? dt : due;
        // Left-over time carries on to the next run.
        timer.elapsed = everyFrame ? 0.0f : timer.elapsed - due;
        // Cleared before the call-back, which may restart this timer with a new delay; clearing it
        // afterwards would lose that delay.
        timer.waitingForDelay = false;
        const unsigned generation = timer.generation;
        // A copy: the call-back may schedule the same key anew and so replace itself while it runs.
        Callback callback = timer.callback;
        callback(ran);
        // Removed, or scheduled anew from inside: the new schedule counts from the next frame.
        if (timer.removed || timer.generation != generation) return;
        ++timer.timesRun;
        // The first run is not a repeat: with repeat 2, the third run makes 3 > 2 and ends the
        // timer.
        if (!forever && timer.timesRun > timer.repeat) {
            timer.removed = true;
            return;
        }
        // A timer without interval runs once a frame, the first run after its delay included.
        if (everyFrame || timer.interval <= 0.0f) return;
    }
}

// Must not run during a pass. Marked entries go before the merge, so one scheduled and unscheduled
// within the same pass never reaches the live lists.
void Scheduler::sweep() {
    std::erase_if(updates_, [](const auto& e) { return e->removed; });
    std::erase_if(timers_, [](const auto& t) { return t->removed; });
    std::erase_if(pendingUpdates_, [](const auto& e) { return e->removed; });
    std::erase_if(pendingTimers_, [](const auto& t) { return t->removed; });
    if (!pendingUpdates_.empty()) {
        updates_.insert(updates_.end(), pendingUpdates_.begin(), pendingUpdates_.end());
        pendingUpdates_.clear();
        // The newcomers were appended, so they run after older entries of equal priority.
        std::stable_sort(updates_.begin(), updates_.end(), byPriority);
    }
    timers_.insert(timers_.end(), pendingTimers_.begin(), pendingTimers_.end());
    pendingTimers_.clear();
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard lock(queueMutex_);
    mainThreadQueue_.push_back(std::move(function));
}

void Scheduler::runFunctionsFromOtherThreads() {
    // An empty queue is the usual frame, and even an empty deque allocates.
    std::unique_lock lock(queueMutex_);
    if (mainThreadQueue_.empty()) return;
    std::deque<std::function<void()>> work;
    // Taking the whole queue and unlocking before the calls lets a function queue more work
    // without deadlocking; that work waits for the next call.
    work.swap(mainThreadQueue_);
    lock.unlock();
    for (auto& function : work)
        function();
}

} // namespace engine
