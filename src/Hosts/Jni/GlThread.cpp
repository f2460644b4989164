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
        if (!isStarted()) {
            engine::log("%s: the engine has not started; it runs once nativeInit has", entry);
        } else if (!isCurrent()) {
            engine::log("%s: called off the GL thread; it runs there next", entry);
        }
        std::lock_guard lock(queueLock_);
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
            if (queued_.empty()) return;
            next = std::move(queued_.front());
            queued_.pop_front();
        }
        next();
    }
}

} // namespace quillon::jni
