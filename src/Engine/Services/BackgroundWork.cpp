/*
 * Keeps one process-wide count of active tokens behind a mutex: constructing a token adds one,
 * releasing or destroying it takes one away, and the release that reaches zero wakes the threads
 * blocked in waitUntilIdle.
 */
#include "Engine/Services/BackgroundWork.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace engine {

namespace {

struct Counter {
    std::mutex mutex;
    std::condition_variable idle;
    int pending = 0;
};

// Never destroyed: a worker may finish its work while the process is ending.
Counter& counter() {
    static auto* shared = new Counter;
    return *shared;
}

} // namespace

BackgroundWork::Token::Token() {
    std::lock_guard lock(counter().mutex);
    ++counter().pending;
}

BackgroundWork::Token::~Token() { release(); }

BackgroundWork::Token& BackgroundWork::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        release();
        active_ = other.active_;
        other.active_ = false;
    }
    return *this;
}

void BackgroundWork::Token::release() {
    // An inactive token has been released or moved from, so its destructor must not subtract a
    // second time.
    if (!active_) return;
    active_ = false;
    auto& shared = counter();
    std::lock_guard lock(shared.mutex);
    if (--shared.pending == 0) shared.idle.notify_all();
}

bool BackgroundWork::isPending() {
    std::lock_guard lock(counter().mutex);
    return counter().pending > 0;
}

bool BackgroundWork::waitUntilIdle(double maxSeconds) {
    auto& shared = counter();
    std::unique_lock lock(shared.mutex);
    // A negative or undefined time becomes 0, so the call then checks the count without waiting.
    const auto limit = std::chrono::duration<double>(maxSeconds > 0.0 ? maxSeconds : 0.0);
    return shared.idle.wait_for(lock, limit, [&] { return shared.pending == 0; });
}

} // namespace engine
