#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Node;

// Per-frame updates and timers. Every change made during an update (a timer that unschedules
// itself or another, a node deleted from inside a call-back, a scene replaced) is safe: removed
// entries are skipped at once and swept after the pass, new ones run from the next frame on.
class Scheduler {
public:
    // Receives the time that the run stands for: the delay for the first run after one, the interval
    // for a timer with one, the frame time for a timer that runs every frame.
    using Callback = std::function<void(float)>;
    static constexpr unsigned repeatForever = 0xfffffffe;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The global time scale: every update, action and timer receives the frame time times this.
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }

    // Calls target->update(delta) every frame; lower priorities run first.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);

    // interval 0 runs every frame; repeat counts runs after the first; the first run comes after delay.
    // A frame longer than the interval runs the timer as often as the time covers; left-over time
    // carries on. Scheduling a key that the target already has replaces its call-back, interval, repeat
    // and delay, and starts it afresh. The owner, when given, is kept alive through each call-back.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key, std::weak_ptr<const void> owner = {});
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    // Every timer and the per-frame updates of this priority and above; lower updates and the pause
    // state of targets stay.
    void unscheduleAllWithMinPriority(int minPriority);

    // A paused target's updates and timers wait, and its time does not count.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // One frame with the unscaled frame time.
    void update(float delta);

    // Thread-safe: queues work that runs on the main thread at the start of the next frame.
    void performFunctionInMainThread(std::function<void()> function);
    // Runs what other threads queued; the director calls this first in every frame.
    void runFunctionsFromOtherThreads();

private:
    struct UpdateEntry;
    struct Timer;
    void runTimer(Timer& timer, float dt);
    void sweep();

    float timeScale_ = 1.0f;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::shared_ptr<Timer>> pendingTimers_;
    std::unordered_set<const void*> pausedTargets_;
    bool updating_ = false;

    mutable std::mutex queueMutex_;
    std::deque<std::function<void()>> mainThreadQueue_;
};

} // namespace engine
