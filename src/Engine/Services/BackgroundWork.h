#pragma once

namespace engine {

// Counts the work that the services' threads have under way (HTTP requests, package updates), so
// that a scripted host can wait for it between frames and a run repeats exactly. A piece of work
// counts from the moment it is asked for until its last result has been queued for the main thread.
class BackgroundWork {
public:
    // Held by a piece of work while it counts; move-only.
    class Token {
    public:
        Token();
        ~Token();
        Token(Token&& other) noexcept : active_(other.active_) { other.active_ = false; }
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        // Stops counting before the token goes.
        void release();

    private:
        bool active_ = true;
    };

    static bool isPending();
    // Blocks until nothing is under way or the time (real seconds) has run out; true when idle.
    static bool waitUntilIdle(double maxSeconds);
};

} // namespace engine
