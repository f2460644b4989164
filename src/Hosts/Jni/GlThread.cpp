#include "Hosts/Jni/GlThread.h"

#include "Engine/Core/Log.h"

namespace quillon::jni {

void GlThread::start(const std::function<void()>& work) {
    std::lock_guard lock(engine_);
    thread_ = std::this_thread::get_id();
    ++depth_;
    work();
    drain();
    --depth_;
}

void GlThread::run(const char* entry, std::function<void()> work) {
    if (!isCurrent() || depth_ > 0) {
        std::lock_guard lock(queueLock_);
        // Once for each entry: a sensor's samples from the UI thread would fill the log.
        if (!isCurrent() && loggedEntries_.insert(entry).second) {
            if (!isStarted()) {
                engine::log("%s: the engine has not started; it runs once nativeInit has", entry);
            } else {
                engine::log("%s: called off the GL thread; it runs there next (said once)", entry);
            }
        }
        if (queued_.size() >= mostQueued) {
            if (!dropping_)
                engine::log("%s: %zu calls wait for the GL thread; calls are dropped until it runs", entry,
                            queued_.size());
            dropping_ = true;
            return;
        }
        queued_.push_back(std::move(work));
        return;
    }
    std::lock_guard lock(engine_);
    ++depth_;
    drain();
    work();
    drain();
    --depth_;
}

void GlThread::drain() {
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(queueLock_);
            dropping_ = false;
            if (queued_.empty()) return;
            next = std::move(queued_.front());
            queued_.pop_front();
        }
        next();
    }
}

} // namespace quillon::jni
