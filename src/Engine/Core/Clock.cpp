/*
 * Returns seconds from an installed source or, when none is set, from the steady clock, whose zero
 * point is arbitrary.
 */
#include "Engine/Core/Clock.h"

namespace engine {

namespace {
Clock::Source& source() {
    static Clock::Source current;
    return current;
}
} // namespace

double Clock::now() {
    if (source()) return source()();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Clock::setSource(Source next) { source() = std::move(next); }

} // namespace engine
