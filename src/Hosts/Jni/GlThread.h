#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace quillon::jni {

// The engine runs on one thread, the host's GL thread: the one that starts it. An entry made there runs at
// once; one made on another thread, or from inside a call-back while an entry runs, is queued and runs on
// the GL thread in order, when the entry under way ends or at the start of the next one. Nothing of the
// engine is ever reached from two threads at once.
class GlThread {
public:
    // Calls waiting for the GL thread at most: an app that sends samples from a sensor's thread while its
    // view runs no frames would otherwise fill the memory. Beyond it calls are dropped (logged once)
    // until the GL thread takes the queue.
    static constexpr std::size_t mostQueued = 10000;

    // The thread that calls this becomes the GL thread and runs the work, then what was queued before.
    void start(const std::function<void()>& work);
    bool isStarted() const { return thread_.load() != std::thread::id(); }
    bool isCurrent() const { return thread_.load() == std::this_thread::get_id(); }

    // Runs the work now, or queues it as above (the first call of each entry from another thread says so
    // in the log).
    void run(const char* entry, std::function<void()> work);

    // For an entry that answers: from any thread, at once, while no other entry runs.
    template <typename Answer> Answer answer(const std::function<Answer()>& work) {
        if (isCurrent() && depth_ > 0) return work();
        std::lock_guard lock(engine_);
        return work();
    }

private:
    void drain();

    std::atomic<std::thread::id> thread_{};
    // Held while an entry runs on the GL thread, and while another thread has its answer.
    std::mutex engine_;
    std::mutex queueLock_;
    std::deque<std::function<void()>> queued_;
    bool dropping_ = false;
    std::set<std::string> loggedEntries_;
    // Entries under way on the GL thread; only it reads this.
    int depth_ = 0;
};

} // namespace quillon::jni
